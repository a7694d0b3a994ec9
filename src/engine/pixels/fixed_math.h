#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/delphi_math.h"
#include "platform/polygon32.h"

namespace engine {

// 16.16 arithmetic that cannot overflow: products go through 64 bits and every result is
// saturated to the 32-bit range before it is narrowed.

inline platform::TFixed SaturateFixed(int64_t v) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  return static_cast<platform::TFixed>(v < lo ? lo : v > hi ? hi : v);
}

// The nearest integer, halves to even like DelphiRound, for |v| below 2^31. Adding and taking away
// 1.5 * 2^52 rounds in the default rounding mode without a library call or a branch.
inline int32_t RoundInRange(double v) {
  constexpr double kRounder = 6755399441055744.0;
  return static_cast<int32_t>((v + kRounder) - kRounder);
}

// The nearest 16.16 number of v (already scaled by 65536), halves to even, saturated; NaN is 0.
inline platform::TFixed RoundFixed(double v) {
  if (std::isnan(v)) return 0;
  constexpr double lo = std::numeric_limits<int32_t>::min();
  constexpr double hi = std::numeric_limits<int32_t>::max();
  return RoundInRange(v < lo ? lo : v > hi ? hi : v);
}

// a x b of two 16.16 numbers in 64 bits, the fraction cut toward minus infinity.
inline int64_t FixedMul64(int64_t a, int64_t b) { return (a * b) >> 16; }

inline constexpr double FixedToDouble(platform::TFixed v) { return v / 65536.0; }

// A 16.16 point in 64 bits, for results that may leave the 32-bit range before they are moved
// back into it.
struct TWideFixedPoint {
  int64_t X = 0;
  int64_t Y = 0;
};

// The nearest integer of v, halves to even, for |v| well inside the 64-bit range.
inline int64_t RoundWide(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

}  // namespace engine
