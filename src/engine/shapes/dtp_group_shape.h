#pragma once

#include "engine/shapes/dtp_effect_shape.h"

namespace engine {

// The effect shape used as a plain group of shapes.
class TdtpGroupShape : public TdtpEffectShape {
 public:
  static constexpr const char* kClassName = "TdtpGroupShape";
  const char* ClassName() const override { return kClassName; }
};

}  // namespace engine
