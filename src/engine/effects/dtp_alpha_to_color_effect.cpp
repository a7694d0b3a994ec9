/*
 * Recolours the bitmap in place: a pixel's alpha alone decides the mix of FColor1 and FColor2, and
 * its own colour is dropped.
 */
#include "engine/effects/dtp_alpha_to_color_effect.h"

#include "platform/blend.h"

namespace engine {

void TdtpAlphaToColorEffect::PaintEffect(platform::TBitmap32& bitmap, const TdtpPaintInfo&) {
  platform::TColor32* p = bitmap.Bits();
  const size_t count = static_cast<size_t>(bitmap.Width()) * bitmap.Height();
  for (size_t i = 0; i < count; ++i)
    p[i] = platform::CombineReg(FColor1, FColor2, platform::AlphaComponent(p[i]));
}

}  // namespace engine
