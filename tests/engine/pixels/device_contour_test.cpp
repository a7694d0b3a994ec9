#include "engine/pixels/device_contour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/bitmap32.h"

namespace {

using engine::ClipContour;
using engine::TPointD;

// Twice the signed area.
double Area2(const platform::TArrayOfFloatPoint& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const auto& u = p[i];
    const auto& v = p[(i + 1) % p.size()];
    a += static_cast<double>(u.X) * v.Y - static_cast<double>(v.X) * u.Y;
  }
  return a;
}

TEST(DeviceContour, KeepsWhatLiesInsideWithItsWinding) {
  const platform::TFloatRect rect{0, 0, 10, 10};
  // A huge square around the rectangle becomes the rectangle, in the same turning sense.
  const auto around =
      ClipContour({{-1e12, -1e12}, {1e12, -1e12}, {1e12, 1e12}, {-1e12, 1e12}}, rect);
  EXPECT_NEAR(Area2(around), 200, 1e-3);
  const auto reversed =
      ClipContour({{-1e12, 1e12}, {1e12, 1e12}, {1e12, -1e12}, {-1e12, -1e12}}, rect);
  EXPECT_NEAR(Area2(reversed), -200, 1e-3);
  // A triangle with one corner far away keeps the exact slope of its edges inside.
  const auto triangle = ClipContour({{5, 5}, {5e9, 5}, {5, 5e9}}, rect);
  EXPECT_NEAR(std::abs(Area2(triangle)), 2 * 25, 1e-3);
  EXPECT_TRUE(ClipContour({{20, 20}, {30, 20}, {30, 30}}, rect).empty());
  const std::vector<TPointD> inside{{1, 1}, {2, 1}, {2, 2}};
  EXPECT_EQ(ClipContour(inside, rect).size(), 3u);
}

TEST(DeviceContour, PolylinesAreCutIntoTheRunsInside) {
  const platform::TFloatRect rect{0, 0, 10, 10};
  // In, out, in again: two runs, each ending where it crosses the border; inner points exact.
  const auto runs =
      engine::ClipDevicePolyline({{5, 5}, {5, 1e12}, {7, 1e12}, {7, 5}, {8, 6}}, rect);
  ASSERT_EQ(runs.size(), 2u);
  ASSERT_EQ(runs[0].size(), 2u);
  EXPECT_EQ(runs[0][0].X, 5);
  EXPECT_EQ(runs[0][0].Y, 5);
  EXPECT_NEAR(runs[0][1].Y, 10, 1e-6);
  ASSERT_EQ(runs[1].size(), 3u);
  EXPECT_NEAR(runs[1][0].Y, 10, 1e-6);
  EXPECT_NEAR(runs[1][0].X, 7, 1e-6);
  EXPECT_EQ(runs[1][2].X, 8);
  // Through the rectangle from outside to outside: one run from border to border.
  const auto across = engine::ClipDevicePolyline({{-1e9, 5}, {1e9, 5}}, rect);
  ASSERT_EQ(across.size(), 1u);
  EXPECT_NEAR(across[0].front().X, 0, 1e-6);
  EXPECT_NEAR(across[0].back().X, 10, 1e-6);
  EXPECT_TRUE(engine::ClipDevicePolyline({{20, 20}, {30, 20}}, rect).empty());
  EXPECT_EQ(engine::ClipDevicePolyline({{3, 3}}, rect).size(), 1u);
}

TEST(DeviceContour, FlatPointsAreDroppedButCornersAndEndsStay) {
  // A square whose sides carry points on them, one of them 0.2 off its side.
  const std::vector<TPointD> square{{0, 0},    {5, 0},   {10, 0},    {10, 5},
                                    {10.2, 7}, {10, 10}, {5, 10.01}, {0, 10}};
  auto at = [&](size_t i) { return square[i]; };
  std::vector<uint32_t> out;
  engine::AddUnflatIndices(square.size(), at, 0.05, out);
  ASSERT_EQ(out.size(), 6u);
  const TPointD expected[] = {{0, 0}, {10, 0}, {10, 5}, {10.2, 7}, {10, 10}, {0, 10}};
  for (size_t i = 0; i < out.size(); ++i) {
    EXPECT_EQ(square[out[i]].X, expected[i].X) << i;
    EXPECT_EQ(square[out[i]].Y, expected[i].Y) << i;
  }
  out.clear();
  engine::AddUnflatIndices(2, at, 0.05, out);
  EXPECT_EQ(out.size(), 2u);
}

// A quarter circle of radius 2 mm flattened far finer than painting needs, at (x, y), each
// point nudged by jitter(i) units of 16.16 as the rounding of a layout does.
platform::TArrayOfFixedPoint Arc(double x, double y, int (*jitter)(size_t)) {
  platform::TArrayOfFixedPoint arc;
  for (size_t i = 0; i <= 200; ++i) {
    const double a = static_cast<double>(i) / 200 * std::acos(0.0);
    arc.push_back({static_cast<int32_t>(std::lround((x + 2 * std::cos(a)) * 65536)) + jitter(i),
                   static_cast<int32_t>(std::lround((y + 2 * std::sin(a)) * 65536)) - jitter(i)});
  }
  return arc;
}

// Every contour thinned on its own.
std::vector<std::vector<TPointD>> ThinEach(const platform::TArrayOfArrayOfFixedPoint& contours,
                                           double tolerance) {
  std::vector<std::vector<TPointD>> out;
  for (const auto& contour : contours) {
    if (contour.empty()) continue;
    auto at = [&](size_t i) { return TPointD{contour[i].X / 65536.0, contour[i].Y / 65536.0}; };
    std::vector<uint32_t> kept;
    engine::AddUnflatIndices(contour.size(), at, tolerance, kept);
    auto& points = out.emplace_back();
    for (uint32_t i : kept) points.push_back(at(i));
  }
  return out;
}

TEST(DeviceContour, RepeatedContoursKeepThePointsOfTheFirstAndOthersAreThinnedThemselves) {
  auto none = [](size_t) { return 0; };
  auto wobble = [](size_t i) { return static_cast<int>(i % 3) - 1; };  // within the rounding
  auto bent = [](size_t i) { return static_cast<int>(i * i % 700); };  // a deformed copy
  platform::TArrayOfArrayOfFixedPoint contours{
      Arc(1, 1, none), {}, Arc(7.3, 2.1, wobble), Arc(13.1, 0.4, bent)};
  const double tolerance = 0.01;  // 655 units of 16.16
  platform::TPolygon32 polygon;
  polygon.Assign(contours);
  const auto thin = engine::ThinContours(polygon, tolerance);
  ASSERT_EQ(thin.size(), 3u);  // the empty contour is left out
  const auto each = ThinEach(contours, tolerance);
  EXPECT_LT(each[0].size(), 30u);
  // The moved copy keeps the first one's points, taken from its own.
  ASSERT_EQ(thin[1].size(), each[0].size());
  for (size_t i = 0; i < thin[1].size(); ++i) {
    EXPECT_NEAR(thin[1][i].X - thin[0][i].X, 6.3, 1e-4) << i;
    EXPECT_NEAR(thin[1][i].Y - thin[0][i].Y, 1.1, 1e-4) << i;
  }
  // The bent copy and, at a tolerance as fine as the rounding, every contour are their own.
  for (size_t c : {0u, 2u}) {
    ASSERT_EQ(thin[c].size(), each[c].size()) << c;
    for (size_t i = 0; i < thin[c].size(); ++i) EXPECT_EQ(thin[c][i].X, each[c][i].X) << c;
  }
  const auto fine = engine::ThinContours(polygon, 1e-4);
  const auto fineEach = ThinEach(contours, 1e-4);
  for (size_t c = 0; c < 3; ++c) EXPECT_EQ(fine[c].size(), fineEach[c].size()) << c;
}

// A text laid out again repeats the glyphs of its last outline: they keep what they kept there,
// and the memory keeps only the glyphs of the latest outline.
TEST(DeviceContour, ThinningRemembersTheContoursOfTheLastOutline) {
  auto none = [](size_t) { return 0; };
  auto wobble = [](size_t i) { return static_cast<int>(i % 3) - 1; };
  auto bent = [](size_t i) { return static_cast<int>(i * i % 700); };
  const double tolerance = 0.01;
  auto polygonOf = [](const platform::TArrayOfArrayOfFixedPoint& contours) {
    platform::TPolygon32 polygon;
    polygon.Assign(contours);
    return polygon;
  };
  engine::TThinnedContours memory;
  const auto first = engine::ThinContours(polygonOf({Arc(1, 1, none)}), tolerance, memory);
  ASSERT_EQ(memory.Entries.size(), 1u);
  const platform::TArrayOfArrayOfFixedPoint again{Arc(20.2, 3.3, wobble), Arc(13.1, 0.4, bent)};
  const auto thin = engine::ThinContours(polygonOf(again), tolerance, memory);
  ASSERT_EQ(thin.size(), 2u);
  ASSERT_EQ(thin[0].size(), first[0].size());
  for (size_t i = 0; i < thin[0].size(); ++i) {
    EXPECT_NEAR(thin[0][i].X - first[0][i].X, 19.2, 1e-4) << i;
    EXPECT_NEAR(thin[0][i].Y - first[0][i].Y, 2.3, 1e-4) << i;
  }
  const auto each = ThinEach(again, tolerance);
  ASSERT_EQ(thin[1].size(), each[1].size());
  for (size_t i = 0; i < thin[1].size(); ++i) EXPECT_EQ(thin[1][i].X, each[1][i].X) << i;
  EXPECT_EQ(memory.Entries.size(), 2u);
  // The arc left out of the next outline is forgotten; another tolerance starts afresh.
  engine::ThinContours(polygonOf({Arc(3, 3, bent)}), tolerance, memory);
  ASSERT_EQ(memory.Entries.size(), 1u);
  EXPECT_EQ(memory.Points.size(), 201u);
  engine::ThinContours(polygonOf({Arc(1, 1, none)}), 0.02, memory);
  ASSERT_EQ(memory.Entries.size(), 1u);
  EXPECT_EQ(memory.Points.front().X, Arc(1, 1, none).front().X);
  EXPECT_EQ(memory.Tolerance, 0.02);
}

TEST(DeviceContour, FillByColumnsPaintsWhatOneFillPaints) {
  // Squares side by side, two overlapping, one sharing a pixel column with its neighbour, and a
  // ring whose hole is a contour of its own.
  auto square = [](float x, float y, float size, bool reversed = false) {
    platform::TArrayOfFloatPoint s{{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    if (reversed) std::reverse(s.begin(), s.end());
    return s;
  };
  const platform::TArrayOfArrayOfFloatPoint contours{
      square(30.5f, 2, 6), square(1.2f, 1.5f, 5), square(4.5f, 3, 5),       square(10.7f, 2, 4.5f),
      square(15.4f, 1, 3), square(20, 0.5f, 8),   square(22, 2.5f, 4, true)};
  for (platform::TPolyFillMode mode : {platform::pfWinding, platform::pfAlternate}) {
    platform::TBitmap32 one(40, 10), byColumns(40, 10);
    one.Clear(0);
    byColumns.Clear(0);
    platform::PolyPolygonFS(one, contours, platform::clBlack32, mode);
    platform::TArrayOfArrayOfFloatPoint lent = contours;
    engine::PolyPolygonByColumns(byColumns, lent, platform::clBlack32, mode);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 40; ++x)
        ASSERT_EQ(byColumns.Pixel(x, y), one.Pixel(x, y)) << x << "," << y;
    // The caller gets its contours back as they were, for the next fill.
    EXPECT_EQ(lent, contours);
  }
}

}  // namespace
