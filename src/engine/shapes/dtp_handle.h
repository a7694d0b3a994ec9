#pragma once

#include <cstdint>

#include "platform/geometry.h"

namespace engine {

// Handle kinds: what a drag of a handle does.
enum : uint8_t {
  hkNone = 0,
  hkMove = 1,
  hkTopLeft = 2,
  hkLeft = 3,
  hkBottomLeft = 4,
  hkBottom = 5,
  hkBottomRight = 6,
  hkRight = 7,
  hkTopRight = 8,
  hkTop = 9,
  hkRotate = 10,
  hkMovePoint = 11,
};

// One selection handle, in the shape's local millimetres.
struct TdtpHandle {
  uint8_t Kind = hkNone;
  platform::TFloatPoint Position;
  // Where the handle is while a drag is tracked.
  platform::TFloatPoint DragPosition;
};

}  // namespace engine
