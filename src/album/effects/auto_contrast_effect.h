#pragma once

#include "album/effects/pre_effect_of.h"

namespace album {

// Kept for the albums that name it; it changes nothing.
class TAutoContrastEffect : public TPreEffectOf<TAutoContrastEffect> {
 public:
  static constexpr const char* kClassName = "TAutoContrastEffect";

  std::string GetName() const override { return "AutoContrastEffect"; }
};

}  // namespace album
