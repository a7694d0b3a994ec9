#include "engine/pixels/fixed_math.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/delphi_math.h"

namespace {

using engine::RoundFixed;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Rounding without the library follows DelphiRound: halves to even on both sides of zero, the
// ends of the range saturated, a NaN to zero.
TEST(FixedMath, RoundFixedRoundsHalvesToEvenAndSaturates) {
  struct Case {
    double value;
    int32_t expected;
  };
  for (const Case& c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{-0.5, 0}, Case{-1.5, -2},
                        Case{-2.5, -2}, Case{0.49999999999999994, 0}, Case{1e-300, 0},
                        Case{-3.7, -4}, Case{65535.5, 65536}, Case{2147483646.5, 2147483646},
                        Case{2147483647.4, kMax}, Case{1e12, kMax}, Case{-2147483648.6, kMin},
                        Case{-1e300, kMin}, Case{std::numeric_limits<double>::infinity(), kMax},
                        Case{std::numeric_limits<double>::quiet_NaN(), 0}}) {
    EXPECT_EQ(RoundFixed(c.value), c.expected) << c.value;
  }
  for (double v = -1000.25; v < 1000; v += 0.25)
    EXPECT_EQ(RoundFixed(v), platform::DelphiRound(v)) << v;
}

}  // namespace
