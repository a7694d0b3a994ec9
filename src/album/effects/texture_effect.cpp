#include "album/effects/texture_effect.h"

namespace album {

TTextureEffect::TTextureEffect() : FTexture(std::make_unique<engine::TdtpTextureEffect>()) {
  FTexture->SetTiled(false);
  SetParameters(std::make_unique<TTextureData>(FTexture.get()));
}

void TTextureEffect::PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) {
  if (bitmap.Width() > 0 && bitmap.Height() > 0) FTexture->PaintEffect(bitmap, info);
}

void TTextureEffect::SetShape(engine::TdtpEffectShape* shape) {
  TEffect::SetShape(shape);
  FTexture->SetShape(shape);
}

}  // namespace album
