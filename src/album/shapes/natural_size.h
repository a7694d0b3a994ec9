#pragma once

#include "platform/geometry.h"

namespace album {

// The size in millimetres that a clipart or vector shape takes from a picture of width x height
// pixels: its shorter side 50 mm, the other in proportion; 50 x 50 for a picture with a side of
// 0, whose proportions are unknown.
platform::TFloatPoint NaturalPictureSize(int width, int height);

}  // namespace album
