#pragma once

#include "engine/shapes/dtp_effect_shape.h"

namespace album {

// A month calendar on a page.
class TCalendarShape : public engine::TdtpEffectShape {
 public:
  static constexpr const char* kClassName = "TCalendarShape";

  const char* ClassName() const override { return kClassName; }
};

}  // namespace album
