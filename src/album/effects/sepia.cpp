/*
 * Turns the photo's rectangle grey and then tints it; in the other order the greying would remove
 * the tint. Grey 100 ends as 135, 120, 100.
 */
#include "album/effects/sepia.h"

#include "album/effects/effect_image_helpers.h"
#include "album/effects/effect_rects.h"

namespace album {

void TSepia::PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) {
  ProcessPhotoRect(Frame(), bitmap, info.Scale, [](platform::TBitmap32& work) {
    GreyscaleBitmap(&work, 255);
    OffsetChannels(&work, 15, 0, 0, 255);
    OffsetChannels(&work, 20, 20, 0, 255);
  });
}

}  // namespace album
