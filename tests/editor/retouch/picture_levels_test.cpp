/*
 * Checks the set of halved copies kept for drawing a picture at small sizes. Build makes the
 * copies from a picture, For picks one by the size of the view, and Update carries a changed
 * rectangle of the picture into them. The picture has to be changed before Update is called.
 */
#include "editor/retouch/picture_levels.h"

#include <gtest/gtest.h>

#include <vector>

namespace editor {
namespace {

// The three channels vary differently with x and y, so a shifted or stale pixel in a level is
// likely to show.
platform::TBitmap32 Ramp(int width, int height) {
  platform::TBitmap32 picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.SetPixel(x, y, platform::Color32(uint8_t(x * 7), uint8_t(y * 5), uint8_t(x ^ y)));
  return picture;
}

TEST(PictureLevels, TheSmallestLevelStillCoveringTheViewIsTaken) {
  const platform::TBitmap32 picture = Ramp(400, 300);
  TPictureLevels levels;
  levels.Build(picture);
  struct Case {
    int width, height, levelWidth;
  };
  // Both sides must be covered: 99 x 76 fits the width of the 100 x 75 level but not its height,
  // so the 200 x 150 one is taken. The halving ends at 25 wide here, even for a 1 x 1 view.
  for (const Case& c : std::vector<Case>{{500, 100, 400},
                                         {400, 300, 400},
                                         {199, 149, 200},
                                         {100, 20, 100},
                                         {99, 76, 200},
                                         {1, 1, 25}}) {
    EXPECT_EQ(levels.For(c.width, c.height).Width(), c.levelWidth) << c.width << "x" << c.height;
  }
  // The full size is the caller's own bitmap, not a copy, so it must outlive its use through the
  // levels.
  EXPECT_EQ(&levels.For(1000, 1000), &picture);
}

TEST(PictureLevels, AChangedPartReachesEveryLevel) {
  // Odd sides make the halving drop a remainder: the widths go 203, 101, 50, 25.
  platform::TBitmap32 picture = Ramp(203, 157);
  TPictureLevels levels;
  levels.Build(picture);
  const platform::TRect changed{37, 41, 90, 60};
  picture.FillRectS(changed, platform::Color32(250, 10, 10));
  levels.Update(changed);
  platform::TBitmap32 rebuilt(picture);
  TPictureLevels fresh;
  fresh.Build(rebuilt);
  for (int width : {101, 50, 25}) {
    const platform::TBitmap32& a = levels.For(width, 1);
    const platform::TBitmap32& b = fresh.For(width, 1);
    ASSERT_EQ(a.Width(), width);
    ASSERT_EQ(a.Height(), b.Height());
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x)
        ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << width << " " << x << "," << y;
  }
}

}  // namespace
}  // namespace editor
