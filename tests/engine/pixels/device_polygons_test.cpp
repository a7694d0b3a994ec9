/*
 * Draws contours with points up to 40000 pixels away, and a stroke 200000 pixels wide, into a 100
 * by 30 bitmap and looks at single pixels. Each case calls Build with the bitmap's clip rectangle
 * and then one of three draw calls. One sampled pixel must be painted and, except with the wide
 * pen, others must stay clear, so a shape that comes back from the wrong side shows up.
 */
#include "engine/pixels/device_polygons.h"

#include <gtest/gtest.h>

#include "platform/color32.h"

namespace {

using engine::TDevicePolygons;
using platform::TBitmap32;
using platform::TPoint;

enum class TDraw { Fill, Outline, Edges };

// Whether anything was drawn at the pixel.
bool Painted(const TBitmap32& bitmap, TPoint p) {
  return platform::AlphaComponent(bitmap.Pixel(p.X, p.Y)) != 0;
}

TEST(DevicePolygons, PointsFarOutsideTheBitmapDoNotWrapAround) {
  // Identity matrix: millimetres are pixels of a 100 x 30 bitmap. Far points lie beyond the
  // 32768 pixels of 16.16: wrapped, they would come back from the opposite side.
  struct Case {
    const char* name;
    platform::TArrayOfArrayOfFloatPoint points;
    bool closed;
    float outlineWidth;
    TDraw draw;
    TPoint painted;
    TPoint clear;
  };
  // The long sides barely converge near the bitmap: at x = 60 the upper one has moved from y = 10
  // to about 10.006, so (60, 15) is well inside and (5, 15), left of the base, is outside.
  const platform::TArrayOfArrayOfFloatPoint farRight{{{10, 10}, {10, 20}, {40000, 15}}};
  const platform::TArrayOfArrayOfFloatPoint farLeft{{{90, 10}, {90, 20}, {-40000, 15}}};
  const platform::TArrayOfArrayOfFloatPoint farDown{{{10, 5}, {90, 5}, {50, 40000}}};
  const platform::TArrayOfArrayOfFloatPoint lineRight{{{10, 15.5f}, {40000, 15.5f}}};
  const platform::TArrayOfArrayOfFloatPoint square{{{40, 10}, {60, 10}, {60, 20}, {40, 20}}};
  // clang-format off
  const Case cases[] = {
      {"a corner far right", farRight, true, 0, TDraw::Fill, {60, 15}, {5, 15}},
      {"a corner far left", farLeft, true, 0, TDraw::Fill, {40, 15}, {95, 15}},
      {"a corner far down", farDown, true, 0, TDraw::Fill, {50, 25}, {50, 2}},
      {"an open contour's fill", farRight, false, 0, TDraw::Fill, {60, 15}, {5, 15}},
      {"a closed outline", farRight, true, 2, TDraw::Outline, {60, 10}, {5, 15}},
      {"closed edges", farRight, true, 0, TDraw::Edges, {60, 10}, {5, 15}},
      {"an open stroke", lineRight, false, 4, TDraw::Outline, {60, 15}, {5, 15}},
      {"open edges", lineRight, false, 0, TDraw::Edges, {60, 15}, {5, 15}},
      // A band 200000 pixels wide covers the whole bitmap.
      {"a pen wider than 16.16", square, true, 2e5f, TDraw::Outline, {2, 2}, {-1, -1}},
  };
  // clang-format on
  for (const Case& c : cases) {
    TDevicePolygons polygons;
    TBitmap32 bitmap(100, 30);
    bitmap.Clear(0);
    polygons.Build(c.points, {}, c.closed, c.outlineWidth, bitmap.ClipRect());
    switch (c.draw) {
      case TDraw::Fill:
        polygons.DrawFill(bitmap, platform::clRed32);
        break;
      case TDraw::Outline:
        polygons.DrawOutline(bitmap, platform::clRed32);
        break;
      case TDraw::Edges:
        polygons.DrawEdges(bitmap, platform::clRed32);
        break;
    }
    EXPECT_TRUE(Painted(bitmap, c.painted)) << c.name;
    // A negative clear x marks the case that has no empty pixel to test.
    if (c.clear.X >= 0) {
      EXPECT_FALSE(Painted(bitmap, c.clear)) << c.name;
    }
    // The bottom right corner lies outside each shape except the 200000-wide band, so the width
    // test picks the one case that must paint it.
    EXPECT_TRUE(Painted(bitmap, {99, 29}) == (c.outlineWidth > 1000)) << c.name;
  }
}

}  // namespace
