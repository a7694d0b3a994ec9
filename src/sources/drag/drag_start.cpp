/*
 * Tells a click from a drag by measuring each move against the position of the press.
 */
#include "sources/drag/drag_start.h"

#include <cstdlib>

namespace sources {

bool TDragStart::Press(TButton button, platform::TPoint at) {
  FArmed = button == TButton::Left;
  FPressedAt = at;
  return FArmed;
}

bool TDragStart::Move(platform::TPoint at) {
  if (!FArmed) return false;
  // The axes are tested separately: from (10, 10), a move to (14, 14) is still a click, one to
  // (15, 10) a drag.
  if (std::abs(at.X - FPressedAt.X) < kThreshold && std::abs(at.Y - FPressedAt.Y) < kThreshold)
    return false;
  FArmed = false;
  return true;
}

}  // namespace sources
