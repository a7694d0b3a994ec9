#pragma once

#include "foundation/ui/jv_xp_custom_button.h"

namespace foundation {

// The XP button that forms place.
class TJvXPButton : public TJvXPCustomButton {
  Q_OBJECT

 public:
  using TJvXPCustomButton::TJvXPCustomButton;
};

}  // namespace foundation
