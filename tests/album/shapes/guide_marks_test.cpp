// The guide marks' checkerboard: squares anchored at the rectangle, combined in the target's
// mode onto opaque and translucent pixels, clipped to the target.
#include "album/shapes/guide_marks.h"

#include <gtest/gtest.h>

#include "platform/blend.h"

namespace album {
namespace {

TEST(GuideMarks, TheCheckerboardCombinesEachSquareInTheTargetsMode) {
  struct Case {
    const char* name;
    platform::TCombineMode mode;
    platform::TColor32 under;
  };
  const Case cases[] = {
      {"blend over opaque", platform::cmBlend, 0xFF336699},
      {"merge onto opaque", platform::cmMerge, 0xFF336699},
      {"merge onto translucent", platform::cmMerge, 0x40336699},
      {"merge onto transparent", platform::cmMerge, 0x00000000},
  };
  // The rectangle starts outside the target: the squares stay anchored at its corner.
  const platform::TRect r{-3, -5, 1000, 40};
  for (const Case& c : cases) {
    platform::TBitmap32 target(1100, 30);
    target.Clear(c.under);
    target.SetCombineMode(c.mode);
    TGuideMarks::PaintPattern(target, r);
    const platform::TColor32 dark =
        platform::CombinePixel(c.mode, TGuideMarks::kPatternDark, c.under, 255);
    const platform::TColor32 light =
        platform::CombinePixel(c.mode, TGuideMarks::kPatternLight, c.under, 255);
    for (int y : {0, 2, 3, 10, 29})
      for (int x : {0, 4, 5, 12, 13, 600, 996}) {
        const bool lightRow = ((y - r.Top) & 8) != 0, lightColumn = ((x - r.Left) & 8) == 0;
        EXPECT_EQ(target.Pixel(x, y), lightRow == lightColumn ? light : dark)
            << c.name << " at " << x << "," << y;
      }
    EXPECT_EQ(target.Pixel(1000, 0), c.under) << c.name << ": right of the rectangle";
  }
}

}  // namespace
}  // namespace album
