// The red-eye correction of pixels, rectangles and regions, and the effect on a frame.
#include <gtest/gtest.h>

#include <vector>

#include "album/effects/red_eye.h"
#include "album/effects/red_eye_correction.h"
#include "effect_frame_test_support.h"

namespace album {
namespace {

using platform::Color32;
using platform::TColor32;

TColor32 CorrectedPixel(TColor32 pixel) {
  // Two by two, because the last column and row of a picture are not corrected; a single pixel
  // would come back unchanged.
  platform::TBitmap32 bitmap = albumtest::Filled(2, 2, pixel);
  CorrectRedEye(bitmap, 0, 0, 1, 1);
  return bitmap.Pixel(0, 0);
}

TEST(CorrectRedEye, TakesTheRedOutOfRedPixelsOnly) {
  struct TCase {
    const char* Name;
    TColor32 Before, After;
  };
  // Redness is red / (green + blue). For 100, 80, 80 it is 100 / 160 = 0.625, too low to correct;
  // for 120, 80, 80 it is 0.75, just past the limit, so red drops merely from 120 to 111. At 200 /
  // 80 = 2.5 red goes to 0. The alpha of 77 survives the correction.
  const std::vector<TCase> cases = {
      {"strongly red", Color32(200, 40, 40, 77), Color32(0, 30, 20, 77)},
      {"redness 0.625 stays", Color32(100, 80, 80), Color32(100, 80, 80)},
      {"no green: q is the blue", Color32(200, 0, 1), Color32(0, 0, 0)},
      {"no green nor blue: s is 1", Color32(10, 0, 0), Color32(0, 0, 0)},
      {"fading near 0.7", Color32(120, 80, 80), Color32(111, 79, 77)},
  };
  for (const TCase& c : cases) EXPECT_EQ(CorrectedPixel(c.Before), c.After) << c.Name;
}

TEST(CorrectRedEye, ClipsAndLeavesTheLastColumnAndRow) {
  const TColor32 red = Color32(200, 40, 40), fixed = Color32(0, 30, 20);
  platform::TBitmap32 bitmap = albumtest::Filled(4, 3, red);
  CorrectRedEye(bitmap, -2, -5, 100, 100);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(bitmap.Pixel(x, y), x < 3 && y < 2 ? fixed : red) << x << "," << y;
  platform::TBitmap32 outside = albumtest::Filled(4, 3, red);
  // The last two arguments are a width and a height: the first region starts right of the 4
  // columns, the second ends at -9 + 5 = -4, left of them.
  CorrectRedEye(outside, 10, 0, 5, 5);
  CorrectRedEye(outside, -9, 0, 5, 5);
  EXPECT_EQ(outside.Pixel(0, 0), red);
}

TEST(ApplyRedEyeList, ScalesTheFractionsByThePicture) {
  const TColor32 red = Color32(200, 40, 40), fixed = Color32(0, 30, 20);
  platform::TBitmap32 bitmap = albumtest::Filled(10, 10, red);
  // 0.25 x 10 = 2.5 rounds to 2, 0.75 x 10 = 7.5 to 8.
  ApplyRedEyeList(bitmap, 10, {{0, 0, 0.25f, 0.75f, 0.1f, 0.1f}}, 10);
  // Halves round to the even number. The region is 0.1 x 10 = 1 pixel wide and high, so the
  // neighbours stay red.
  EXPECT_EQ(bitmap.Pixel(2, 8), fixed);
  EXPECT_EQ(bitmap.Pixel(3, 8), red);
  EXPECT_EQ(bitmap.Pixel(2, 7), red);
}

class RedEyeEffect : public albumtest::EffectFrameTest {};

TEST_F(RedEyeEffect, CorrectsTheSourcePictureBeforeItIsScaled) {
  TBitmapShape& frame = Frame(albumtest::Filled(40, 40, Color32(200, 40, 40)), 20, 20);
  platform::TBitmap32 target = Render(frame, 20, 20);
  TRedEye effect;
  effect.SetShape(&frame);
  effect.PaintEffect(target, Info());
  EXPECT_EQ(target.Pixel(3, 3), Color32(200, 40, 40)) << "no regions, nothing operates";
  // Half of the 40 x 40 source is 20 pixels, which the frame shows as 10, so (3, 3) lies inside
  // the region and (15, 15) outside.
  effect.Data().Regions() = {{0, 0, 0, 0, 0.5f, 0.5f}};
  effect.PaintEffect(target, Info());
  EXPECT_EQ(target.Pixel(3, 3), Color32(0, 30, 20));
  EXPECT_EQ(target.Pixel(15, 15), Color32(200, 40, 40));
  // The effect is a local that was attached by hand, so the link to the frame is ended by hand
  // too.
  effect.SetShape(nullptr);
}

}  // namespace
}  // namespace album
