#pragma once

#include "album/effects/effect.h"
#include "album/effects/red_eye_data.h"

namespace album {

// The red-eye regions of a photo, corrected on its source picture.
class TRedEye : public TEffect {
 public:
  static constexpr const char* kClassName = "TRedEye";

  TRedEye() { SetParameters(std::make_unique<TRedEyeData>()); }
  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "redeye"; }
  const TFXData* GetDefaultData() const override;
  bool MustOperate(const engine::TdtpPaintInfo& /*info*/) const override {
    return !Data().Regions().empty();
  }

  // Draws the frame's photo again from its source picture with the regions corrected, so that
  // the correction holds at any rendering size.
  void PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) override;

  TRedEyeData& Data() { return static_cast<TRedEyeData&>(*GetData()); }
  const TRedEyeData& Data() const { return static_cast<const TRedEyeData&>(*GetData()); }
};

}  // namespace album
