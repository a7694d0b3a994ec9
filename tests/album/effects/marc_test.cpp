// The coloured margin of a photo frame.
#include <gtest/gtest.h>

#include "album/effects/marc.h"
#include "effect_frame_test_support.h"

namespace album {
namespace {

using platform::Color32;
using platform::TColor32;

class Margin : public albumtest::EffectFrameTest {
 protected:
  // Ten pixels per millimetre, so a 30 x 20 mm frame covers 300 x 200 pixels.
  Margin() { scale_ = 10; }

  // A 30 x 20 mm frame at (1, 1) mm in a 320 x 220 rendering.
  platform::TBitmap32 Painted(int width) {
    TBitmapShape& frame = Frame(albumtest::Filled(60, 40, kPhoto), 30, 20, 1, 1);
    platform::TBitmap32 target = Render(frame, 320, 220);
    TMarc margin;
    margin.SetShape(&frame);
    // A new margin starts with active 0 and would paint nothing.
    margin.SetActive(1);
    margin.SetWidth(width);
    margin.SetColor(0x00FF8000);  // TColor: blue 255, green 128
    margin.PaintEffect(target, Info());
    margin.SetShape(nullptr);
    return target;
  }

  static constexpr TColor32 kPhoto = 0xFF336699;
  // The colour 0x00FF8000 holds blue in its high byte, while a bitmap pixel holds red there; the
  // bytes swap and the alpha becomes opaque.
  static constexpr TColor32 kMargin = 0xFF0080FF;
};

TEST_F(Margin, FiveMillimetresAtTenPixelsLeaveA200By100Photo) {
  // 5 mm make 50 pixels on each side: 300 - 100 = 200 and 200 - 100 = 100. The points sit in pairs
  // on the borders, such as 59 and 60 or 259 and 260, so an error of one pixel shows.
  const platform::TBitmap32 target = Painted(5);
  struct TCase {
    int X, Y;
    TColor32 Expected;
  };
  // The frame occupies (10, 10) .. (310, 210); the photo area (60, 60) .. (260, 160).
  const TCase cases[] = {
      {10, 10, kMargin},   {59, 100, kMargin},  {60, 60, kPhoto},    {259, 159, kPhoto},
      {260, 100, kMargin}, {150, 160, kMargin}, {309, 209, kMargin}, {5, 5, 0}};
  for (const TCase& c : cases) EXPECT_EQ(target.Pixel(c.X, c.Y), c.Expected) << c.X << "," << c.Y;
}

TEST_F(Margin, WiderThanHalfTheFrameFillsItWithTheColour) {
  // Two margins of 10 mm use up the whole height of 20 mm, so even the centre (160, 110) has the
  // margin's colour.
  const platform::TBitmap32 target = Painted(10);
  EXPECT_EQ(target.Pixel(160, 110), kMargin);
  EXPECT_EQ(target.Pixel(10, 10), kMargin);
}

TEST_F(Margin, AFrameReachingPastTheRenderingIsClippedToIt) {
  // At (25, 15) mm the frame spans (250, 150) to (550, 350), far past the 320 x 220 rendering; its
  // visible corner still has a margin 10 pixels wide.
  TBitmapShape& frame = Frame(albumtest::Filled(60, 40, kPhoto), 30, 20, 25, 15);
  platform::TBitmap32 target = Render(frame, 320, 220);
  TMarc margin;
  margin.SetShape(&frame);
  margin.SetActive(1);
  margin.SetWidth(1);
  margin.SetColor(0x00FF8000);
  EXPECT_NO_THROW(margin.PaintEffect(target, Info()));
  EXPECT_EQ(target.Pixel(255, 155), kMargin);
  EXPECT_EQ(target.Pixel(300, 200), kPhoto);
  EXPECT_EQ(target.Pixel(240, 140), 0u);
  margin.SetShape(nullptr);
}

TEST_F(Margin, InactiveOrWithoutAPhotoPaintsNothing) {
  TBitmapShape& frame = Frame(albumtest::Filled(6, 4, kPhoto), 30, 20);
  platform::TBitmap32 target = Render(frame, 300, 200);
  TMarc margin;
  margin.SetShape(&frame);
  margin.PaintEffect(target, Info());
  EXPECT_EQ(target.Pixel(0, 0), kPhoto) << "active 0";
  margin.SetActive(1);
  // The target still holds the photo drawn earlier, so a margin painted for the emptied frame
  // would be visible in it.
  frame.ClearContent();
  margin.PaintEffect(target, Info());
  EXPECT_EQ(target.Pixel(0, 0), kPhoto) << "an empty frame";
  margin.SetShape(nullptr);
}

}  // namespace
}  // namespace album
