#pragma once

#include "platform/delphi_math.h"

namespace engine {

// Pixel coordinates: the nearest integer, halves to the even neighbour.
inline int RoundInt(double x) { return static_cast<int>(platform::DelphiRound(x)); }

}  // namespace engine
