#pragma once

#include <optional>

#include "platform/geometry.h"

namespace sources {

// The size of a dropped clipart or vector shape: its longer side longSide millimetres, the other
// in the picture's proportions (width x height); none for a picture with a side of 0.
std::optional<platform::TFloatPoint> LongSideSize(float width, float height, float longSide);

}  // namespace sources
