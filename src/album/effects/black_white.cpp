/*
 * Greys the photo by handing ProcessPhotoRect a callback; PaintEffect does not consult MustOperate
 * itself, so the caller must.
 */
#include "album/effects/black_white.h"

#include "album/effects/effect_image_helpers.h"
#include "album/effects/effect_rects.h"

namespace album {

void TBlackWhite::PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) {
  ProcessPhotoRect(Frame(), bitmap, info.Scale,
                   [](platform::TBitmap32& work) { GreyscaleBitmap(&work, 255); });
}

}  // namespace album
