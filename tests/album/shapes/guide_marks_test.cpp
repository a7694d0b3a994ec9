// The guide marks' checkerboard: squares anchored at the rectangle, combined in the target's
// mode onto opaque and translucent pixels, clipped to the target.
#include "album/shapes/guide_marks.h"

#include <gtest/gtest.h>

#include <random>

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

// Every vector unit combines each pixel as one pixel combined alone would: over targets of any
// colour and alpha, pixel by pixel, rows of every length around the unit's width, starting at
// every phase of the squares.
TEST(GuideMarks, EveryUnitCombinesEachPixelAsAlone) {
  std::mt19937 random(11);
  const auto anyPixel = [&] {
    const uint32_t alphas[] = {0xFF, 0xFF, 0xFF, 0x00, 0x40, 0xFE};
    return (alphas[random() % 6] << 24) | (random() & 0x00FFFFFFu);
  };
  const platform::TRect rects[] = {
      {-3, -5, 61, 40}, {0, 0, 64, 20}, {5, 2, 20, 9}, {7, 1, 8, 3}, {-11, 0, 47, 33}};
  for (platform::TCombineMode mode : {platform::cmBlend, platform::cmMerge})
    for (bool opaque : {true, false})
      for (platform::TVectorUnit unit :
           {platform::TVectorUnit::Baseline, platform::TVectorUnit::Avx2}) {
        if (!platform::CpuHas(unit)) continue;
        for (const platform::TRect& r : rects) {
          platform::TBitmap32 target(50, 30);
          for (int i = 0; i < 50 * 30; ++i)
            target.Bits()[i] = opaque ? 0xFF000000u | anyPixel() : anyPixel();
          const platform::TBitmap32 before = target;
          target.SetCombineMode(mode);
          TGuideMarks::PaintPattern(target, r, unit);
          for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 50; ++x) {
              const bool inside = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
              const bool lightRow = ((y - r.Top) & 8) != 0, lightColumn = ((x - r.Left) & 8) == 0;
              const platform::TColor32 color =
                  lightRow == lightColumn ? TGuideMarks::kPatternLight : TGuideMarks::kPatternDark;
              const platform::TColor32 under = before.Pixel(x, y);
              ASSERT_EQ(target.Pixel(x, y),
                        inside ? platform::CombinePixel(mode, color, under, 255) : under)
                  << "mode " << mode << ", unit " << static_cast<int>(unit) << ", rect from "
                  << r.Left << "," << r.Top << " at " << x << "," << y;
            }
        }
      }
}

}  // namespace
}  // namespace album
