/*
 * Checks the shapes that the album document makes for the user: where they appear, which font,
 * text and shadow they start with, and whether the document then waits for a click to place them.
 * The fixture answers OnGetCursorPos with a known point, the factory methods read it, and the test
 * owns the shape they return. The style flags, the fallback for the pointer position and the
 * balloon hint are tested here as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "../album_test_support.h"
#include "album/document/get_cursor_pos.h"
#include "album/document/hide_hint_exc.h"
#include "album/effects/shadow.h"
#include "album/interaction/balloon_hint.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/clipart_shape.h"
#include "album/shapes/forma_shape.h"
#include "album/shapes/ishared_utility.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"

namespace album {
namespace {

class TRecordingBalloon : public IBalloonHint {
 public:
  // Joins the arguments into one text, so a single comparison covers them: "hola" at 3, 4 for 5000
  // ms reads "hola 3,4 5000".
  void Show(const std::string& text, int x, int y, int milliseconds) override {
    Shown = text + " " + std::to_string(x) + "," + std::to_string(y) + " " +
            std::to_string(milliseconds);
  }
  void Hide() override {
    // Throws before counting, so Hidden tells successful hides only.
    if (FailHide) throw std::runtime_error("no window");
    ++Hidden;
  }
  std::string Shown;
  int Hidden = 0;
  bool FailHide = false;
};

// The effects manager does not look into every kind of shape.
int ShadowCount(const engine::TdtpEffectShape& shape) {
  int count = 0;
  // typeid on the dereferenced effect gives its run-time type, so an exact TShadow adds 1 and a
  // class derived from it would add 0.
  for (int i = 0; i < shape.GetEffectCount(); ++i)
    count += typeid(*shape.GetEffects(i)) == typeid(TShadow);
  return count;
}

// A spread as the current page; the window puts the pointer at (50, 60) mm.
class DocumentNewShapes : public albumtest::AlbumTest {
 protected:
  DocumentNewShapes() {
    albumtest::AddPages(Document(), {"EE"});
    Document().SetCurrentPage(0);
    Document().OnGetCursorPos = [this] {
      // Worked out at the time of the call, so the answer follows the current zoom. lround gives
      // the nearest pixel instead of cutting the fraction off.
      const platform::TFloatPoint p = Document().DocToClient({50, 60});
      return platform::TPoint{static_cast<int>(std::lround(p.X)),
                              static_cast<int>(std::lround(p.Y))};
    };
  }

  // Within a pixel of the pointer.
  void ExpectAtPointer(const engine::TdtpShape& shape, const char* what) {
    // Scale is used as pixels per millimetre, so its inverse is the size of a pixel in
    // millimetres. The pointer is in whole pixels, which rules out an exact comparison.
    const float pixel = 1 / Document().Scale();
    EXPECT_NEAR(shape.DocLeft(), 50, pixel) << what;
    EXPECT_NEAR(shape.DocTop(), 60, pixel) << what;
  }
};

TEST_F(DocumentNewShapes, TextsAndBubblesComeUnderThePointerInArial14AndWaitForTheClick) {
  std::unique_ptr<TTextShape> text = Document().NewTextShape();
  EXPECT_EQ(text->Text(), "Texto");
  EXPECT_TRUE(text->ShowHint());
  EXPECT_EQ(text->GetFontName(), "Arial");
  EXPECT_NEAR(text->GetFontSizePt(), 14, 0.01);
  EXPECT_EQ(text->Document(), &Document());
  ExpectAtPointer(*text, "text");
  EXPECT_EQ(Document().MouseMode(), TDocument::mmPlaceText);

  // Resets the mouse mode between the two shapes. Without it the mode left by the text could
  // satisfy the last check on its own.
  Document().SetPanPhotoMode(false);
  std::unique_ptr<TBubbleShape> bubble = Document().NewBubbleShape();
  EXPECT_EQ(bubble->GetText(), "Texto");
  EXPECT_EQ(bubble->GetFontName(), "Arial");
  EXPECT_NEAR(bubble->GetFontSize(), 14, 0.01);
  EXPECT_EQ(ShadowCount(*bubble), 1);
  ExpectAtPointer(*bubble, "bubble");
  EXPECT_EQ(Document().MouseMode(), TDocument::mmPlaceText);
}

TEST_F(DocumentNewShapes, FramesCliartsAndVectorShapesComeUnderThePointer) {
  // With false the frame does not enter the placing mode, which is why mmIdle is still expected
  // after the three shapes.
  std::unique_ptr<TBitmapShape> frame = Document().NewPhotoFrame(false);
  ExpectAtPointer(*frame, "frame");
  EXPECT_EQ(frame->GetFileName(), TBitmapShape::PlaceholderPath());
  std::unique_ptr<TClipartShape> clipart = Document().NewClipartShape();
  ExpectAtPointer(*clipart, "clipart");
  std::unique_ptr<TFormaShape> forma = Document().NewFormaShape();
  ExpectAtPointer(*forma, "vector shape");
  EXPECT_EQ(Document().MouseMode(), TDocument::mmIdle) << "only a placed frame waits";
}

TEST_F(DocumentNewShapes, AMemoWithoutAChosenStyleIsArial14WhereverThePointerIs) {
  std::unique_ptr<TMemoShape> memo = Document().NewMemoShape();
  EXPECT_EQ(memo->Text(), "Texto Multilínea");
  EXPECT_EQ(memo->GetFontName(), "Arial");
  EXPECT_NEAR(memo->GetFontSizePt(), 14, 0.01);
  EXPECT_FLOAT_EQ(memo->DocLeft(), 0) << "a memo is not moved to the pointer";
  EXPECT_EQ(Document().MouseMode(), TDocument::mmPlaceText);
}

TEST_F(DocumentNewShapes, AMemoTakesTheChosenStyle) {
  using A = engine::TdtpTextBaseShape::TAlignment;
  struct TCase {
    uint32_t style;
    int32_t alignment;
    int32_t wordWrap;
    engine::TFontStyles fontStyle;
    bool shadow;
    uint8_t aligned;
    bool wraps;
  };
  // The style is a set of bits: 1 | 4 gives bold and underline, 2 | 8 italic and shadow. Alignment
  // 1, 2 and 3 stand for left, centre and right. Of the word wrap values tried here 1 wraps, while
  // 0 and 2 do not.
  const TCase cases[] = {
      {0, 1, 1, 0, false, A::taLeft, true},
      {1 | 4, 2, 0, engine::fsBold | engine::fsUnderline, false, A::taCenter, false},
      {2 | 8, 3, 2, engine::fsItalic, true, A::taRight, false},
  };
  for (const TCase& c : cases) {
    Document().SetDefaultTextStyle({"DejaVu Sans", 20, c.style, 0x0000FF, c.alignment, c.wordWrap});
    std::unique_ptr<TMemoShape> memo = Document().NewMemoShape();
    const std::string what = "style " + std::to_string(c.style);
    EXPECT_EQ(memo->GetFontName(), "DejaVu Sans") << what;
    EXPECT_NEAR(memo->GetFontSizePt(), 20, 0.01) << what;
    EXPECT_EQ(memo->GetFontColor(), 0x0000FFu) << what;
    EXPECT_EQ(memo->GetFontStyle(), c.fontStyle) << what;
    // The shadow is kept in two places, a flag and an effect object, and both have to agree with
    // the style.
    EXPECT_EQ(memo->GetShadowEnabled(), c.shadow) << what;
    EXPECT_EQ(TISharedUtility::GetShadow(*memo) != nullptr, c.shadow) << what;
    EXPECT_EQ(memo->Alignment(), c.aligned) << what;
    EXPECT_EQ(memo->WordWrap(), c.wraps) << what;
  }
}

TEST_F(DocumentNewShapes, TheShadowFlagAddsAndRemovesTheShadow) {
  std::unique_ptr<TTextShape> text = Document().NewTextShape();
  TDocument::ApplyShadowFlag(*text, true);
  TShadow* shadow = TISharedUtility::GetShadow(*text);
  ASSERT_NE(shadow, nullptr);
  EXPECT_TRUE(text->GetShadowEnabled());
  // Setting the flag again must keep the existing effect object, which is why the addresses are
  // compared.
  TDocument::ApplyShadowFlag(*text, true);
  EXPECT_EQ(TISharedUtility::GetShadow(*text), shadow) << "one shadow only";
  TDocument::ApplyShadowFlag(*text, false);
  EXPECT_EQ(TISharedUtility::GetShadow(*text), nullptr);
  EXPECT_FALSE(text->GetShadowEnabled());
}

TEST_F(DocumentNewShapes, StyleFlagsAreBitsZeroToThree) {
  struct TCase {
    uint32_t flags;
    bool bold, italic, underline, shadow;
  };
  // 0xFF also sets bits 4 to 7, which the split must ignore.
  const TCase cases[] = {{0, false, false, false, false}, {1, true, false, false, false},
                         {2, false, true, false, false},  {4, false, false, true, false},
                         {8, false, false, false, true},  {0xFF, true, true, true, true}};
  for (const TCase& c : cases) {
    const TDocument::TStyleFlags split = TDocument::SplitStyleFlags(c.flags);
    EXPECT_EQ(split.Bold, c.bold) << c.flags;
    EXPECT_EQ(split.Italic, c.italic) << c.flags;
    EXPECT_EQ(split.Underline, c.underline) << c.flags;
    EXPECT_EQ(split.Shadow, c.shadow) << c.flags;
  }
}

TEST_F(DocumentNewShapes, ThePointerComesFromTheWindowOrElseTheLastMouseEvent) {
  Document().OnGetCursorPos = [] { return platform::TPoint{7, 9}; };
  EXPECT_EQ(Document().GetCursorPosition().X, 7);
  // The window's own error is wrapped: the document throws EgetCursorPos with "GetCursorPos:"
  // before the original text, and NewTextShape lets it through.
  Document().OnGetCursorPos = []() -> platform::TPoint { throw std::runtime_error("no display"); };
  try {
    Document().GetCursorPosition();
    ADD_FAILURE() << "the window failed";
  } catch (const EgetCursorPos& error) {
    EXPECT_STREQ(error.what(), "GetCursorPos:no display");
  }
  EXPECT_THROW(Document().NewTextShape(), EgetCursorPos) << "no shape at an unknown place";
  // With no handler set, the document falls back to the client point of its last mouse event.
  Document().OnGetCursorPos = nullptr;
  Document().MouseMove(0, 30, 40);
  EXPECT_EQ(Document().GetCursorPosition().X, 30);
  EXPECT_EQ(Document().GetCursorPosition().Y, 40);
}

TEST_F(DocumentNewShapes, TheBalloonShowsFiveSecondsAndAFailedHideIsTold) {
  // No balloon is set yet, so this call must simply do nothing.
  Document().ShowBalloonHint("hola", 3, 4);
  TRecordingBalloon balloon;
  Document().SetBalloonHint(&balloon);
  Document().ShowBalloonHint("hola", 3, 4);
  EXPECT_EQ(balloon.Shown, "hola 3,4 5000");
  Document().HideBalloonHint();
  EXPECT_EQ(balloon.Hidden, 1);
  balloon.FailHide = true;
  try {
    // The failure is passed on as EHideHintExc with "hidehint:" in front of the balloon's own
    // message.
    Document().HideBalloonHint();
    ADD_FAILURE() << "the balloon failed";
  } catch (const EHideHintExc& error) {
    EXPECT_STREQ(error.what(), "hidehint:no window");
  }
  Document().SetBalloonHint(nullptr);
}

}  // namespace
}  // namespace album
