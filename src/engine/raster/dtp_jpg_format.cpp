/*
 * Reads and writes JPEG pictures through the JPEG helpers, taking the stored size from the header
 * first so that the decode can be reduced to suit it.
 */
#include "engine/raster/dtp_jpg_format.h"

#include "engine/raster/jpeg_helpers.h"

namespace engine {

int TdtpJpgFormat::ScaleDenominatorFor(int width, int height) {
  // Both sides must pass a threshold: 5000 x 3000 gives 4, while 5000 x 700 is decoded in full.
  if (width > 4000 && height > 4000) return 8;
  if (width > 2000 && height > 2000) return 4;
  if (width > 800 && height > 800) return 2;
  return 1;
}

void TdtpJpgFormat::LoadFromStream(platform::TStream& stream, platform::TBitmap32& bitmap,
                                   int pageIndex, platform::TPoint) {
  CheckSinglePage(pageIndex);
  const TJpegHeader header = ReadJpegHeader(stream);
  FWidth = header.Width;
  FHeight = header.Height;
  TJpegImageSize size;
  LoadJpegStreamToBitmap32(stream, bitmap, size, ScaleDenominatorFor(FWidth, FHeight));
}

void TdtpJpgFormat::SaveToStream(platform::TStream& stream, const platform::TBitmap32& bitmap) {
  SaveBitmap32ToJpegStream(bitmap, stream, FQuality);
}

}  // namespace engine
