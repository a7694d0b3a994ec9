/*
 * Tests the fill of a text, which is kept as a gradient or texture effect on the shape. Setting a
 * shape reads its effects into the fill object, and later setters write the choice back to that
 * shape. Each test therefore compares the object's own values with the effect found on the memo.
 * The choices exclude one another, so changing from gradient to texture has to remove the old
 * effect.
 */
#include "editor/properties/text_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "album/album_init.h"
#include "album/effects/gradient_effect.h"
#include "album/effects/texture_effect.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/clipart_shape.h"
#include "album/shapes/memo_shape.h"
#include "engine/text/dtp_polygon_memo.h"
#include "support/temp_dir.h"

namespace editor {
namespace {

using C = TTextFill::TChoice;

class TextFillTest : public testing::Test {
 protected:
  TextFillTest() { album::InitAlbum(); }
  album::TGradientEffect* Gradient() const { return memo.FindEffect<album::TGradientEffect>(); }
  album::TTextureEffect* Texture() const { return memo.FindEffect<album::TTextureEffect>(); }

  album::TMemoShape memo;
  // The position in this list is the texture's number: 0 is wood and 1 is sand.
  TTextFill fill{{"wood.jpg", "sand.jpg"}};
};

TEST_F(TextFillTest, StartsUnfilledWithSilverAndBlack) {
  EXPECT_EQ(fill.Choice(), C::None);
  EXPECT_EQ(fill.Color1(), 0xC0C0C0u);
  EXPECT_EQ(fill.Color2(), 0u);
  EXPECT_EQ(fill.Alpha1(), 255);
  EXPECT_EQ(fill.Texture(), -1);
}

TEST_F(TextFillTest, LoadingAPresetGradientChangesNothing) {
  auto gradient = std::make_unique<album::TGradientEffect>();
  gradient->Data().SetpaletteMethod(engine::pmPreset);
  // The colours in the effect are ARGB, so 0x80112233 is read as alpha 0x80 and, with red and blue
  // swapped, the colour 0x332211.
  gradient->Data().SetColor1(0x80112233);
  gradient->Data().SetColor2(0x40445566);
  gradient->Data().SetPreset(5);
  gradient->Data().SetDirection(8);
  gradient->Data().SetFillMethod(3);
  memo.AddEffect(std::move(gradient));
  // Counted before the shape is set, to prove that reading an existing fill neither adds nor
  // replaces an effect.
  const int effects = memo.GetEffectCount();
  fill.SetShape(&memo);
  EXPECT_EQ(fill.Choice(), C::Preset);
  EXPECT_EQ(fill.Color1(), 0x332211u);
  EXPECT_EQ(fill.Alpha1(), 0x80);
  EXPECT_EQ(fill.Color2(), 0x665544u);
  EXPECT_EQ(fill.Alpha2(), 0x40);
  EXPECT_EQ(fill.Preset(), 5);
  EXPECT_EQ(fill.Direction(), 8);
  EXPECT_EQ(fill.FillMethod(), 3);
  EXPECT_EQ(memo.GetEffectCount(), effects);
  EXPECT_EQ(Gradient()->Data().Color1(), 0x80112233u);
}

TEST_F(TextFillTest, AnOpacityOnAnUnfilledTextAddsTheTwoColourGradient) {
  fill.SetShape(&memo);
  // An opacity needs a gradient to live in, so the two colour one is created with the default
  // silver and black. The 300 is limited to 255.
  fill.SetAlpha2(300);
  EXPECT_EQ(fill.Choice(), C::TwoColors);
  ASSERT_NE(Gradient(), nullptr);
  EXPECT_EQ(Gradient()->Data().paletteMethod(), engine::pmTwoColors);
  EXPECT_EQ(Gradient()->Data().Color1(), 0xFFC0C0C0u);
  EXPECT_EQ(Gradient()->Data().Color2(), 0xFF000000u) << "clamped to 255";
  fill.SetAlpha1(16);
  EXPECT_EQ(Gradient()->Data().Color1(), 0x10C0C0C0u);
}

TEST_F(TextFillTest, AColourKeepsItsAlpha) {
  fill.SetShape(&memo);
  // The alpha is set before the colour: 0x20 must survive when red is written, giving 0x20FF0000.
  fill.SetAlpha1(0x20);
  fill.SetColor1(0x0000FF);
  EXPECT_EQ(Gradient()->Data().Color1(), 0x20FF0000u);
}

TEST_F(TextFillTest, TextureAndGradientNeverTogether) {
  fill.SetShape(&memo);
  fill.ChooseTwoColors();
  fill.SetTexture(0);
  EXPECT_EQ(fill.Choice(), C::Texture);
  EXPECT_EQ(Gradient(), nullptr);
  ASSERT_NE(Texture(), nullptr);
  EXPECT_EQ(Texture()->Data().filename(), "wood.jpg");
  fill.ChooseTwoColors();
  EXPECT_EQ(Texture(), nullptr);
  EXPECT_NE(Gradient(), nullptr);
}

TEST_F(TextFillTest, TextureChoiceTakesTheFirstTexture) {
  fill.SetShape(&memo);
  // No texture was chosen before, so the number moves from -1 to 0 and the first name is written
  // to the effect.
  fill.ChooseTexture();
  EXPECT_EQ(fill.Texture(), 0);
  EXPECT_EQ(Texture()->Data().filename(), "wood.jpg");
  fill.SetTexture(1);
  EXPECT_EQ(Texture()->Data().filename(), "sand.jpg");
  // A second object knows nothing of the first and has to find number 1 from the file name stored
  // on the memo.
  TTextFill reloaded({"wood.jpg", "sand.jpg"});
  reloaded.SetShape(&memo);
  EXPECT_EQ(reloaded.Choice(), C::Texture);
  EXPECT_EQ(reloaded.Texture(), 1);
}

TEST_F(TextFillTest, DisabledOnAnUnfilledTextChangesNothing) {
  fill.SetShape(&memo);
  const int effects = memo.GetEffectCount();
  // Nothing is there to remove, so the count of effects must stay the same; after a preset the
  // same call does remove the gradient.
  fill.ChooseNone();
  EXPECT_EQ(memo.GetEffectCount(), effects);
  fill.ChoosePreset();
  fill.ChooseNone();
  EXPECT_EQ(Gradient(), nullptr);
}

TEST_F(TextFillTest, DirectionOnAnUnfilledTextGivesTwoColours) {
  fill.SetShape(&memo);
  fill.SetDirection(4);
  EXPECT_EQ(fill.Choice(), C::TwoColors);
  EXPECT_EQ(Gradient()->Data().Direction(), 4);
  // Choosing a preset changes the palette method of the gradient, and setting the fill method
  // afterwards must not turn it back to two colours.
  fill.SetPreset(7);
  EXPECT_EQ(fill.Choice(), C::Preset);
  EXPECT_EQ(Gradient()->Data().paletteMethod(), engine::pmPreset);
  EXPECT_EQ(Gradient()->Data().Preset(), 7);
  fill.SetFillMethod(2);
  EXPECT_EQ(fill.Choice(), C::Preset) << "a gradient choice stays";
  EXPECT_EQ(Gradient()->Data().FillMethod(), 2);
}

TEST_F(TextFillTest, ABubbleFillsItsTextBlock) {
  album::TBubbleShape bubble;
  fill.SetShape(&bubble);
  fill.ChooseTwoColors();
  ASSERT_NE(bubble.GetTextMemo(), nullptr);
  // A bubble's effects go on its inner text block, so the target is that block and not the bubble.
  EXPECT_EQ(fill.Target(), bubble.GetTextMemo());
  EXPECT_NE(bubble.GetTextMemo()->FindEffect<album::TGradientEffect>(), nullptr);
}

TEST_F(TextFillTest, OtherShapesAreIgnored) {
  album::TClipartShape clipart;
  fill.SetShape(&memo);
  // An unsuitable shape leaves the earlier target in place, whereas a null pointer clears it.
  fill.SetShape(&clipart);
  EXPECT_EQ(fill.Target(), &memo);
  fill.SetShape(nullptr);
  EXPECT_EQ(fill.Target(), nullptr);
}

TEST_F(TextFillTest, TexturesAreTheFolderJpegFiles) {
  testsupport::TempDir dir;
  // The files hold no real picture, so the name alone decides. The extension is matched without
  // regard to case.
  for (const char* name : {"a.jpg", "b.JPG", "c.png"}) std::ofstream(dir.path() / name) << "x";
  auto names = TTextFill::ListTextures(dir.path());
  // The order in which a folder lists its files is not fixed, so the names are sorted before they
  // are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.jpg", "b.JPG"}));
  // A missing folder gives an empty list instead of an error.
  EXPECT_TRUE(TTextFill::ListTextures(dir.path() / "missing").empty());
  TTextFill none;
  EXPECT_FALSE(none.TexturesEnabled());
}

}  // namespace
}  // namespace editor
