#include "platform/polygon32.h"

#include <gtest/gtest.h>

namespace {

using platform::TFixedPoint;
using platform::TPolygon32;

constexpr int32_t U = platform::FixedOne;

void AddSquare(TPolygon32& polygon, int32_t left, int32_t top, int32_t size) {
  polygon.NewLine();
  polygon.Add({left, top});
  polygon.Add({left + size, top});
  polygon.Add({left + size, top + size});
  polygon.Add({left, top + size});
}

TEST(Polygon32Test, AddStartsAContourWhenThereIsNone) {
  TPolygon32 polygon;
  polygon.Add({U, U});
  polygon.NewLine();
  polygon.Add({2 * U, 2 * U});
  ASSERT_EQ(polygon.Points().size(), 2u);
  EXPECT_EQ(polygon.Points()[1][0], (TFixedPoint{2 * U, 2 * U}));
}

TEST(Polygon32Test, ContoursAddedAfterClearReuseTheClearedMemory) {
  TPolygon32 polygon;
  polygon.AddContour(40)[39] = {U, 2 * U};
  polygon.AddContour(3);
  const TFixedPoint* first = polygon.Points()[0].data();
  polygon.Clear();
  EXPECT_TRUE(polygon.Points().empty());
  platform::TArrayOfFixedPoint& reused = polygon.AddContour(3);
  platform::TArrayOfFixedPoint& other = polygon.AddContour(40);
  ASSERT_EQ(polygon.Points().size(), 2u);
  EXPECT_EQ(reused.size(), 3u);
  EXPECT_EQ(other.size(), 40u);
  EXPECT_TRUE(reused.data() == first || other.data() == first) << "no new allocation";
  EXPECT_EQ(polygon.AddContour(2).size(), 2u) << "a fresh one when none is left";
}

// Two nested squares wound the same way: the inner one is a hole under the alternate rule only.
TEST(Polygon32Test, DrawsFixedPointContoursByTheFillMode) {
  TPolygon32 polygon;
  AddSquare(polygon, 0, 0, 6 * U);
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
