#pragma once

#include "engine/effects/dtp_effect.h"

namespace engine {

// A soft drop shadow made from the shape's own alpha, drawn behind the shape. Offsets and blur
// are millimetres.
class TdtpShadowEffect : public TdtpEffect {
 public:
  static constexpr const char* kClassName = "TdtpShadowEffect";

  const char* ClassName() const override { return kClassName; }
  void PaintEffect(platform::TBitmap32& bitmap, const TdtpPaintInfo& info) override;
  void AdjustCurbs(float& left, float& top, float& right, float& bottom) const override;
  // "DeltaX", "DeltaY", "Intensity", "Blur", "Color"; names compared exactly.
  void SetPropertyByName(const std::string& name, const std::string& value) override;
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;

  float DeltaX() const { return FDeltaX; }
  void SetDeltaX(float value);
  float DeltaY() const { return FDeltaY; }
  void SetDeltaY(float value);
  float Intensity() const { return FIntensity; }
  void SetIntensity(float value);
  float Blur() const { return FBlur; }
  void SetBlur(float value);
  platform::TColor Color() const { return FColor; }
  void SetColor(platform::TColor value);

 private:
  void SetFloat(float& field, float value, const char* name, bool repaint);

  float FDeltaX = 2;
  float FDeltaY = 1;
  float FIntensity = 0.7f;
  float FBlur = 1.5f;
  platform::TColor FColor = 0;
};

}  // namespace engine
