#pragma once

#include <cstdint>

namespace engine {

// A line between two handles of the painter's list; dragging it acts as a handle of its kind.
struct TdtpDragLine {
  int32_t FirstHandle = 0;
  int32_t SecondHandle = 0;
  uint8_t Kind = 0;
  bool Visible = true;
  bool ShowWhileDragging = true;
};

}  // namespace engine
