/*
 * Checks a polygon that keeps the points of its contours in one flat array, in fixed-point
 * coordinates. The first tests build contours in different ways and read them back through spans,
 * by contour or as the whole array. The last two draw: one compares the flat polygon pixel by
 * pixel with the float filler, the other looks at the two fill modes on known squares.
 */
#include "platform/polygon32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using platform::TFixedPoint;
using platform::TPolygon32;

constexpr int32_t U = platform::FixedOne;

// Starts its own contour, so squares added in a row do not run together. The four corners go left
// to right along the top first, so squares made here share one direction, which the winding rule
// depends on.
void AddSquare(TPolygon32& polygon, int32_t left, int32_t top, int32_t size) {
  polygon.NewLine();
  polygon.Add({left, top});
  polygon.Add({left + size, top});
  polygon.Add({left + size, top + size});
  polygon.Add({left, top + size});
}

TEST(Polygon32Test, AddStartsAContourWhenThereIsNone) {
  TPolygon32 polygon;
  // No contour is open yet, so this point opens contour 0; NewLine then opens contour 1 for the
  // next point.
  polygon.Add({U, U});
  polygon.NewLine();
  polygon.Add({2 * U, 2 * U});
  ASSERT_EQ(polygon.ContourCount(), 2u);
  ASSERT_EQ(polygon.Contour(1).size(), 1u);
  EXPECT_EQ(polygon.Contour(1)[0], (TFixedPoint{2 * U, 2 * U}));
  EXPECT_EQ(polygon.Points().size(), 2u);
}

TEST(Polygon32Test, ContoursKeepTheirPointsApartInTheOneArray) {
  TPolygon32 polygon;
  polygon.NewLine();  // an empty contour stays one
  AddSquare(polygon, 0, 0, U);
  const std::vector<TFixedPoint> triangle{{1, 2}, {3, 4}, {5, 6}};
  polygon.AddContour(triangle);
  const platform::TArrayOfArrayOfFixedPoint contours = polygon.Contours();
  ASSERT_EQ(contours.size(), 3u);
  EXPECT_TRUE(contours[0].empty());
  EXPECT_EQ(contours[1].size(), 4u);
  EXPECT_EQ(contours[2], triangle);
  TPolygon32 copy;
  copy.Assign(contours);
  EXPECT_EQ(copy, polygon);
  // Contour gives a writable view into the copy's own array, so changing {3, 4} here leaves the
  // source polygon as it was and makes the two unequal.
  copy.Contour(2)[1] = {0, 0};
  EXPECT_NE(copy, polygon);
}

TEST(Polygon32Test, ContoursLikeAnotherPolygonsAndALastContourResized) {
  TPolygon32 source;
  AddSquare(source, 0, 0, U);
  source.AddContour(std::vector<TFixedPoint>{{7, 7}, {8, 8}});
  TPolygon32 polygon;
  polygon.AddContour(std::vector<TFixedPoint>{{9, 9}});
  // Only the layout is taken over: contours of 4 and 2 points are appended, and the returned span
  // of 6 points is filled by the copy below.
  const std::span<TFixedPoint> added = polygon.AddContoursLike(source);
  ASSERT_EQ(added.size(), 6u);
  std::ranges::copy(source.Points(), added.begin());
  ASSERT_EQ(polygon.ContourCount(), 3u);
  EXPECT_TRUE(std::ranges::equal(polygon.Contour(1), source.Contour(0)));
  EXPECT_TRUE(std::ranges::equal(polygon.Contour(2), source.Contour(1)));
  // The last contour grows from 2 to 3 points, so the array goes from 1 + 4 + 2 = 7 points to 8.
  // The view is taken from the call's result, after the resize.
  polygon.ResizeLastContour(3)[2] = {1, 1};
  EXPECT_EQ(polygon.Contour(2)[0], (TFixedPoint{7, 7})) << "the first points kept";
  EXPECT_EQ(polygon.Contour(2)[2], (TFixedPoint{1, 1}));
  EXPECT_EQ(polygon.Points().size(), 8u);
}

TEST(Polygon32Test, PointsAddedAfterClearReuseTheClearedMemory) {
  TPolygon32 polygon;
  // Marks point 39 of the flat array. After Clear the contours of 3 and 40 points take indices 0
  // to 2 and 3 to 42, so point 36 of the second is 3 + 36 = 39, the marked one.
  polygon.AddContour(40)[39] = {U, 2 * U};
  polygon.AddContour(3);
  const TFixedPoint* first = polygon.Points().data();
  polygon.Clear();
  EXPECT_TRUE(polygon.Points().empty());
  EXPECT_EQ(polygon.ContourCount(), 0u);
  const std::span<TFixedPoint> reused = polygon.AddContour(3);
  polygon.AddContour(40);
  EXPECT_EQ(reused.data(), first) << "no new allocation";
  EXPECT_EQ(polygon.Contour(1)[36], (TFixedPoint{U, 2 * U})) << "the kept points are not rewritten";
}

// Random polygons of many contours, some empty, some degenerate, some far outside the bitmap:
// the flat polygon fills exactly as its contours given one by one to the filler.
TEST(Polygon32Test, FillsAsTheContoursOneByOne) {
  // The fixed seed gives the same polygons on each run of one build, so a reported run number can
  // be looked up again.
  std::mt19937 random(37);
  // Coordinates span -8 to 40 pixels around a bitmap of 32, and contours have 0 to 9 points, so
  // some have too few to enclose an area.
  std::uniform_int_distribution<int32_t> coordinate(-8 * U, 40 * U), count(0, 9), contours(1, 6);
  for (int run = 0; run < 40; ++run) {
    platform::TArrayOfArrayOfFixedPoint separate(static_cast<size_t>(contours(random)));
    for (platform::TArrayOfFixedPoint& contour : separate) {
      contour.resize(static_cast<size_t>(count(random)));
      for (TFixedPoint& p : contour) p = {coordinate(random), coordinate(random)};
    }
    TPolygon32 flat;
    flat.Assign(separate);
    platform::TArrayOfArrayOfFloatPoint floats;
    for (const platform::TArrayOfFixedPoint& contour : separate) {
      platform::TArrayOfFloatPoint& out = floats.emplace_back();
      // The float filler takes pixels, so the fixed-point values are divided by U: 2 * U becomes
      // 2.
      for (const TFixedPoint& p : contour)
        out.push_back({static_cast<float>(p.X) / U, static_cast<float>(p.Y) / U});
    }
    for (const platform::TPolyFillMode mode : {platform::pfAlternate, platform::pfWinding}) {
      platform::TBitmap32 expected(32, 32), actual(32, 32);
      expected.Clear(platform::clBlack32);
      actual.Clear(platform::clBlack32);
      platform::PolyPolygonFS(expected, floats, platform::clWhite32, mode);
      flat.SetFillMode(mode);
      flat.Draw(actual, platform::clWhite32);
      ASSERT_TRUE(std::equal(expected.Bits(), expected.Bits() + 32 * 32, actual.Bits()))
          << "run " << run << " mode " << mode;
    }
  }
}

// Two nested squares wound the same way: the inner one is a hole under the alternate rule only.
TEST(Polygon32Test, DrawsFixedPointContoursByTheFillMode) {
  TPolygon32 polygon;
  AddSquare(polygon, 0, 0, 6 * U);
  // The squares span 0 to 6 and 2 to 4, so pixel (3, 3) lies in both. Two crossings are even and
  // leave it black under the alternate rule, while a winding of 2 is not zero and fills it.
  AddSquare(polygon, 2 * U, 2 * U, 2 * U);
  for (const auto& [mode, centre] : {std::pair{platform::pfAlternate, platform::clBlack32},
                                     std::pair{platform::pfWinding, platform::clWhite32}}) {
    platform::TBitmap32 bitmap(6, 6);
    bitmap.Clear(platform::clBlack32);
    polygon.SetFillMode(mode);
    polygon.Draw(bitmap, platform::clWhite32);
    EXPECT_EQ(bitmap.Pixel(0, 0), platform::clWhite32);
    EXPECT_EQ(bitmap.Pixel(3, 3), centre);
  }
}

}  // namespace
