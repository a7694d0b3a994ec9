#pragma once

#include <cmath>
#include <cstdint>

namespace album {

inline int32_t ClampByte(int32_t value) { return value < 0 ? 0 : value > 255 ? 255 : value; }
// Halves to the even neighbour, as the default rounding mode does.
inline int32_t RoundSingle(float value) { return static_cast<int32_t>(std::nearbyint(value)); }
inline int32_t TruncSingle(float value) { return static_cast<int32_t>(value); }

}  // namespace album
