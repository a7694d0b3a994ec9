/*
 * Draws lines and polylines into small bitmaps and checks chosen pixels for coverage, clipping,
 * stipple and end points. A new bitmap is all zero, so a pixel of 0 is one the line did not touch.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/bitmap32.h"

namespace platform {
namespace {

TEST(Bitmap32LinesTest, AxisAlignedLinesAreCrisp) {
  TBitmap32 bmp(10, 10);
  bmp.LineFS(1, 2, 8, 2, clRed32);
  EXPECT_EQ(bmp.Pixel(1, 2), clRed32);
  EXPECT_EQ(bmp.Pixel(7, 2), clRed32);
  EXPECT_EQ(bmp.Pixel(8, 2), 0u);  // the end point is left out
  EXPECT_EQ(bmp.Pixel(4, 1), 0u);
  EXPECT_EQ(bmp.Pixel(4, 3), 0u);
  // Drawn upwards, with the last argument asking for the end point, so row 4 is painted too.
  bmp.LineFS(5, 9, 5, 4, clBlue32, true);
  EXPECT_EQ(bmp.Pixel(5, 4), clBlue32);
  EXPECT_EQ(bmp.Pixel(5, 9), clBlue32);
}

TEST(Bitmap32LinesTest, HalfPixelOffsetSplitsCoverage) {
  TBitmap32 bmp(6, 6);
  bmp.Clear(clWhite32);
  // y = 2.5 lies halfway between rows 2 and 3, so each gets half the black. The two reds must
  // still add up to 255, such as 127 + 128, so rounding loses nothing.
  bmp.LineFS(0, 2.5f, 6, 2.5f, clBlack32);
  EXPECT_NEAR(RedComponent(bmp.Pixel(3, 2)), 127, 1);
  EXPECT_NEAR(RedComponent(bmp.Pixel(3, 3)), 127, 1);
  EXPECT_EQ(RedComponent(bmp.Pixel(3, 2)) + RedComponent(bmp.Pixel(3, 3)), 255);
  EXPECT_EQ(bmp.Pixel(3, 1), clWhite32);
}

TEST(Bitmap32LinesTest, LinesStayInsideTheClipRect) {
  TBitmap32 bmp(8, 8);
  bmp.SetClipRect({2, 2, 6, 6});
  bmp.LineFS(-100, -100, 100, 100, clWhite32);
  EXPECT_EQ(bmp.Pixel(1, 1), 0u);
  EXPECT_EQ(bmp.Pixel(3, 3), clWhite32);
  EXPECT_EQ(bmp.Pixel(6, 6), 0u);
  // Nothing is checked after the NaN coordinate: the call only has to return.
  bmp.LineFS(NAN, 0, 5, 5, clWhite32);
}

TEST(Bitmap32LinesTest, StippleAlternatesAndCarriesOverSegments) {
  TBitmap32 bmp(16, 3);
  bmp.SetStipple({clWhite32, clWhite32, clBlack32, clBlack32});
  bmp.SetStippleStep(1);
  bmp.SetStippleCounter(0);
  // The counter runs on over the joint: x = 5 takes entry 5 % 4 = 1, white, where a restart would
  // take entry 0.
  bmp.PolylineFSP({{0, 1}, {5, 1}, {12, 1}}, false);
  const TColor32 expected[] = {clWhite32, clWhite32, clBlack32, clBlack32, clWhite32,
                               clWhite32, clBlack32, clBlack32, clWhite32, clWhite32,
                               clBlack32, clBlack32, clWhite32};
  for (int x = 0; x < 13; ++x) EXPECT_EQ(bmp.Pixel(x, 1), expected[x]) << x;
  // A half step blends neighbouring entries.
  bmp.SetStippleCounter(1.5f);
  // 1.5 lies between entry 1, white, and entry 2, black.
  EXPECT_EQ(bmp.GetStippleColor(), Color32(127, 127, 127));
}

TEST(Bitmap32LinesTest, ClosedPolylineAndSinglePoint) {
  TBitmap32 bmp(10, 10);
  bmp.PolylineFS({{1, 1}, {8, 1}, {8, 8}, {1, 8}}, clRed32, true);
  // (1, 5) lies on the closing side, from the last point back to the first.
  for (auto [x, y] : {std::pair{1, 1}, {8, 1}, {8, 8}, {1, 8}, {1, 5}, {5, 8}})
    EXPECT_EQ(bmp.Pixel(x, y), clRed32);
  EXPECT_EQ(bmp.Pixel(4, 4), 0u);
  TBitmap32 dot(3, 3);
  dot.PolylineFS({{1, 1}}, clGreen32, true);
  EXPECT_EQ(dot.Pixel(1, 1), clGreen32);
  EXPECT_EQ(dot.Pixel(0, 1), 0u);
}

}  // namespace
}  // namespace platform
