/*
 * Checks what the property panels read out of memo, text and bubble shapes. The tests set a shape
 * up through Edit, turn it into a value struct with MemoValuesOf, TextValuesOf or BubbleValuesOf,
 * and compare the fields, including those that are rounded, filtered or worked out from the
 * document's settings.
 */
#include "editor/properties/text_panel_values.h"

#include <gtest/gtest.h>

#include "album/shapes/bubble_shape.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"
#include "text_edit_fixture.h"

namespace editor {
namespace {

class TextPanelValuesTest : public TextEditTest {
 protected:
  TextPanelValuesTest() : TextEditTest({"SC", "P"}) {}
};

TEST_F(TextPanelValuesTest, ASpineTextFollowsTheAlbumsFreeTypo) {
  struct TCase {
    int Page;
    float Angle;
    bool FreeTypo;
    bool Enabled;
  };
  // Only the 90-degree memo on page 0 depends on the document's FreeTypo; with it off, either
  // angle 0 or page 1 is enough to enable the font.
  const TCase cases[] = {
      {0, 90, false, false}, {0, 90, true, true}, {0, 0, false, true}, {1, 90, false, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Page << " " << c.Angle << " " << c.FreeTypo);
    album::TMemoShape& memo = Edit<album::TMemoShape>(c.Page);
    memo.SetDocAngle(c.Angle);
    Document().SetFreeTypo(c.FreeTypo);
    EXPECT_EQ(MemoValuesOf(memo).FontEnabled, c.Enabled);
  }
}

TEST_F(TextPanelValuesTest, WhatThePanelsShow) {
  album::TMemoShape& memo = Edit<album::TMemoShape>(1);
  memo.SetText("uno\ndos");
  memo.SetFontStyle(engine::fsBold | engine::fsUnderline | engine::fsStrikeOut);
  memo.SetFontSizePt(13.6f);
  memo.SetAlignment(2);
  memo.SetShadowEnabled(true);
  const TMemoValues m = MemoValuesOf(memo);
  EXPECT_EQ(m.Text, "uno\ndos");
  // Strikeout is set on the memo but must not reach the panel's style.
  EXPECT_EQ(m.Font.Style, engine::fsBold | engine::fsUnderline);
  // The panel holds whole sizes: 13.6 is rounded to 14, not cut to 13.
  EXPECT_EQ(m.Font.Size, 14);
  EXPECT_TRUE(m.Font.Shadow);
  EXPECT_EQ(m.Alignment, 2);

  album::TTextShape& text = Edit<album::TTextShape>(1);
  text.SetTextMode(album::TTextShape::tmWavy);
  text.Wavex().SetAmplitude(4);
  const TTextValues t = TextValuesOf(text);
  EXPECT_EQ(t.Mode, 2);
  EXPECT_EQ(t.WaveX, 4);
  EXPECT_EQ(t.CurveAngle, 30);

  album::TBubbleShape& bubble = Edit<album::TBubbleShape>(1);
  bubble.SetText("hola");
  bubble.SetFillColor(0x00FFFF);
  const TBubbleValues b = BubbleValuesOf(bubble);
  EXPECT_EQ(b.Text, "hola");
  EXPECT_EQ(b.Back, 0x00FFFFu);
  EXPECT_EQ(b.Font.Name, bubble.GetFontName());
}

}  // namespace
}  // namespace editor
