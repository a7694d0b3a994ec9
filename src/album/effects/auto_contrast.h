#pragma once

#include "album/effects/effect.h"

namespace album {

// Marks a photo for automatic contrast, which the pre-effects apply; it paints nothing itself,
// so it never asks for the effect pass.
class TAutoContrast : public TEffect {
 public:
  static constexpr const char* kClassName = "TAutoContrast";

  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "Auto contraste"; }
  bool MustOperate(const engine::TdtpPaintInfo& /*info*/) const override { return false; }
};

}  // namespace album
