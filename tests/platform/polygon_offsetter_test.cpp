#include "platform/polygon_offsetter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace platform {
namespace {

double StrokeArea(const TArrayOfArrayOfFloatPoint& contours, bool closed, float width,
                  float sharpness) {
  double area = 0;
  RasterizePolyPolygon(Grow(BuildOutline(contours, closed), width / 2, sharpness), pfWinding,
                       {0, 0, 400, 400}, [&](int, int, int count, const uint8_t* c) {
                         for (int i = 0; i < count; ++i) area += c[i] / 255.0;
                       });
  return area;
}

TEST(PolygonOffsetterTest, ClosedSquareStrokeIsARing) {
  const TArrayOfArrayOfFloatPoint square{{{100, 100}, {300, 100}, {300, 300}, {100, 300}}};
  // Mitered corners: (L + w)^2 - (L - w)^2 = 4 L w, whichever way the square runs.
  EXPECT_NEAR(StrokeArea(square, true, 10, 0.5f), 4 * 200 * 10, 8);
  const TArrayOfArrayOfFloatPoint reversed{{{100, 300}, {300, 300}, {300, 100}, {100, 100}}};
  EXPECT_NEAR(StrokeArea(reversed, true, 10, 0.5f), 4 * 200 * 10, 8);
  // Round outer corners lose (4 - pi) (w / 2)^2 in all.
  EXPECT_NEAR(StrokeArea(square, true, 10, 0), 8000 - (4 - std::numbers::pi) * 25, 8);
}

TEST(PolygonOffsetterTest, OpenPolylineHasRoundEnds) {
  // A capsule: the segment's rectangle and a disc of the half width.
  const double r = 6;
  const double capsule = 200 * 2 * r + std::numbers::pi * r * r;
  EXPECT_NEAR(StrokeArea({{{100, 200}, {300, 200}}}, false, 2 * r, 0.5f), capsule, capsule * 0.005);
  // A right-angled polyline of two legs.
  const double legs = 2 * 150 * 2 * r + std::numbers::pi * r * r;
  EXPECT_NEAR(StrokeArea({{{50, 50}, {200, 50}, {200, 200}}}, false, 2 * r, 1),
              legs + r * r * (1 - std::numbers::pi / 4), legs * 0.005);
}

TEST(PolygonOffsetterTest, GrowMovesEdgesToTheRight) {
  // Clockwise on screen (y down): the right-hand side is inside, so a negative delta grows.
  const TArrayOfArrayOfFloatPoint square{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
  const TArrayOfArrayOfFloatPoint grown = Grow(square, -1, 1);
  ASSERT_EQ(grown.size(), 1u);
  const TArrayOfFloatPoint expected{{-1, -1}, {11, -1}, {11, 11}, {-1, 11}};
  ASSERT_EQ(grown[0].size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(grown[0][i].X, expected[i].X, 1e-4);
    EXPECT_NEAR(grown[0][i].Y, expected[i].Y, 1e-4);
  }
  const TArrayOfArrayOfFixedPoint fixed =
      Grow(TArrayOfArrayOfFixedPoint{{{0, 0}, {10 * FixedOne, 0}, {10 * FixedOne, 10 * FixedOne}}},
           FixedOne, 1);
  ASSERT_EQ(fixed.size(), 1u);
  EXPECT_GT(fixed[0].size(), 3u);
  // Degenerate contours vanish; a zero delta leaves the contours alone.
  EXPECT_TRUE(Grow(TArrayOfArrayOfFloatPoint{{{1, 1}, {1, 1}}}, 2).empty());
  EXPECT_EQ(Grow(square, 0), square);
}

TEST(PolygonOffsetterTest, AHugePenKeepsItsRoundEndsAndFinitePoints) {
  // Round joins are cut into chords within a tenth of a pixel, at most 256 of them: a pen
  // millions of kilometres wide needs them all, and its points stay within the float range.
  const TArrayOfArrayOfFloatPoint path =
      BuildOutline(TArrayOfArrayOfFloatPoint{{{100, 200}, {300, 200}}}, false);
  for (const float delta : {1e20f, 3e38f, -3e38f}) {
    const TArrayOfArrayOfFloatPoint grown = Grow(path, delta, 0.5f);
    ASSERT_EQ(grown.size(), 1u) << delta;
    EXPECT_EQ(grown[0].size(), 2u * 257) << delta;
    for (const TFloatPoint& p : grown[0])
      ASSERT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y)) << delta;
  }
}

TEST(PolygonOffsetterTest, PolylineDrawsIntoTheBitmap) {
  TBitmap32 bmp(20, 20);
  PolyPolylineFS(bmp, {{{2, 10}, {18, 10}}}, clRed32, false, 4);
  EXPECT_EQ(bmp.Pixel(10, 9), clRed32);
  EXPECT_EQ(bmp.Pixel(10, 10), clRed32);
  EXPECT_EQ(bmp.Pixel(10, 13), 0u);
}

}  // namespace
}  // namespace platform
