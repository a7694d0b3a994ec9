#pragma once

#include "platform/geometry.h"

namespace sources {

// When a press on a toolbox control becomes a drag: a press of the left button arms it, and the
// drag starts once the pointer has moved kThreshold pixels away; any release disarms it.
class TDragStart {
 public:
  static constexpr int kThreshold = 5;
  enum class TButton { Left, Right, Middle };

  // True when the press arms a drag.
  bool Press(TButton button, platform::TPoint at);
  // True once, at the move that starts the drag.
  bool Move(platform::TPoint at);
  void Release() { FArmed = false; }
  // Between the press and the start of the drag.
  bool Starting() const { return FArmed; }

 private:
  bool FArmed = false;
  platform::TPoint FPressedAt{0, 0};
};

}  // namespace sources
