#pragma once

#include <filesystem>

#include "engine/raster/dtp_raster.h"

namespace engine {

// JNG pictures (JPEG colours with an alpha channel), read and written by our own container code.
class TJNGImage : public TdtpRaster {
 public:
  static constexpr const char* kClassName = "TJNGImage";
  static constexpr int kQuality = 90;

  TJNGImage() : TdtpRaster(RasterClassOf<TJNGImage>()) {}

  // Page index and maximum size are not applied.
  void LoadFromStream(platform::TStream& stream, platform::TBitmap32& bitmap, int pageIndex,
                      platform::TPoint maxSize) override;
  void LoadFromFile(const std::filesystem::path& fileName, platform::TBitmap32& bitmap,
                    int pageIndex, platform::TPoint maxSize) override;
  void SaveToFile(const std::filesystem::path& fileName,
                  const platform::TBitmap32& bitmap) override;
};

// Reads the JNG at the stream's position up to its IEND (trailing bytes stay unread). Any fault
// raises ERasterError "Image file is corrupted" and leaves the bitmap unchanged.
void ReadJngStream(platform::TStream& stream, platform::TBitmap32& bitmap);
// A missing file raises "ReadJNG.file <name> not exists!".
void ReadJngFile(const std::filesystem::path& fileName, platform::TBitmap32& bitmap);
// Colour and alpha at quality 90; the file is replaced only once it is complete.
void SaveJngFile(const std::filesystem::path& fileName, const platform::TBitmap32& bitmap);

}  // namespace engine
