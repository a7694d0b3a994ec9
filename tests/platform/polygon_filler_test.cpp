/*
 * Checks the polygon filler by area and by pixel. The area tests add up the coverage bytes that
 * the rasterizer hands to a callback and compare the sum with a formula or with the area computed
 * from the points. The pixel tests draw into small bitmaps, where edges, clipping and blending
 * give colours known in advance. The last test fills the same shapes by two paths and compares
 * them pixel by pixel.
 */
#include "platform/polygon_filler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace platform {
namespace {

// Puts n points at equal angles. With y pointing down, a growing angle runs clockwise on screen,
// so the flag turns the winding direction and leaves the area alone.
TArrayOfFloatPoint Circle(float cx, float cy, float r, int n, bool clockwise) {
  TArrayOfFloatPoint pts;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n * (clockwise ? 1 : -1);
    pts.push_back(
        {cx + r * static_cast<float>(std::cos(a)), cy + r * static_cast<float>(std::sin(a))});
  }
  return pts;
}

// A pentagram drawn as one self-intersecting contour of five points.
TArrayOfFloatPoint Pentagram(float cx, float cy, float r) {
  TArrayOfFloatPoint pts;
  for (int i = 0; i < 5; ++i) {
    // Starts at the top and steps by 144 degrees, two fifths of a turn, so each edge skips a
    // corner and the edges cross.
    const double a = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
    pts.push_back(
        {cx + r * static_cast<float>(std::cos(a)), cy + r * static_cast<float>(std::sin(a))});
  }
  return pts;
}

// Sums the cross products of neighbouring points, which is twice the signed area; fabs drops the
// sign, so either direction gives the same result. The modulo joins the last point to the first,
// and the products are taken in double to keep precision.
double ShoelaceArea(const TArrayOfFloatPoint& p) {
  double sum = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const TFloatPoint& a = p[i];
    const TFloatPoint& b = p[(i + 1) % p.size()];
    sum += double{a.X} * b.Y - double{b.X} * a.Y;
  }
  return std::fabs(sum) / 2;
}

// Returns the area in pixels: a coverage byte of 255 counts as 1, and positions are ignored. A
// shape must fit the clip to be measured whole, so the default leaves room for shapes around (200,
// 200) with a radius below 200.
double CoveredArea(const TArrayOfArrayOfFloatPoint& contours, TPolyFillMode mode,
                   TRect clip = {0, 0, 400, 400}) {
  double area = 0;
  RasterizePolyPolygon(contours, mode, clip, [&](int, int, int count, const uint8_t* c) {
    for (int i = 0; i < count; ++i) area += c[i] / 255.0;
  });
  return area;
}

TEST(PolygonFillerTest, StarFillsDifferentlyUnderTheTwoRules) {
  const float R = 150;
  const TArrayOfArrayOfFloatPoint star{Pentagram(200, 200, R)};
  // The centre pentagon has the circumradius R cos 72 / cos 36; the star's outline area is the
  // pentagon plus five points.
  const double r = R * std::cos(2 * std::numbers::pi / 5) / std::cos(std::numbers::pi / 5);
  const double pentagon = 2.5 * r * r * std::sin(2 * std::numbers::pi / 5);
  // The outline splits into ten triangles from the centre, each with sides R and r and an angle of
  // 36 degrees, so the area is 10 * R * r * sin 36 / 2.
  const double outline = 5 * R * r * std::sin(std::numbers::pi / 5);
  EXPECT_NEAR(CoveredArea(star, pfWinding), outline, outline * 0.005);
  EXPECT_NEAR(CoveredArea(star, pfAlternate), outline - pentagon, (outline - pentagon) * 0.005);
}

TEST(PolygonFillerTest, RingFillsDifferentlyUnderTheTwoRules) {
  const TArrayOfFloatPoint outer = Circle(200, 200, 120.3f, 200, true);
  const TArrayOfFloatPoint sameWay = Circle(200, 200, 60.7f, 150, true);
  const TArrayOfFloatPoint otherWay = Circle(200, 200, 60.7f, 150, false);
  const double disc = ShoelaceArea(outer);
  const double ring = disc - ShoelaceArea(sameWay);
  // In the inner circle the alternate rule counts two crossings and leaves a hole. The winding
  // rule sums to 2 for equal directions, which fills the disc, and to 0 for opposite ones, which
  // leaves the ring.
  EXPECT_NEAR(CoveredArea({outer, sameWay}, pfAlternate), ring, ring * 0.005);
  EXPECT_NEAR(CoveredArea({outer, sameWay}, pfWinding), disc, disc * 0.005);
  EXPECT_NEAR(CoveredArea({outer, otherWay}, pfWinding), ring, ring * 0.005);
}

TEST(PolygonFillerTest, CoverageIsExactForPixelAlignedAndHalfPixelEdges) {
  TBitmap32 bmp(6, 4);
  bmp.Clear(clWhite32);
  // The rectangle covers columns 1 and 2 fully and column 3 up to 3.5. Its lower edge at y = 3
  // ends on a pixel border, so row 3 stays white.
  PolygonFS(bmp, {{1, 1}, {3.5f, 1}, {3.5f, 3}, {1, 3}}, clBlack32);
  EXPECT_EQ(bmp.Pixel(0, 1), clWhite32);
  EXPECT_EQ(bmp.Pixel(1, 1), clBlack32);
  EXPECT_EQ(bmp.Pixel(2, 2), clBlack32);
  EXPECT_EQ(bmp.Pixel(3, 2), Color32(127, 127, 127));  // half covered
  EXPECT_EQ(bmp.Pixel(4, 2), clWhite32);
  EXPECT_EQ(bmp.Pixel(1, 3), clWhite32);
}

TEST(PolygonFillerTest, ClipsToTheClipRectWithoutLosingCoverage) {
  // A square reaching far outside the bitmap on every side.
  const TArrayOfArrayOfFloatPoint big{{{-1000, -50}, {1000, -50}, {1000, 1000}, {-1000, 1000}}};
  // The square covers the whole clip, so the area is that of the clip: 10 wide by 20 high.
  EXPECT_NEAR(CoveredArea(big, pfAlternate, {10, 10, 20, 30}), 200, 1e-3);
  TBitmap32 bmp(5, 5);
  // The right and bottom of the clip are exclusive, so columns and rows 1 to 3 are painted and (4,
  // 4) keeps its initial 0.
  bmp.SetClipRect({1, 1, 4, 4});
  PolyPolygonFS(bmp, big, clRed32);
  EXPECT_EQ(bmp.Pixel(0, 0), 0u);
  EXPECT_EQ(bmp.Pixel(2, 2), clRed32);
  EXPECT_EQ(bmp.Pixel(4, 4), 0u);
}

TEST(PolygonFillerTest, TranslucentColourBlendsByCoverage) {
  TBitmap32 bmp(2, 1);
  bmp.Clear(clWhite32);
  // Coverage is full here, so only the alpha counts: black at 128 of 255 takes white down to 255 -
  // 128 = 127.
  PolygonFS(bmp, {{0, 0}, {2, 0}, {2, 1}, {0, 1}}, Color32(0, 0, 0, 128));
  EXPECT_EQ(bmp.Pixel(0, 0), Color32(127, 127, 127));
}

TEST(PolygonFillerTest, ManyPointsAndDegenerateInput) {
  // A circle of 100,000 points: area within 0.5 %.
  const TArrayOfFloatPoint circle = Circle(200, 200, 180, 100000, false);
  EXPECT_NEAR(CoveredArea({circle}, pfWinding), ShoelaceArea(circle), ShoelaceArea(circle) * 0.005);
  // No points, one point and a line there and back enclose nothing, so the sum is exactly 0. The
  // next case expects the same of a contour with a coordinate that is not a number.
  EXPECT_EQ(CoveredArea({{}, {{5, 5}}, {{1, 1}, {9, 9}}}, pfWinding), 0);
  EXPECT_EQ(CoveredArea({{{NAN, 0}, {10, 10}, {0, 10}}}, pfWinding), 0);
}

TEST(PolygonFillerTest, AFlatEdgeEndingAtTheLeftOfTheAreaStaysInsideTheRow) {
  // From a clipart: rounding put this nearly flat edge just left of column 0.
  const TArrayOfArrayOfFloatPoint contour{{{0x1.5e0fccp+0f, 0x1.5ea476p+1f},
                                           {0x1.5e0fccp+0f, 0x1.183c2ep+1f},
                                           {0x1.5e0fccp+0f, 0x1.a50cbcp+0f},
                                           {0x1.c9476cp+4f, 0x1.a50cbcp+0f},
                                           {-0x1.bda06p+15f, 0x1.64e93p+8f},
                                           {0x1.c9476cp+4f, 0x1.5ea476p+1f},
                                           {0x1.5e0fccp+0f, 0x1.5ea476p+1f}}};
  // Before, the accumulator was written one cell before the row (the sanitizers report it).
  TBitmap32 bmp(64, 48);
  PolyPolygonFS(bmp, contour, clRed32);
  EXPECT_GT(CoveredArea(contour, pfAlternate, {0, 0, 64, 48}), 0);
}

TEST(PolygonFillerTest, ContoursInsideTheClipFillAsWhenTheClipCutsAnother) {
  // The second fill cuts a bar that pokes out of the clip, in rows of its own, so every segment
  // goes through the cutting; the first takes the path for contours wholly inside.
  const TArrayOfArrayOfFloatPoint shapes{Circle(40.3f, 30.7f, 17.9f, 61, true),
                                         Pentagram(90.6f, 31.2f, 20.3f)};
  TArrayOfArrayOfFloatPoint cut = shapes;
  // The bar starts at x = -50.5, outside the clip, and lies in rows 70 to 75, well below both
  // shapes, which end above row 52.
  cut.push_back({{-50.5f, 70.2f}, {60.3f, 70.2f}, {60.3f, 75.9f}, {-50.5f, 75.9f}});
  const TRect clip{0, 0, 200, 100};
  auto coverage = [&](const TArrayOfArrayOfFloatPoint& contours) {
    std::vector<int> cover(200 * 60, 0);
    RasterizePolyPolygon(contours, pfWinding, clip, [&](int x, int y, int count, const uint8_t* c) {
      // Drops the bar's rows, so the two results can be compared, and keeps the index inside the
      // 200 * 60 cells.
      if (y >= 60) return;
      for (int i = 0; i < count; ++i) cover[static_cast<size_t>(y * 200 + x + i)] = c[i];
    });
    return cover;
  };
  const std::vector<int> inside = coverage(shapes), cutting = coverage(cut);
  int covered = 0;
  for (size_t i = 0; i < inside.size(); ++i) {
    EXPECT_NEAR(inside[i], cutting[i], 1) << "pixel " << i % 200 << ", " << i / 200;
    covered += inside[i] > 0;
  }
  // Two empty results would match as well, so this asks for real coverage. The shapes have areas
  // of about 1005 and 463, and partly covered edge pixels count whole, which lifts the number
  // above 1500.
  EXPECT_GT(covered, 1500);
}

}  // namespace
}  // namespace platform
