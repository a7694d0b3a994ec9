#pragma once

#include "engine/raster/dtp_raster.h"

namespace engine {

// Windows bitmaps through the program's own BMP codec; saved with 32 bits per pixel.
class TdtpBmpFormat : public TdtpRaster {
 public:
  static constexpr const char* kClassName = "TdtpBmpFormat";

  TdtpBmpFormat() : TdtpRaster(RasterClassOf<TdtpBmpFormat>()) {}

  // The maximum size is not applied.
  void LoadFromStream(platform::TStream& stream, platform::TBitmap32& bitmap, int pageIndex,
                      platform::TPoint maxSize) override;
  void SaveToStream(platform::TStream& stream, const platform::TBitmap32& bitmap) override;
};

}  // namespace engine
