#include "engine/device_contour.h"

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

TEST(DeviceContour, FlatPointsAreDroppedButCornersAndEndsStay) {
  // A square whose sides carry points on them, one of them 0.2 off its side.
  const std::vector<TPointD> square{{0, 0},    {5, 0},   {10, 0},    {10, 5},
                                    {10.2, 7}, {10, 10}, {5, 10.01}, {0, 10}};
  auto at = [&](size_t i) { return square[i]; };
  std::vector<TPointD> out;
  engine::AddUnflatPoints(square.size(), at, 0.05, out);
  ASSERT_EQ(out.size(), 6u);
  const TPointD expected[] = {{0, 0}, {10, 0}, {10, 5}, {10.2, 7}, {10, 10}, {0, 10}};
  for (size_t i = 0; i < out.size(); ++i) {
    EXPECT_EQ(out[i].X, expected[i].X) << i;
    EXPECT_EQ(out[i].Y, expected[i].Y) << i;
  }
  out.clear();
  engine::AddUnflatPoints(2, at, 0.05, out);
  EXPECT_EQ(out.size(), 2u);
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
    engine::PolyPolygonByColumns(byColumns, contours, platform::clBlack32, mode);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 40; ++x)
        ASSERT_EQ(byColumns.Pixel(x, y), one.Pixel(x, y)) << x << "," << y;
  }
}

}  // namespace
