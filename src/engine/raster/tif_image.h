#pragma once

#include "engine/raster/dtp_raster.h"

namespace engine {

// TIFF pictures through libtiff, read only; any page of a multi-page file. Errors of the library
// raise ERasterError with its message.
class TTifImage : public TdtpRaster {
 public:
  static constexpr const char* kClassName = "TTifImage";

  TTifImage() : TdtpRaster(RasterClassOf<TTifImage>()) {}

  // Offsets in the file count from the stream's position. PageCount becomes the number of
  // pages; the maximum size is not applied.
  void LoadFromStream(platform::TStream& stream, platform::TBitmap32& bitmap, int pageIndex,
                      platform::TPoint maxSize) override;
};

}  // namespace engine
