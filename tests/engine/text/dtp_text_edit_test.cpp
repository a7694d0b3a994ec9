/*
 * Runs in-place text editing through key, mouse and timer calls and checks text, selection, caret,
 * undo entries, clipboard and pixels. A test calls Edit first: it builds the shape, attaches it to
 * the document, starts the edit and empties the undo list, and Keys and Selected then work on that
 * shape. The document records how edits end, false for a cancelled one and true for an accepted
 * one. The last two tests leave the fixture aside and drive a freehand shape and a bare line
 * editor.
 */
#include <gtest/gtest.h>

#include <string>

#include "../text_test_support.h"
#include "engine/pixels/canvas32.h"
#include "engine/shapes/dtp_freehand_shape.h"
#include "engine/text/dtp_line_edit.h"
#include "engine/text/dtp_memo_shape.h"
#include "engine/text/text_clipboard.h"
#include "platform/manual_timer.h"

namespace {

using namespace engine;
using enginetest::EditDocument;
using enginetest::GridText;

// A text (or memo) edited in place by a document, with the caret timer on a manual clock.
class TextEditTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetTimerFactory(&timers); }
  // The factory is a member of this fixture, so the pointer handed out in SetUp has to be
  // withdrawn before the fixture is destroyed.
  void TearDown() override { platform::SetTimerFactory(nullptr); }

  GridText& Edit(const std::string& text, bool multiLine = false) {
    shape = std::make_unique<GridText>(multiLine);
    shape->SetText(text);
    shape->SetDocument(&doc);
    doc.BeginShapeEdit(*shape);
    // Emptied last, so that the undo counts in the tests start with the first key.
    doc.undo.clear();
    return *shape;
  }
  void Keys(uint16_t key, int times, TShiftState shift = 0) {
    for (int i = 0; i < times; ++i) shape->KeyDown(key, shift);
  }
  // Cuts a byte string with caret offsets, which count UTF-16 units, so the result is right for
  // ASCII text only.
  std::string Selected() const {
    return shape->Text().substr(static_cast<size_t>(shape->SelStart()),
                                static_cast<size_t>(shape->SelLength()));
  }

  // Members are destroyed in reverse order: the shape goes first, while its document and the
  // timers still exist.
  platform::TManualTimers timers;
  EditDocument doc;
  std::unique_ptr<GridText> shape;
};

TEST_F(TextEditTest, EverythingIsSelectedAtTheStartSoTypingReplacesIt) {
  GridText& text = Edit("hello");
  EXPECT_TRUE(text.Editing());
  EXPECT_EQ(doc.focusRequests, 1);
  EXPECT_EQ(Selected(), "hello");
  EXPECT_EQ(text.CaretPos(), 5);
  text.KeyPress(U'x');
  EXPECT_EQ(text.Text(), "x");
  EXPECT_EQ(text.CaretPos(), 1);
  EXPECT_EQ(text.SelLength(), 0);
}

TEST_F(TextEditTest, ShiftArrowsGrowAndShrinkTheSelection) {
  Edit("hello");
  // End drops the initial selection and puts the caret at 5. Three shifted steps left select 2..5,
  // and one step back leaves 3..5.
  Keys(vkEnd, 1);
  Keys(vkLeft, 3, ssShift);
  EXPECT_EQ(Selected(), "llo");
  EXPECT_EQ(shape->CaretPos(), 2);
  Keys(vkRight, 1, ssShift);
  EXPECT_EQ(Selected(), "lo");
  EXPECT_EQ(shape->CaretPos(), 3);
}

TEST_F(TextEditTest, BackspaceAndDeleteAtTheEdgesChangeNothing) {
  Edit("ab");
  // Without this Home the whole text would still be selected and Backspace would delete it.
  Keys(vkHome, 1);
  Keys(vkBack, 1);
  Keys(vkEnd, 1);
  Keys(vkDelete, 1);
  EXPECT_EQ(shape->Text(), "ab");
  EXPECT_TRUE(doc.undo.empty());
  Keys(vkBack, 1);
  EXPECT_EQ(shape->Text(), "a");
  EXPECT_EQ(doc.undo.size(), 1u);
}

TEST_F(TextEditTest, CutOfALeftwardSelectionLeavesTheCaretWhereTheTextWas) {
  Edit("abcdef");
  Keys(vkEnd, 1);
  Keys(vkLeft, 1);
  Keys(vkLeft, 3, ssShift);
  EXPECT_EQ(Selected(), "cde");
  // Character 24 cuts, 22 pastes and 3 copies. The selection ran from 5 back to 2, so the caret
  // stays at 2 and the paste puts "cde" back in its old place.
  shape->KeyPress(24);
  EXPECT_EQ(shape->Text(), "abf");
  EXPECT_EQ(shape->CaretPos(), 2);
  EXPECT_EQ(TextClipboard().GetText(), "cde");
  shape->KeyPress(22);
  EXPECT_EQ(shape->Text(), "abcdef");
  Keys(vkHome, 1);
  Keys(vkRight, 2, ssShift);
  shape->KeyPress(3);
  EXPECT_EQ(TextClipboard().GetText(), "ab");
}

TEST_F(TextEditTest, EscapeRestoresTheTextAndTabKeepsIt) {
  Edit("old");
  shape->KeyPress(U'n');
  shape->KeyDown(vkEscape, 0);
  EXPECT_EQ(shape->Text(), "old");
  EXPECT_FALSE(shape->Editing());
  EXPECT_EQ(doc.engineEnds, std::vector<bool>{false});

  // A new edit selects the whole text again, so the typed "n" replaces "old" instead of being
  // added to it.
  doc.BeginShapeEdit(*shape);
  shape->KeyPress(U'n');
  shape->KeyDown(vkTab, 0);
  EXPECT_EQ(shape->Text(), "n");
  EXPECT_FALSE(shape->Editing());
  EXPECT_TRUE(shape->CharPositions().empty());
}

TEST_F(TextEditTest, UpAndDownKeepTheNearestX) {
  // Offsets: "abcd" is 0..3, the line break takes 4 and 5, "x" is 6, "y" is 7 and the end is 8.
  Edit("abcd\r\nxy", true);
  Keys(vkEnd, 1);  // the end of the whole text: after "y"
  EXPECT_EQ(shape->CaretPos(), 8);
  Keys(vkUp, 1);
  EXPECT_EQ(shape->CaretPos(), 2);
  Keys(vkRight, 1);
  // The caret comes from offset 3, further right than "xy" reaches, so the nearest place is the
  // end of that line, 8.
  Keys(vkDown, 1);
  EXPECT_EQ(shape->CaretPos(), 8);
  Keys(vkHome, 1);
  EXPECT_EQ(shape->CaretPos(), 6);
  Keys(vkLeft, 1);  // over the line break
  EXPECT_EQ(shape->CaretPos(), 4);
  Keys(vkUp, 1);
  EXPECT_EQ(shape->CaretPos(), 4);
}

TEST_F(TextEditTest, EnterInAMemoStartsANewLineAndTabEndsTheEdit) {
  TdtpMemoShape memo;
  memo.SetDocument(&doc);
  doc.BeginShapeEdit(memo);
  memo.KeyPress(U'a');
  memo.KeyDown(vkReturn, 0);
  memo.KeyPress(U'b');
  EXPECT_EQ(memo.Text(), "a\r\nb");
  EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"a", "b"}));
  memo.KeyDown(vkTab, 0);
  EXPECT_FALSE(memo.Editing());
  EXPECT_EQ(memo.Text(), "a\r\nb");

  doc.BeginShapeEdit(memo);
  // Replaces the selected text, so Escape has to bring back both lines, not just remove a "z".
  memo.KeyPress(U'z');
  memo.KeyDown(vkEscape, 0);
  EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(TextEditTest, TypedCharactersAboveTheLatinRangeAreInserted) {
  Edit("");
  shape->KeyPress(U'€');
  shape->KeyPress(U'\U0001F600');
  shape->KeyPress(7);  // a control character
  EXPECT_EQ(shape->Text(), "€\U0001F600");
  // The caret counts UTF-16 units: one for the euro sign and two for the surrogate pair, though
  // the UTF-8 text has seven bytes.
  EXPECT_EQ(shape->CaretPos(), 3);
}

TEST_F(TextEditTest, EveryChangeRecordsOneUndoEntry) {
  Edit("ab");
  shape->KeyPress(U'x');
  shape->KeyPress(U'y');
  Keys(vkLeft, 1);  // moves only
  ASSERT_EQ(doc.undo.size(), 2u);
  // An entry holds the text as it was before the change: "ab" before "x" replaced it, then "x"
  // before "y" was added.
  EXPECT_EQ(doc.undo[0].Value, "ab");
  EXPECT_EQ(doc.undo[1].Value, "x");
}

TEST_F(TextEditTest, TheCaretBlinksEvery400Milliseconds) {
  Edit("ab");
  EXPECT_FALSE(shape->CaretHidden());
  timers.Advance(399);
  EXPECT_FALSE(shape->CaretHidden());
  timers.Advance(1);
  EXPECT_TRUE(shape->CaretHidden());
  timers.Advance(400);
  EXPECT_FALSE(shape->CaretHidden());
  shape->KeyDown(vkReturn, 0);
  const int invalidations = doc.invalidations;
  // Ten blink periods without a repaint request show that the timer no longer runs after Return.
  timers.Advance(4000);
  EXPECT_EQ(doc.invalidations, invalidations);
}

TEST_F(TextEditTest, AShapeThatMayNotBeEditedEndsTheEditAtOnce) {
  shape = std::make_unique<GridText>();
  shape->SetText("ab");
  // Set before the edit begins, which is why this test does not use Edit.
  shape->SetAllowEdit(false);
  shape->SetDocument(&doc);
  doc.BeginShapeEdit(*shape);
  EXPECT_EQ(doc.engineEnds, std::vector<bool>{false});
  EXPECT_FALSE(shape->Editing());
  EXPECT_EQ(shape->Text(), "ab");
}

TEST_F(TextEditTest, AClickOutsideAcceptsAndDoubleClickSelectsAll) {
  Edit("abcd");
  Keys(vkHome, 1);
  shape->DblClick({});
  EXPECT_EQ(Selected(), "abcd");
  shape->MouseDown({true, false, false, false, 2, 2});
  EXPECT_TRUE(shape->Editing());
  shape->MouseDown({true, false, false, false, 200, 200});
  EXPECT_EQ(doc.engineEnds, std::vector<bool>{true});
  EXPECT_FALSE(shape->Editing());
}

TEST_F(TextEditTest, CaretAndSelectionArePaintedOverThePage) {
  // Four characters end at pixel 16 at this zoom, so one grid character is one document unit wide.
  doc.zoom = 4;
  Edit("abcd");
  platform::TBitmap32 bitmap;
  bitmap.SetSize(40, 60);
  bitmap.Clear(platform::clWhite32);
  TCanvas32 canvas(bitmap);
  shape->PaintHandles(canvas);
  // The selection covers x 0..16, y 0..48 with a grey cross hatch; the caret is at x 16.
  EXPECT_EQ(bitmap.Pixel(0, 0), 0xFF808080u);
  // The hatch leaves pixels between its lines untouched, so the white page shows through.
  EXPECT_EQ(bitmap.Pixel(1, 0), platform::clWhite32);
  EXPECT_EQ(bitmap.Pixel(16, 10), 0xFF000080u);
  EXPECT_EQ(bitmap.Pixel(30, 10), platform::clWhite32);
}

TEST(ShapeInputTest, TheDocumentsRoutingReachesTheFreehandShape) {
  EditDocument doc;
  TdtpFreehandShape freehand;
  freehand.SetDocument(&doc);
  doc.BeginShapeEdit(freehand);
  // Calls go through the base class, as a document makes them, so the freehand overrides have to
  // be reached virtually.
  TdtpShape& shape = freehand;
  shape.MouseDown({true, false, false, false, 1, 1});
  shape.MouseMove({true, false, false, false, 6, 1});
  shape.MouseUp({false, false, false, false, 6, 4});
  ASSERT_FALSE(freehand.Points().empty());
  // Press, move and release add one point each to the first stroke.
  EXPECT_EQ(freehand.Points()[0].size(), 3u);
  shape.KeyDown(vkEscape, 0);
  EXPECT_EQ(doc.engineEnds, std::vector<bool>{false});
}

TEST(LineEditTest, KeysWithoutAMeaningChangeNothingAndFireNothing) {
  TdtpLineEdit editor;
  int changes = 0;
  editor.OnChange = [&](TdtpLineEdit&) { ++changes; };
  editor.SetText(u"abc");
  EXPECT_EQ(changes, 1);
  editor.KeyDown(65, 0);
  EXPECT_EQ(changes, 1);
  editor.KeyDown(vkLeft, 0);
  EXPECT_EQ(editor.CaretPos(), 2);
  // A caret move alone fires OnChange too, while key 65 above did not.
  EXPECT_EQ(changes, 2);
  editor.KeyDown(vkHome, 0);
  editor.KeyDown(vkLeft, 0);
  EXPECT_EQ(editor.CaretPos(), 0);
}

}  // namespace
