#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/raster/dtp_raster.h"

namespace engine {

// The 28-byte header of an HCK file.
struct THckHeader {
  static constexpr size_t kSize = 28;
  uint8_t Signature[8] = {'H', 0, 'C', 0, 'K', 0, 0, 0};  // "HCK" in UTF-16LE, then NUL
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t PageCount = 1;
  uint8_t AlphaBits = 8;  // 0, 1 or 8
  uint8_t RedBits = 8;    // 0 or 8, as green and blue
  uint8_t GreenBits = 8;
  uint8_t BlueBits = 8;
  uint8_t GreyBits = 0;     // 0, 1 or 8
  uint8_t Compression = 1;  // 0 stored, 1 packed
  uint16_t Reserved = 0;
};

// The engine's own lossless format: the four channels as separate planes, packed by the HCK
// codec chain. Files with several pages prefix each page with its length.
class THckImage : public TdtpRaster {
 public:
  static constexpr const char* kClassName = "THckImage";

  THckImage() : TdtpRaster(RasterClassOf<THckImage>()) {}

  // Whether the stream starts with "HCK" in UTF-16; the position is kept.
  static bool CanLoadStream(platform::TStream* stream);

  // Reads the header and the page at the stream's position; a page larger than maxSize is box
  // averaged down to fit. A page of no pixels leaves the bitmap unchanged.
  void LoadFromStream(platform::TStream& stream, platform::TBitmap32& bitmap, int pageIndex,
                      platform::TPoint maxSize) override;
  // One page of the planes alpha, red, green and blue, packed.
  void SaveToStream(platform::TStream& stream, const platform::TBitmap32& bitmap) override;

  // The header of the last load or save.
  const THckHeader& Header() const { return FHeader; }

 protected:
  // The unpacked page of size bytes for a compression other than 0 and 1; raises "No suitable
  // codec found".
  virtual std::unique_ptr<uint8_t[]> DecodeOther(int compression, platform::TStream& stream,
                                                 size_t size);
  // Expands an unpacked page into the bitmap, already sized to the page.
  virtual void PlanesToPixels(const uint8_t* page, size_t size, platform::TBitmap32& bitmap);

 private:
  void ReadHeader(platform::TStream& stream);
  void SeekPage(platform::TStream& stream, int pageIndex);
  std::unique_ptr<uint8_t[]> ReadPage(platform::TStream& stream, size_t size);
  size_t UnpackedSize() const;

  THckHeader FHeader;
};

}  // namespace engine
