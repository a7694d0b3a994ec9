// The picture routines of the masks, frames and margins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "album/effects/frame_image_helpers.h"
#include "effect_frame_test_support.h"

namespace album {
namespace {

using platform::Color32;
using platform::TColor32;

// Left half red, right half blue; top row of each half a shade lighter.
platform::TBitmap32 Halves(int width, int height) {
  platform::TBitmap32 picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.SetPixel(x, y, x < width / 2 ? Color32(255, 0, 0) : Color32(0, 0, 255));
  return picture;
}

TEST(FitCover, CoversTheTargetAndCutsTheExcessCentred) {
  struct TCase {
    int SourceWidth, SourceHeight, TargetWidth, TargetHeight;
  };
  // A covering scale takes the larger of the two side ratios: 300x200 into 200x100 needs max(0.67,
  // 0.5), which gives about 200x133 and 33 surplus rows. 3x2 into 300x7 is the extreme, growing to
  // 300x200 for a strip of 7 rows.
  const std::vector<TCase> cases = {{300, 200, 200, 100}, {200, 300, 100, 200}, {100, 100, 40, 60},
                                    {10, 40, 30, 30},     {50, 50, 50, 50},     {3, 2, 300, 7}};
  for (const TCase& c : cases) {
    const std::string name = std::to_string(c.SourceWidth) + "x" + std::to_string(c.SourceHeight) +
                             " into " + std::to_string(c.TargetWidth) + "x" +
                             std::to_string(c.TargetHeight);
    platform::TBitmap32 dest;
    // The target height comes before the width, here and in the zero-side call below.
    FitCover(Halves(c.SourceWidth, c.SourceHeight), 0, 0, dest, c.TargetHeight, c.TargetWidth,
             nullptr);
    EXPECT_EQ(dest.Width(), c.TargetWidth) << name;
    EXPECT_EQ(dest.Height(), c.TargetHeight) << name;
    // Exact red and blue in the outermost columns mean that both halves survive the cut and that
    // scaling blends nothing into the edges.
    EXPECT_EQ(dest.Pixel(0, c.TargetHeight / 2), Color32(255, 0, 0)) << name;
    EXPECT_EQ(dest.Pixel(c.TargetWidth - 1, c.TargetHeight / 2), Color32(0, 0, 255)) << name;
  }
  platform::TBitmap32 untouched(5, 5);
  // The height is 0 and the width 10, so one empty side is enough to leave the destination at its
  // old size.
  FitCover(Halves(4, 4), 0, 0, untouched, 0, 10, nullptr);
  EXPECT_EQ(untouched.Width(), 5) << "a target side 0 does nothing";
}

TEST(CropCentered, KeepsTheMiddle) {
  platform::TBitmap32 bitmap(6, 4);
  bitmap.SetPixel(2, 1, Color32(1, 2, 3));
  // The two numbers are the amounts to remove, not the size to keep: 6 - 4 = 2 and 4 - 2 = 2. Half
  // goes from each side, so pixel (2, 1) becomes (0, 0).
  CropCentered(bitmap, 4, 2);
  ASSERT_EQ(bitmap.Width(), 2);
  ASSERT_EQ(bitmap.Height(), 2);
  EXPECT_EQ(bitmap.Pixel(0, 0), Color32(1, 2, 3));
}

TEST(AlphaRoutines, TakeAlphaAndKeepColour) {
  platform::TBitmap32 mask(2, 1);
  // White at half alpha tells the two routines apart: CopyAlphaChannel must yield 0x80, while
  // IntensityToAlpha ignores the stored alpha and yields 0xFF from the brightness.
  mask.SetPixel(0, 0, 0x80FFFFFF);
  mask.SetPixel(1, 0, Color32(0, 0, 0));
  platform::TBitmap32 target = albumtest::Filled(3, 3, Color32(10, 20, 30));
  CopyAlphaChannel(mask, target);
  EXPECT_EQ(target.Width(), 2) << "the target takes the source's size";
  EXPECT_EQ(target.Pixel(0, 0) >> 24, 0x80u);
  IntensityToAlpha(mask, target);
  EXPECT_EQ(target.Pixel(0, 0), 0xFF000000u | (target.Pixel(0, 0) & 0xFFFFFF));
  EXPECT_EQ(target.Pixel(1, 0) >> 24, 0u);

  platform::TBitmap32 bitmap = albumtest::Filled(3, 3, Color32(10, 20, 30));
  // A 4x4 source at (2, 2) overlaps a 3x3 bitmap in a single pixel, so the rest must be clipped.
  // The result 0x100A141E is the new alpha 0x10 over the old colour 10, 20, 30.
  CopyAlphaAt(bitmap, 2, 2, albumtest::Filled(4, 4, 0x10000000));
  EXPECT_EQ(bitmap.Pixel(2, 2), 0x100A141Eu);
  EXPECT_EQ(bitmap.Pixel(1, 1), Color32(10, 20, 30)) << "only from the offset, clipped";
}

// A turn needs one side landscape and the other portrait; a square on either side has no
// orientation and gives false.
TEST(NeedsQuarterTurn, OnlyBetweenLandscapeAndPortrait) {
  EXPECT_TRUE(NeedsQuarterTurn(40, 20, 10, 30));
  EXPECT_TRUE(NeedsQuarterTurn(20, 40, 30, 10));
  EXPECT_FALSE(NeedsQuarterTurn(40, 20, 30, 10));
  EXPECT_FALSE(NeedsQuarterTurn(40, 20, 20, 20));
  EXPECT_FALSE(NeedsQuarterTurn(30, 30, 10, 40));
}

}  // namespace
}  // namespace album
