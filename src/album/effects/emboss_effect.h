#pragma once

#include "album/effects/pre_effect_of.h"

namespace album {

// Relief from the difference of each pixel with the one below it.
class TEmbossEffect : public TPreEffectOf<TEmbossEffect> {
 public:
  static constexpr const char* kClassName = "TEmbossEffect";

  std::string GetName() const override { return "EmbossEffect"; }
  // The last row and the last three columns stay as they are.
  void Apply(platform::TBitmap32& bitmap) override;
};

}  // namespace album
