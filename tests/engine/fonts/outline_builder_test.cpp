/*
 * Feeds contours to the builder in fixed-point coordinates, where 65536 is one unit, and checks
 * the points that come out. Apart from the check of Mid, the tests open a contour with
 * BeginContour, add lines or curves that go on from the last point, and take the result from
 * Finish, which gives y negated. They pin the points of a flat curve, the rounding of midpoints,
 * the longest step along a split curve and the points left out.
 */
#include "engine/fonts/outline_builder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::TOutlineBuilder;
using platform::TFixedPoint;

constexpr int32_t U = 65536;

std::vector<std::pair<int32_t, int32_t>> Pairs(const TOutlineBuilder::TContour& contour) {
  std::vector<std::pair<int32_t, int32_t>> pairs;
  for (const TFixedPoint& p : contour) pairs.emplace_back(p.X, p.Y);
  return pairs;
}

TEST(OutlineBuilderTest, FlatQuadraticAppendsOneSubdivision) {
  TOutlineBuilder builder;
  builder.BeginContour({0, 0});
  const TFixedPoint spline[] = {{4 * U, 8 * U}, {8 * U, 0}};
  builder.QSplineTo(spline);
  const auto contours = builder.Finish();
  ASSERT_EQ(contours.size(), 1u);
  // Q0 = (2, 4), R = (4, 4), Q1 = (6, 4), P2 = (8, 0); y is negated.
  const std::vector<std::pair<int32_t, int32_t>> expected = {
      {0, 0}, {2 * U, -4 * U}, {4 * U, -4 * U}, {6 * U, -4 * U}, {8 * U, 0}};
  EXPECT_EQ(Pairs(contours[0]), expected);
}

// Halving -3 must give -1, where an arithmetic right shift would give -2; a positive 3 gives 1
// either way.
TEST(OutlineBuilderTest, MidpointsTruncateTowardZero) {
  EXPECT_EQ(TOutlineBuilder::Mid({-3, 3}, {0, 0}).X, -1);
  EXPECT_EQ(TOutlineBuilder::Mid({-3, 3}, {0, 0}).Y, 1);
}

TEST(OutlineBuilderTest, DegenerateQuadraticAppendsControlAndEnd) {
  TOutlineBuilder builder;
  builder.BeginContour({0, 0});
  const TFixedPoint spline[] = {{0, 0}, {100 * U, 0}};
  // With the control on the start, the curve goes out as control and end without being split, 100
  // units long as it is. The repeated (0, 0) stays, unlike a repeat passed to LineTo.
  builder.QSplineTo(spline);
  const auto contours = builder.Finish();
  const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 0}, {0, 0}, {100 * U, 0}};
  EXPECT_EQ(Pairs(contours[0]), expected);
}

TEST(OutlineBuilderTest, LongCurvesAreSplitUntilFlat) {
  TOutlineBuilder builder;
  builder.BeginContour({0, 0});
  const TFixedPoint spline[] = {{500 * U, 1000 * U}, {1000 * U, 0}};
  builder.QSplineTo(spline);
  builder.BeginContour({0, 0});
  builder.CubicTo({0, 1000 * U}, {1000 * U, 1000 * U}, {1000 * U, 0});
  const auto contours = builder.Finish();
  for (const auto& contour : contours) {
    EXPECT_GT(contour.size(), 20u);
    for (size_t i = 1; i < contour.size(); ++i) {
      // The step is |dx| + |dy|, widened to 64 bits before subtracting so that the difference
      // cannot overflow.
      const int64_t step = std::llabs(int64_t{contour[i].X} - contour[i - 1].X) +
                           std::llabs(int64_t{contour[i].Y} - contour[i - 1].Y);
      EXPECT_LE(step, TOutlineBuilder::kFlatness);
    }
    EXPECT_EQ(contour.back().X, 1000 * U);
  }
}

TEST(OutlineBuilderTest, QuadraticSplineRunsJoinAtMidpoints) {
  // Two controls: the first piece ends midway between them.
  TOutlineBuilder builder;
  builder.BeginContour({0, 0});
  // The implied join is ((0 + 4) / 2, (4 + 4) / 2) = (2, 4), looked for below as (2, -4).
  const TFixedPoint spline[] = {{0, 4 * U}, {4 * U, 4 * U}, {4 * U, 0}};
  builder.QSplineTo(spline);
  const auto contours = builder.Finish();
  bool has_join = false;
  for (const TFixedPoint& p : contours[0]) has_join |= p.X == 2 * U && p.Y == -4 * U;
  EXPECT_TRUE(has_join);
}

TEST(OutlineBuilderTest, LinesSkipRepeatsAndContoursDropTheirClosingPoint) {
  TOutlineBuilder builder;
  builder.BeginContour({0, 0});
  builder.LineTo({U, 0});
  builder.LineTo({U, 0});
  builder.LineTo({U, U});
  builder.LineTo({0, 0});
  const auto contours = builder.Finish();
  const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 0}, {U, 0}, {U, -U}};
  EXPECT_EQ(Pairs(contours[0]), expected);
}

}  // namespace
