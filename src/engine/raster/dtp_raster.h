#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/bitmap32.h"
#include "platform/geometry.h"
#include "platform/stream.h"

namespace engine {

class TdtpRaster;

// What the registry knows of a raster format class: its name, a factory (the virtual
// constructor) and the class function that checks a stream's content.
struct TRasterClass {
  const char* ClassName;
  std::unique_ptr<TdtpRaster> (*Create)();
  bool (*CanLoadStream)(platform::TStream* stream);
};

// The class record of a format T (T names itself in kClassName and inherits or hides
// TdtpRaster::CanLoadStream).
template <class T>
const TRasterClass& RasterClassOf() {
  static const TRasterClass kClass{
      T::kClassName, []() -> std::unique_ptr<TdtpRaster> { return std::make_unique<T>(); },
      &T::CanLoadStream};
  return kClass;
}

// Flag bits of a registration that the program interprets.
inline constexpr uint16_t rfStreamLoad = 1;
inline constexpr uint16_t rfStreamSave = 4;
inline constexpr uint16_t rfSaveable = 8;

// Base of the raster formats: decodes a file or stream into a TBitmap32 and, where the format
// can, encodes one back.
class TdtpRaster {
 public:
  static constexpr const char* kClassName = "TdtpRaster";

  // Flags come from the registration of rasterClass (0 when it is not registered).
  explicit TdtpRaster(const TRasterClass& rasterClass);
  virtual ~TdtpRaster() = default;
  TdtpRaster(const TdtpRaster&) = delete;
  TdtpRaster& operator=(const TdtpRaster&) = delete;

  // Whether the stream holds this format; a format that checks content answers false for
  // nullptr and leaves the stream where it found it. The base trusts any stream.
  static bool CanLoadStream(platform::TStream*) { return true; }

  virtual void LoadFromFile(const std::filesystem::path& fileName, platform::TBitmap32& bitmap,
                            int pageIndex, platform::TPoint maxSize);
  // Decodes the page so that it fits maxSize where the format can reduce; (0, 0) is no limit.
  virtual void LoadFromStream(platform::TStream& stream, platform::TBitmap32& bitmap, int pageIndex,
                              platform::TPoint maxSize);
  virtual void SaveToStream(platform::TStream& stream, const platform::TBitmap32& bitmap);
  // Replaces the file only once the whole picture is encoded.
  virtual void SaveToFile(const std::filesystem::path& fileName, const platform::TBitmap32& bitmap);

  const TRasterClass& RasterClass() const { return FRasterClass; }
  uint16_t Flags() const { return FFlags; }
  // The size as stored in the file.
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int PageCount() const { return FPageCount; }
  // Bytes read by the last LoadFromFile or written by the last SaveToFile.
  int64_t ByteCount() const { return FByteCount; }

 protected:
  // Raises "Requested non-existing page" for a page other than 0 of a single-page format.
  static void CheckSinglePage(int pageIndex);

  int FWidth = 0;
  int FHeight = 0;
  int FPageCount = 1;

 private:
  const TRasterClass& FRasterClass;
  uint16_t FFlags;
  int64_t FByteCount = 0;
};

}  // namespace engine
