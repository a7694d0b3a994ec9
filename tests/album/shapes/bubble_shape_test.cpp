/*
 * Exercises the speech bubble against the text memo it holds inside: creation with a text,
 * resizing, font styles, copying from another bubble and replacing the memo. The bubble's text and
 * font accessors work through that inner memo, so most checks compare what the bubble reports with
 * the memo's state or with a change made to it. A bubble that is resized here first goes onto a
 * page through the fixture, because the page decides whether a box is accepted; the style and copy
 * tests use loose bubbles.
 */
#include "album/shapes/bubble_shape.h"

#include <gtest/gtest.h>

#include <memory>

#include "../album_test_support.h"
#include "album/shapes/text_shape.h"
#include "engine/text/dtp_polygon_memo.h"

namespace album {
namespace {

class BubbleShapeTest : public albumtest::AlbumTest {
 protected:
  // The reference is taken before the move because the page then owns the bubble; it stays usable
  // for as long as the page keeps the shape.
  TBubbleShape& Add(std::unique_ptr<TBubbleShape> bubble = std::make_unique<TBubbleShape>()) {
    albumtest::AddPages(Document(), {"EE"});
    Document().SetCurrentPageIndex(0);
    TBubbleShape& added = *bubble;
    Document().GetCurrentPage()->AddShape(std::move(bubble));
    return added;
  }
};

TEST_F(BubbleShapeTest, ANewBubbleHoldsItsTextInTheTooltipColours) {
  const std::unique_ptr<TBubbleShape> bubble = TBubbleShape::CreateWithMemo("Hola\nmundo");
  ASSERT_NE(bubble->GetTextMemo(), nullptr);
  // A bare line feed comes back as carriage return plus line feed, so the text read is one
  // character longer than the text given.
  EXPECT_EQ(bubble->GetText(), "Hola\r\nmundo");
  EXPECT_FLOAT_EQ(bubble->GetFontSize(), 12);
  EXPECT_EQ(bubble->GetFontColor(), platform::clBlack);
  EXPECT_TRUE(bubble->GetTextMemo()->WordWrap());
  EXPECT_FALSE(bubble->GetTextMemo()->AllowEdit());
  EXPECT_DOUBLE_EQ(bubble->AnchorX(), 10);
  EXPECT_DOUBLE_EQ(bubble->AnchorY(), 50);
  // The platform's default tooltip colour, whatever the desktop's theme.
  EXPECT_EQ(platform::ColorToRGB(bubble->FillColor()), 0xE1FFFFu);
  EXPECT_EQ(bubble->OutlineColor(), 0xFF0000u);
  EXPECT_FALSE(bubble->AllowRotate());
}

TEST_F(BubbleShapeTest, AResizedBubbleLaysItsTextOverItsWholeBox) {
  TBubbleShape& bubble = Add();
  int told = 0;
  // The counter shows that an accepted box notifies once and a refused one does not notify, since
  // it is still 1 at the end.
  bubble.OnGeometryChanged = [&](TBubbleShape*) { ++told; };
  bubble.SetDocBounds(20, 20, 80, 40);
  const engine::TdtpPolygonMemo& memo = *bubble.GetTextMemo();
  EXPECT_FLOAT_EQ(memo.DocLeft(), 0);
  EXPECT_FLOAT_EQ(memo.DocTop(), 0);
  EXPECT_FLOAT_EQ(memo.DocWidth(), 80);
  EXPECT_FLOAT_EQ(memo.DocHeight(), 40);
  EXPECT_EQ(told, 1);
  // A box past the page is refused: the bubble and its text stay.
  bubble.SetDocBounds(20, 20, 900, 40);
  EXPECT_FLOAT_EQ(bubble.DocWidth(), 80);
  EXPECT_FLOAT_EQ(memo.DocWidth(), 80);
  EXPECT_EQ(told, 1);
}

TEST_F(BubbleShapeTest, BoldAndItalicKeepTheOtherStyles) {
  TBubbleShape bubble;
  bubble.SetItalic(true);
  bubble.SetBold(true);
  EXPECT_TRUE(bubble.GetItalic());
  EXPECT_TRUE(bubble.GetBold());
  bubble.SetItalic(false);
  EXPECT_TRUE(bubble.GetBold());
  EXPECT_FALSE(bubble.GetItalic());
  // SetFontStyle replaces the whole set: bold was still on, and underline alone remains.
  bubble.SetFontStyle(engine::fsUnderline);
  EXPECT_EQ(bubble.GetFontStyle(), engine::fsUnderline);
}

TEST_F(BubbleShapeTest, AssigningAnEngineBubbleLeavesTheSharedFlags) {
  TBubbleShape bubble;
  bubble.SetShadowEnabled(true);
  bubble.SetAlwaysPrint(true);
  engine::TdtpSpeechBubble plain("Texto");
  plain.SetDocBounds(5, 6, 70, 30);
  // An engine bubble has no album flags to give, so box and text are copied while shadow and print
  // flag stay as they were.
  bubble.Assign(plain);
  EXPECT_FLOAT_EQ(bubble.DocWidth(), 70);
  EXPECT_EQ(bubble.GetText(), "Texto");
  EXPECT_TRUE(bubble.GetShadowEnabled());
  EXPECT_TRUE(bubble.GetAlwaysPrint());

  TBubbleShape source;
  source.SetText("Otro");
  source.SetFixedContent(true);
  // An album bubble does carry the flags, so the shadow set above is overwritten by the source's
  // false.
  bubble.Assign(source);
  EXPECT_EQ(bubble.GetText(), "Otro");
  EXPECT_FALSE(bubble.GetShadowEnabled());
  EXPECT_TRUE(bubble.GetFixedContent());
}

TEST_F(BubbleShapeTest, AccessorsFollowAReplacedInnerText) {
  TBubbleShape bubble;
  // Without its memo the bubble must still answer: empty text, size 0, and a SetText that does no
  // harm.
  bubble.DeleteShape(0);
  EXPECT_EQ(bubble.GetText(), "");
  EXPECT_FLOAT_EQ(bubble.GetFontSize(), 0);
  bubble.SetText("x");
  auto memo = std::make_unique<engine::TdtpPolygonMemo>();
  memo->SetText("nuevo");
  // The accessors look the memo up afresh, so the newly added one supplies the text.
  bubble.AddShape(std::move(memo));
  EXPECT_EQ(bubble.GetText(), "nuevo");
}

}  // namespace
}  // namespace album
