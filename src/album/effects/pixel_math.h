#pragma once

#include <cstdint>

#include "platform/delphi_math.h"

namespace album {

// The rounding and clamping every pixel routine of the album effects shares, so that a picture
// renders to the same bytes in the editor and in production.
constexpr uint8_t ClampByte(int value) {
  return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// Nearest integer, halves to the even neighbour.
inline int RoundSingle(float value) { return static_cast<int>(platform::DelphiRound(value)); }

// The integer part, towards zero.
inline int TruncSingle(float value) { return static_cast<int>(platform::DelphiTrunc(value)); }

}  // namespace album
