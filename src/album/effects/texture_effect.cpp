/*
 * Wraps an engine texture: painting and the shape are passed on to it, while the file name travels
 * through TTextureData, which loads the picture.
 */
#include "album/effects/texture_effect.h"

#include "engine/storage/xml_values.h"

namespace album {

TTextureEffect::TTextureEffect() : FTexture(std::make_unique<engine::TdtpTextureEffect>()) {
  FTexture->SetTiled(false);
  // The parameters keep a plain pointer to the texture, so it has to exist before them.
  SetParameters(std::make_unique<TTextureData>(FTexture.get()));
}

void TTextureEffect::PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) {
  if (bitmap.Width() > 0 && bitmap.Height() > 0) FTexture->PaintEffect(bitmap, info);
}

void TTextureEffect::SetShape(engine::TdtpEffectShape* shape) {
  TEffect::SetShape(shape);
  // The engine texture does the painting, so it must follow each change of shape.
  FTexture->SetShape(shape);
}

void TTextureEffect::LoadFromXml(pugi::xml_node node) {
  TEffect::LoadFromXml(node);
  Data().Setfilename(engine::ReadString(node, "filename", ""));
}

void TTextureEffect::SaveToXml(pugi::xml_node node) {
  TEffect::SaveToXml(node);
  engine::WriteString(node, "filename", Data().filename());
}

}  // namespace album
