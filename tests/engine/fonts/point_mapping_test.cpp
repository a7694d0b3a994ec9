#include "engine/fonts/point_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using platform::TFixedPoint;
using platform::TVectorUnit;

// Rounded to nearest even and saturated, a NaN to the low end, computed apart from the mapping.
int32_t Expected(double v) {
  constexpr double lo = std::numeric_limits<int32_t>::min();
  constexpr double hi = std::numeric_limits<int32_t>::max();
  if (std::isnan(v) || v <= lo) return std::numeric_limits<int32_t>::min();
  if (v >= hi) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::nearbyint(v));
}

struct MappingCase {
  const char* name;
  int32_t reach;  // points drawn from [-reach, reach]
  double scale, x, y;
  bool inRange;
};

// Counts from 0 to 40 cover the vector body and every tail; halves come from the scale of one half
// on odd coordinates and from offsets of one half.
TEST(PointMappingTest, EveryUnitMapsAsTheRoundingOfEachPoint) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const MappingCase cases[] = {
      {"in range", 1 << 26, 0.059, 1.5e6, -2.5e5, true},
      {"halves", 1 << 20, 0.5, 0.5, -0.5, true},
      {"saturating high and low", std::numeric_limits<int32_t>::max(), 3.5, 4.0e9, -4.0e9, false},
      {"saturating mixed", std::numeric_limits<int32_t>::max(), 1.25, 0, 0, false},
      {"halves saturating", 1 << 20, 0.5, 0.5, 2147483646.5, false},
      {"infinite offset", 1000, 1, inf, -inf, false},
      {"NaN scale", 1000, nan, 0, 0, false},
  };
  std::vector<TVectorUnit> units{TVectorUnit::Baseline};
  if (platform::CpuHas(TVectorUnit::Avx2)) units.push_back(TVectorUnit::Avx2);
  std::mt19937 random(5);
  for (const MappingCase& c : cases) {
    std::uniform_int_distribution<int32_t> coordinate(-c.reach, c.reach);
    for (size_t n = 0; n <= 40; ++n) {
      std::vector<TFixedPoint> source(n);
      for (TFixedPoint& p : source) p = {coordinate(random), coordinate(random)};
      for (const TVectorUnit unit : units) {
        std::vector<TFixedPoint> target(n + 1, TFixedPoint{7, 7});
        engine::MapFixedPoints(source, target.data(), c.scale, c.x, c.y, c.inRange, unit);
        for (size_t i = 0; i < n; ++i) {
          ASSERT_EQ(target[i].X, Expected(source[i].X * c.scale + c.x))
              << c.name << " n " << n << " point " << i << " unit " << int(unit);
          ASSERT_EQ(target[i].Y, Expected(source[i].Y * c.scale + c.y))
              << c.name << " n " << n << " point " << i << " unit " << int(unit);
        }
        EXPECT_EQ(target[n], (TFixedPoint{7, 7})) << c.name << ": written past the end";
      }
    }
  }
}

}  // namespace
