#pragma once

#include <cstdint>
#include <limits>
#include <span>

#include "engine/pixels/fixed_math.h"
#include "platform/affine_transformation.h"
#include "platform/polygon32.h"

namespace engine {

// The nearest integer saturated to the 32-bit range, a NaN to its low end.
inline int32_t RoundSaturated(double v) {
  constexpr double lo = std::numeric_limits<int32_t>::min();
  constexpr double hi = std::numeric_limits<int32_t>::max();
  v = v > lo ? v : lo;
  v = v < hi ? v : hi;
  return RoundInRange(v);
}

// Writes the source points scaled by scale and moved by (x, y), rounded as RoundSaturated does,
// into target (as many as source holds). in_range: the caller knows that no point saturates, so
// the clamping may be skipped. AVX2 maps four points at once, the same as the scalar loop.
void MapFixedPoints(std::span<const platform::TFixedPoint> source, platform::TFixedPoint* target,
                    double scale, double x, double y, bool in_range, platform::TVectorUnit unit);
// With the best unit of this CPU.
void MapFixedPoints(std::span<const platform::TFixedPoint> source, platform::TFixedPoint* target,
                    double scale, double x, double y, bool in_range);

}  // namespace engine
