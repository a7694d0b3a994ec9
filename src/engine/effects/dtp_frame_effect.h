#pragma once

#include "engine/effects/dtp_effect.h"
#include "platform/polygon_filler.h"

namespace engine {

// A filled and outlined rectangle, optionally with rounded corners, at a distance around the
// shape and behind it. Sizes are millimetres.
class TdtpFrameEffect : public TdtpEffect {
 public:
  static constexpr const char* kClassName = "TdtpFrameEffect";

  const char* ClassName() const override { return kClassName; }
  void PaintEffect(platform::TBitmap32& bitmap, const TdtpPaintInfo& info) override;
  void AdjustCurbs(float& left, float& top, float& right, float& bottom) const override;
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;

  // FrameRadius limited to half the shape's smaller side; 0 without a shape.
  float CornerRadius() const;

  int32_t FillAlpha() const { return FFillAlpha; }
  platform::TColor FillColor() const { return FFillColor; }
  float FrameWidth() const { return FFrameWidth; }
  float FrameRadius() const { return FFrameRadius; }
  float FrameSpacing() const { return FFrameSpacing; }
  platform::TColor FrameColor() const { return FFrameColor; }

 private:
  platform::TArrayOfFloatPoint FramePoints(float deviceScale) const;

  int32_t FFillAlpha = 255;
  platform::TColor FFillColor = 0xFFFFFF;
  float FFrameWidth = 1;
  float FFrameRadius = 0;
  float FFrameSpacing = 2;
  platform::TColor FFrameColor = 0;
};

}  // namespace engine
