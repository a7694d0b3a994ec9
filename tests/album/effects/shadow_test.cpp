// The album's drop shadow: texts, empty photo frames and the defaults.
#include <gtest/gtest.h>

#include "album/effects/box_blur.h"
#include "album/effects/effects_manager.h"
#include "album/effects/shadow.h"
#include "effect_frame_test_support.h"
#include "engine/pixels/bitmap_utils.h"

namespace album {
namespace {

// The engine's shadow stages with the offsets and blur given in pixels.
platform::TBitmap32 Reference(const platform::TBitmap32& text, int dx, int dy, int radius) {
  // One copy becomes the shadow, the other stays untouched to be laid over it at the end. The mask
  // is shifted and blurred before it is coloured.
  platform::TBitmap32 shadow(text), result(text);
  engine::AlphaToShadowMask(&shadow, 1);
  engine::ShiftBitmap32(shadow, dx, dy);
  BoxBlur(shadow, radius, 2);
  engine::ColorizeShadowMask(&shadow, 0xFF000000);
  engine::BlendBitmap32OverBackground(result, shadow, 255);
  return result;
}

// Compares whole 32-bit pixels, alpha included, over the size of the first picture; the second
// must be at least as large.
bool SamePixels(const platform::TBitmap32& a, const platform::TBitmap32& b) {
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

TEST(TextShadow, AtFourPixelsPerMillimetreShiftsByEightAndFourAndBlursWithRadiusSix) {
  TShadow shadow;  // DeltaX 2, DeltaY 1, Blur 1.5, Intensity 0.7, black
  // Full intensity, to match the 1 that Reference passes to its mask; the default of 0.7 would
  // give a weaker shadow.
  shadow.SetIntensity(1);
  platform::TBitmap32 bitmap(80, 70);
  bitmap.FillRectS({20, 20, 40, 40}, 0xFF204060);
  engine::TdtpPaintInfo info;
  info.Scale = 4;
  // The effect paints in place, so the plain text has to be copied first.
  const platform::TBitmap32 text(bitmap);
  shadow.PaintTextShadow(bitmap, info);
  // The settings are in millimetres: 2 x 4 = 8 and 1 x 4 = 4 pixels of shift, 1.5 x 4 = 6 of blur.
  // The two comparisons after this one are off by a single pixel, to show that the match is not
  // accidental.
  EXPECT_TRUE(SamePixels(bitmap, Reference(text, 8, 4, 6)));
  EXPECT_FALSE(SamePixels(bitmap, Reference(text, 8, 4, 5)));
  EXPECT_FALSE(SamePixels(bitmap, Reference(text, 8, 5, 6)));
  EXPECT_EQ(bitmap.Pixel(30, 30), text.Pixel(30, 30)) << "the text stays on top";
  // The text ends at column 40 and its shadow, moved by 8, at 48, so column 50 is reached by the
  // blur alone.
  EXPECT_NE(bitmap.Pixel(50, 42), 0u) << "the shadow shows beside it";
}

class FrameShadow : public albumtest::EffectFrameTest {};

TEST_F(FrameShadow, AnEmptyFrameHasNoneAndVanishesFromTransparentRenderings) {
  TBitmapShape& frame = Frame(albumtest::Filled(4, 4, 0xFF808080), 10, 10, 5, 5);
  // The frame takes ownership of the shadow and returns its index, which is used to fetch it back;
  // the cast holds because a TShadow was just added there.
  auto& shadow = *static_cast<TShadow*>(
      frame.GetEffects(TEffectsManager::AddEffectToShape(frame, std::make_unique<TShadow>())));
  EXPECT_TRUE(ShadowOperates(shadow));
  platform::TBitmap32 withPhoto = Render(frame, 30, 30);
  shadow.PaintEffect(withPhoto, Info());
  // The frame covers 5 to 15 in both directions, so (16, 16) can be painted by the shadow but not
  // by the photo.
  EXPECT_NE(withPhoto.Pixel(16, 16), 0u) << "the photo casts a shadow";

  frame.ClearContent();
  EXPECT_FALSE(ShadowOperates(shadow));
  platform::TBitmap32 screen(30, 30);
  shadow.PaintEffect(screen, Info());
  EXPECT_EQ(screen.Pixel(16, 16), 0u);
  platform::TBitmap32 output(30, 30);
  shadow.PaintEffect(output, Info(engine::dtTransparent));
  // The corner lies outside the frame, yet it turns from 0 into transparent white: the whole
  // rendering is cleared, not just the frame's area.
  EXPECT_EQ(output.Pixel(0, 0), 0x00FFFFFFu);
  shadow.SetEnabled(false);
  EXPECT_FALSE(ShadowOperates(shadow));
}

}  // namespace
}  // namespace album
