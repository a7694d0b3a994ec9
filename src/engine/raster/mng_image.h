#pragma once

#include <filesystem>
#include <vector>

#include "engine/raster/dtp_raster.h"

namespace engine {

// MNG files as the album uses them: a sequence of embedded PNG and JNG pictures (the double
// masks hold two). Read only.
class TMNGImage : public TdtpRaster {
 public:
  static constexpr const char* kClassName = "TMNGImage";

  TMNGImage() : TdtpRaster(RasterClassOf<TMNGImage>()) {}

  // The embedded picture of the page index; PageCount becomes the number of pictures. The
  // maximum size is not applied.
  void LoadFromStream(platform::TStream& stream, platform::TBitmap32& bitmap, int pageIndex,
                      platform::TPoint maxSize) override;

  // The first two pictures (maximum size not applied).
  void LoadTwoFramesFromStream(platform::TStream& stream, platform::TBitmap32& first,
                               platform::TBitmap32& second);
  void LoadTwoFramesFromFile(const std::filesystem::path& fileName, platform::TBitmap32& first,
                             platform::TBitmap32& second);
};

// Every embedded picture of the MNG at the stream's position, up to its MEND (trailing bytes
// stay unread). Any fault, and a file without pictures, raise ERasterError "Image file is
// corrupted".
std::vector<platform::TBitmap32> ReadMngPictures(platform::TStream& stream);

// Picture 0 into first and picture 1 into second; with a single picture second is left
// unchanged. On a fault both are left unchanged.
void ReadMngStream(platform::TStream& stream, platform::TBitmap32& first,
                   platform::TBitmap32& second);
// A missing file raises "ReadMNG.file <name> not exists!".
void ReadMngFile(const std::filesystem::path& fileName, platform::TBitmap32& first,
                 platform::TBitmap32& second);

}  // namespace engine
