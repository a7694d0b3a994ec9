#pragma once

#include <memory>

#include "album/effects/effect.h"
#include "album/effects/texture_data.h"
#include "engine/effects/dtp_texture_effect.h"

namespace album {

// The album's texture fill: the engine texture it owns, stretched over the shape, with the
// picture's file name as its parameter.
class TTextureEffect : public TEffect {
 public:
  static constexpr const char* kClassName = "TTextureEffect";

  TTextureEffect();
  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "Textura"; }
  void PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) override;
  void SetShape(engine::TdtpEffectShape* shape) override;
  // "filename", read through the parameter (which reads the picture).
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;
  bool MustOperate(const engine::TdtpPaintInfo& /*info*/) const override { return Active(); }

  engine::TdtpTextureEffect& Texture() { return *FTexture; }
  TTextureData& Data() { return static_cast<TTextureData&>(*GetData()); }

 private:
  std::unique_ptr<engine::TdtpTextureEffect> FTexture;
};

}  // namespace album
