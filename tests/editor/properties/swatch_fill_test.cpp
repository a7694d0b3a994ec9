/*
 * Tests the fill that a swatch offers and the small picture that previews it. Setters change the
 * choice between plain, two colours and preset, while the offer and the swatch are read back from
 * the same object. Colours go in with red in the low byte and come out of a gradient offer as
 * opaque ARGB values.
 */
#include "editor/properties/swatch_fill.h"

#include <gtest/gtest.h>

#include "album/album_init.h"

namespace editor {
namespace {

using C = TSwatchFill::TChoice;

class SwatchFillTest : public testing::Test {
 protected:
  SwatchFillTest() { album::InitAlbum(); }
  TSwatchFill fill;
};

TEST_F(SwatchFillTest, FreshFrameOffersPlainBlack) {
  const TBackgroundFill offer = fill.Offer();
  EXPECT_TRUE(offer.Plain);
  EXPECT_EQ(offer.Color, 0u);
  EXPECT_EQ(fill.EndColor(), 0xC0C0C0u);
  const auto swatch = fill.Swatch();
  ASSERT_NE(swatch, nullptr);
  EXPECT_EQ(swatch->Width(), 50);
  EXPECT_EQ(swatch->Pixel(25, 25), platform::clBlack32);
}

TEST_F(SwatchFillTest, EndColourSwitchesToTwoColours) {
  fill.SetEndColor(0x0000FF);
  EXPECT_EQ(fill.Choice(), C::TwoColors);
  const TBackgroundFill offer = fill.Offer();
  EXPECT_FALSE(offer.Plain);
  EXPECT_TRUE(offer.TwoColors);
  EXPECT_EQ(offer.Color1, 0xFF000000u);
  // The end colour was given as 0x0000FF, which is red; swapping red and blue and adding full
  // alpha makes 0xFFFF0000.
  EXPECT_EQ(offer.Color2, 0xFFFF0000u);
  const auto swatch = fill.Swatch();
  ASSERT_NE(swatch, nullptr);
  EXPECT_NE(swatch->Pixel(3, 25), swatch->Pixel(46, 25)) << "black to red";
  EXPECT_GT(platform::RedComponent(swatch->Pixel(46, 25)),
            platform::RedComponent(swatch->Pixel(3, 25)));
}

TEST_F(SwatchFillTest, ListChangesOnAPlainFillChooseThePreset) {
  // A direction has no meaning for a plain fill, so setting one moves the choice to the preset.
  fill.SetDirection(3);
  EXPECT_EQ(fill.Choice(), C::Preset);
  EXPECT_FALSE(fill.Offer().TwoColors);
  EXPECT_EQ(fill.Offer().Direction, 3);
  fill.ChooseTwoColors();
  fill.SetFillMethod(2);
  EXPECT_EQ(fill.Choice(), C::TwoColors) << "a gradient stays as it is";
  fill.SetPreset(4);
  EXPECT_EQ(fill.Choice(), C::Preset);
  EXPECT_EQ(fill.Offer().Preset, 4);
}

TEST_F(SwatchFillTest, PlainColourFromTheDialog) {
  fill.ChoosePreset();
  fill.SetPlainColor(0xFF00FF00);
  EXPECT_EQ(fill.Choice(), C::Plain);
  EXPECT_EQ(fill.Offer().Color, 0x00FF00u) << "alpha dropped";
  EXPECT_EQ(fill.Swatch()->Pixel(10, 10), 0xFF00FF00u);
}

}  // namespace
}  // namespace editor
