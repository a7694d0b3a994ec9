#pragma once

#include "album/effects/effect.h"
#include "album/effects/integer.h"

namespace album {

// Carries the blur strength (1..100) for the pre-effects, which blur the photo; it paints
// nothing itself.
class TBlur : public TEffect {
 public:
  static constexpr const char* kClassName = "TBlur";

  TBlur() { SetParameters(std::make_unique<TInteger>(1)); }
  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "Blur"; }
  const TFXData* GetMaxData() const override;
  const TFXData* GetMinData() const override;
  bool MustOperate(const engine::TdtpPaintInfo& /*info*/) const override { return false; }
};

}  // namespace album
