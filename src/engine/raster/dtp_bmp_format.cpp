/*
 * Adapts the BMP codec to the raster format interface, accepting single-page requests and saving
 * at 32 bits.
 */
#include "engine/raster/dtp_bmp_format.h"

#include "engine/raster/bmp_codec.h"

namespace engine {

void TdtpBmpFormat::LoadFromStream(platform::TStream& stream, platform::TBitmap32& bitmap,
                                   int pageIndex, platform::TPoint) {
  CheckSinglePage(pageIndex);
  LoadBmpFromStream(stream, bitmap);
  // Set after the load, so a codec exception leaves the earlier size in place.
  FWidth = bitmap.Width();
  FHeight = bitmap.Height();
}

void TdtpBmpFormat::SaveToStream(platform::TStream& stream, const platform::TBitmap32& bitmap) {
  SaveBmpToStream(stream, bitmap, 32);
}

}  // namespace engine
