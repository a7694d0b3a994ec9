#include "engine/raster/dtp_png_format.h"

#include <png.h>

#include "engine/raster/png_helpers.h"
#include "engine/raster/raster_pixels.h"

namespace engine {

void TdtpPngFormat::LoadFromStream(platform::TStream& stream, platform::TBitmap32& bitmap,
                                   int pageIndex, platform::TPoint) {
  CheckSinglePage(pageIndex);
  bitmap.Clear(platform::clBlack32);
  stream.SetPosition(0);
  const TPngInfo info = ReadPngToBitmap32(stream, bitmap);
  FWidth = bitmap.Width();
  FHeight = bitmap.Height();
  if (info.ColorType != PNG_COLOR_TYPE_RGB_ALPHA) SetBitmapAlpha(bitmap, 0xFF);
}

void TdtpPngFormat::SaveToStream(platform::TStream& stream, const platform::TBitmap32& bitmap) {
  SaveBitmap32ToPngStream(bitmap, stream, true, kCompressionLevel);
}

}  // namespace engine
