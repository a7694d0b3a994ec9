#include "engine/raster/dtp_png_format.h"

#include "engine/raster/png_helpers.h"

namespace engine {

void TdtpPngFormat::LoadFromStream(platform::TStream& stream, platform::TBitmap32& bitmap,
                                   int pageIndex, platform::TPoint) {
  CheckSinglePage(pageIndex);
  bitmap.Clear(platform::clBlack32);
  stream.SetPosition(0);
  // Cliparts with transparent parts are often palettes or grey with alpha.
  ReadPngToBitmap32(stream, bitmap);
  FWidth = bitmap.Width();
  FHeight = bitmap.Height();
}

void TdtpPngFormat::SaveToStream(platform::TStream& stream, const platform::TBitmap32& bitmap) {
  SaveBitmap32ToPngStream(bitmap, stream, true, FCompressionLevel);
}

}  // namespace engine
