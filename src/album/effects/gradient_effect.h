#pragma once

#include <memory>

#include "album/effects/effect.h"
#include "album/effects/gradient_data.h"
#include "engine/effects/dtp_gradient_effect.h"

namespace album {

// The album's gradient fill: the engine gradient it owns, with its values as album parameters.
class TGradientEffect : public TEffect {
 public:
  static constexpr const char* kClassName = "TGradientEffect";

  TGradientEffect();
  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "Degradado"; }
  void PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) override;
  void SetShape(engine::TdtpEffectShape* shape) override;
  // "PaletteMethod", the colours as "Color1"/"Color2" (low 24 bits) and "Alpha1"/"Alpha2"
  // (high bytes), "Preset", "Direction" and "FillMethod", each only when not 0.
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;
  bool MustOperate(const engine::TdtpPaintInfo& /*info*/) const override { return Active(); }

  engine::TdtpGradientEffect& Gradient() { return *FGradient; }
  TGradientData& Data() { return static_cast<TGradientData&>(*GetData()); }

 private:
  std::unique_ptr<engine::TdtpGradientEffect> FGradient;
};

}  // namespace album
