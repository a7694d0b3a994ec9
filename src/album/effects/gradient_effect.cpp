#include "album/effects/gradient_effect.h"

namespace album {

TGradientEffect::TGradientEffect() : FGradient(std::make_unique<engine::TdtpGradientEffect>()) {
  SetParameters(std::make_unique<TGradientData>(FGradient.get()));
}

void TGradientEffect::PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) {
  if (bitmap.Width() > 0 && bitmap.Height() > 0) FGradient->PaintEffect(bitmap, info);
}

void TGradientEffect::SetShape(engine::TdtpEffectShape* shape) {
  TEffect::SetShape(shape);
  FGradient->SetShape(shape);
}

}  // namespace album
