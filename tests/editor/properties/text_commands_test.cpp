/*
 * Tests the commands behind the text panels for memos, single text lines and bubbles. A test opens
 * a shape through the fixture, runs a command, then compares the shape's property and the undo
 * captions. The three command objects share one model, so the shape opened last is the one they
 * meet. When a memo or text line command meets a shape it can't handle, or a memo setter throws,
 * the test expects a mail and an empty model. Opening another shape starts again with a cleared
 * undo list.
 */
#include "editor/properties/text_commands.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "album/effects/shadow.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/ishared_utility.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"
#include "editor/properties/bubble_commands.h"
#include "editor/properties/memo_commands.h"
#include "editor/properties/text_line_commands.h"
#include "platform/delphi_math.h"
#include "text_edit_fixture.h"

namespace editor {
namespace {

// A memo whose font and text cannot be changed, as failing setters of the album.
class TStubbornMemo : public album::TMemoShape {
 public:
  void SetFontName(const std::string&) override { throw std::runtime_error("sin fuentes"); }
  void SetText(const std::string& text) override {
    // One chosen text fails and others reach the real setter, so the shape can still be given a
    // text in the normal way.
    if (text == "falla") throw std::runtime_error("sin texto");
    album::TMemoShape::SetText(text);
  }
};

class TextCommandsTest : public TextEditTest {
 protected:
  // The commands hold no shape of their own here; opening a memo, a line or a bubble decides which
  // of the three fits.
  TMemoCommands memo{model};
  TTextLineCommands text{model};
  TBubbleCommands bubble{model};
};

TEST_F(TextCommandsTest, StyleButtonsSetAndClearTheirBitInTheirOwnGroup) {
  struct TCase {
    engine::TFontStyles Bit;
    const char* Caption;
  };
  const TCase cases[] = {{engine::fsBold, "Letra negrita"},
                         {engine::fsItalic, "Letra cursiva"},
                         {engine::fsUnderline, "Letra subrayada"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Caption);
    album::TMemoShape& m = Edit<album::TMemoShape>();
    memo.SetStyleBit(c.Bit, true);
    EXPECT_EQ(m.GetFontStyle(), c.Bit);
    memo.SetStyleBit(c.Bit, false);
    EXPECT_EQ(m.GetFontStyle(), 0);
    // Switching on and switching off are separate groups under the same caption, hence two equal
    // entries.
    EXPECT_EQ(Captions(), (std::vector<std::string>{c.Caption, c.Caption}));

    album::TTextShape& t = Edit<album::TTextShape>();
    text.SetStyleBit(c.Bit, true);
    EXPECT_EQ(t.GetFontStyle(), c.Bit);

    album::TBubbleShape& b = Edit<album::TBubbleShape>();
    // Bold is set first to show that a second bit is added and does not replace the first. For
    // italic the style goes from bold to bold and italic, then to italic alone.
    bubble.SetStyleBit(engine::fsBold, true);
    bubble.SetStyleBit(c.Bit, true);
    EXPECT_EQ(b.GetFontStyle(), engine::fsBold | c.Bit);
    // When the bit under test is bold itself the flag is true, so bold stays and the last
    // expectation still holds.
    bubble.SetStyleBit(engine::fsBold, c.Bit == engine::fsBold);
    EXPECT_EQ(b.GetFontStyle(), c.Bit);
  }
  // A mail would mean that a command had met the wrong kind of shape or had failed.
  EXPECT_TRUE(mails.empty());
}

TEST_F(TextCommandsTest, ASizeOfZeroOrLessBecomesOnePoint) {
  // Zero and a negative size are both raised to 1. The returned value is checked as well as the
  // shape, because the edit field has to show the corrected number.
  for (const float typed : {0.0f, -12.0f}) {
    album::TMemoShape& m = Edit<album::TMemoShape>();
    EXPECT_EQ(memo.SetFontSize(typed).Value, 1);
    EXPECT_NEAR(m.GetFontSizePt(), 1, 1e-4);
    EXPECT_EQ(Captions(), std::vector<std::string>{"Tamaño fuente"});

    album::TTextShape& t = Edit<album::TTextShape>();
    EXPECT_EQ(text.SetFontSize(typed).Value, 1);
    EXPECT_NEAR(t.GetFontSizePt(), 1, 1e-4);

    album::TBubbleShape& b = Edit<album::TBubbleShape>();
    // The bubble command returns the bare size, while the other two return a value together with
    // an advice flag.
    EXPECT_EQ(bubble.SetFontSize(typed), 1);
    EXPECT_NEAR(b.GetFontSize(), 1, 1e-4);
  }
  album::TMemoShape& m = Edit<album::TMemoShape>();
  EXPECT_EQ(memo.SetFontSize(18).Value, 18);
  EXPECT_NEAR(m.GetFontSizePt(), 18, 1e-4);
}

class TextCommandsCoverTest : public TextEditTest {
 protected:
  // Puts a cover before the page, so page index 1 is the ordinary page that the test below edits.
  TextCommandsCoverTest() : TextEditTest({"SC", "P"}) {}
  TMemoCommands memo{model};
  TTextLineCommands text{model};
};

TEST_F(TextCommandsCoverTest, ASizeInAnAlbumWithACoverAsksForTheAdvice) {
  Edit<album::TMemoShape>(1);
  // The advice depends on the album having a cover, not on the edited shape lying on it: the memo
  // is on the page after it.
  EXPECT_TRUE(memo.SetFontSize(12).Advice);
  Edit<album::TTextShape>(1);
  EXPECT_TRUE(text.SetFontSize(12).Advice);
}

TEST_F(TextCommandsTest, ASizeInAnAlbumWithoutCoverAsksForNoAdvice) {
  Edit<album::TMemoShape>();
  EXPECT_FALSE(memo.SetFontSize(12).Advice);
}

TEST_F(TextCommandsTest, APanelOfAnotherKindMailsTheClassAndEmptiesTheFrame) {
  struct TCase {
    std::function<void()> Command;
    const char* Mail;
  };
  // Memo commands are run while a text line is open. The expected mail joins the name of the
  // handler and the class of the shape that was found.
  const TCase cases[] = {
      {[&] { memo.SetFontName("Courier"); }, "cmbfuente:TTextShape"},
      {[&] { memo.SetFontSize(3); }, "edsize:TTextShape"},
      {[&] { memo.SetStyleBit(engine::fsItalic, true); }, "italicclick:TTextShape"},
      {[&] { memo.SetWordWrap(true); }, "autoalign:TTextShape"},
      {[&] { memo.SetFontColor(0xFF); }, "cmbcolorclick:TTextShape"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mail);
    album::TTextShape& t = Edit<album::TTextShape>();
    const std::string font = t.GetFontName();
    // Cleared after the shape is opened, so the list holds just what the command itself sends.
    mails.clear();
    c.Command();
    EXPECT_EQ(mails, std::vector<std::string>{c.Mail});
    // The refused command leaves no shape in the model, so each round has to open a new one. The
    // text line keeps its font, and no undo step is recorded.
    EXPECT_EQ(model.GetShape(), nullptr);
    EXPECT_EQ(t.GetFontName(), font);
    EXPECT_TRUE(Captions().empty());
  }
  // The same check in the other direction: a memo is open and the text line command has to refuse
  // it.
  Edit<album::TMemoShape>();
  mails.clear();
  text.SetFontName("Courier");
  EXPECT_EQ(mails, std::vector<std::string>{"cmbfuente:TMemoShape"});
}

TEST_F(TextCommandsTest, AFailingSetterClosesItsGroupMailsAndEmptiesTheFrame) {
  struct TCase {
    std::function<void()> Command;
    const char* Mail;
  };
  const TCase cases[] = {{[&] { memo.SetFontName("Courier"); }, "cmbfuenteException:sin fuentes"},
                         {[&] { memo.SetText("falla"); }, "spSkinMemo21Change:sin texto"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mail);
    // This class derives from the memo, so it passes the check of the kind and the failure comes
    // from the setter. The mail then carries the handler's name with an exception suffix or its
    // own form, followed by the message that was thrown.
    Edit<TStubbornMemo>();
    mails.clear();
    c.Command();
    EXPECT_EQ(mails, std::vector<std::string>{c.Mail});
    EXPECT_EQ(model.GetShape(), nullptr);
    // The exception emptied the model, so a working memo is opened to see whether the undo list
    // still groups correctly.
    album::TMemoShape& next = Edit<album::TMemoShape>();
    memo.SetStyleBit(engine::fsBold, true);
    EXPECT_EQ(Captions(), std::vector<std::string>{"Letra negrita"})
        << "a group left open would caption the next command after the failed one";
    EXPECT_TRUE(next.GetBold());
  }
}

// The drop shadows of exactly the class, in the shape's own list.
int Shadows(const engine::TdtpEffectShape& shape) {
  int count = 0;
  // typeid looks at the actual class of each effect, so one derived from the shadow class is not
  // counted. A match adds 1 and a mismatch 0.
  for (int i = 0; i < shape.GetEffectCount(); ++i)
    count += typeid(*shape.GetEffects(i)) == typeid(album::TShadow);
  return count;
}

TEST_F(TextCommandsTest, TheShadowButtonSwitchesTheShadowAndItsEffect) {
  album::TMemoShape& m = Edit<album::TMemoShape>();
  memo.SetShadow(true);
  EXPECT_TRUE(m.GetShadowEnabled());
  EXPECT_EQ(Shadows(m), 1);
  // A repeated click must neither add a second effect nor open an undo group; three calls
  // therefore leave two captions.
  memo.SetShadow(true);
  EXPECT_EQ(Shadows(m), 1) << "one shadow only";
  memo.SetShadow(false);
  EXPECT_FALSE(m.GetShadowEnabled());
  EXPECT_EQ(Shadows(m), 0);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Sombra letra", "Sombra letra"}))
      << "the second click changed nothing";
}

TEST_F(TextCommandsTest, ABubbleKeepsOneShadowAndLosesIt) {
  album::TBubbleShape& b = Edit<album::TBubbleShape>();
  // Called twice on purpose: the flag and the list of effects must agree, with one shadow in the
  // list after both calls.
  bubble.SetShadow(true);
  bubble.SetShadow(true);
  EXPECT_TRUE(b.GetShadowEnabled());
  EXPECT_EQ(Shadows(b), 1);
  bubble.SetShadow(false);
  EXPECT_FALSE(b.GetShadowEnabled());
  EXPECT_EQ(Shadows(b), 0);
}

TEST_F(TextCommandsTest, AlignmentButtonsSetTheirCodes) {
  struct TCase {
    bool Vertical;
    uint8_t Code;
    const char* Caption;
  };
  // The codes are not in the same order on both axes. Horizontally the centre is 2 and the right
  // is 1, while vertically the centre is 1 and the bottom is 2.
  const TCase cases[] = {{false, 0, "Alineación izquierda"}, {false, 2, "Alineación centro"},
                         {false, 1, "Alineación derecha"},   {true, 0, "Alineación superior"},
                         {true, 1, "Alineación centro"},     {true, 2, "Alineación inferior"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Caption);
    album::TMemoShape& m = Edit<album::TMemoShape>();
    // Starts from a different code so that the command has something to change: for 2 this gives 3
    // % 3 = 0.
    const uint8_t other = (c.Code + 1) % 3;
    c.Vertical ? m.SetVertAlign(other) : m.SetAlignment(other);
    // The preparation above may leave its own steps, and they must not mix with the command's
    // caption.
    Document().ClearUndo();
    EXPECT_TRUE(c.Vertical ? memo.SetVertAlign(c.Code) : memo.SetAlignment(c.Code));
    EXPECT_EQ(c.Vertical ? m.VertAlign() : m.Alignment(), c.Code);
    EXPECT_EQ(Captions(), std::vector<std::string>{c.Caption});
  }
  Edit<album::TTextShape>();
  // The result tells whether the open shape accepted the alignment. The memo's command accepts a
  // text line here for the horizontal axis, but a bubble is refused.
  EXPECT_TRUE(memo.SetAlignment(2)) << "any text shape takes the horizontal alignment";
  EXPECT_FALSE(memo.SetVertAlign(2)) << "only a memo takes the vertical one";
  Edit<album::TBubbleShape>();
  EXPECT_FALSE(memo.SetAlignment(2));
}

TEST_F(TextCommandsTest, TypedTextsAndWordWrapGoToTheShape) {
  album::TMemoShape& m = Edit<album::TMemoShape>();
  // The opposite of the present setting, so the command makes a real change whatever the default
  // is.
  const bool wrap = !m.WordWrap();
  memo.SetText("Primera\nSegunda");
  memo.SetWordWrap(wrap);
  // A single line feed in the typed text is stored as carriage return and line feed; the bubble
  // below follows the same rule.
  EXPECT_EQ(m.Text(), "Primera\r\nSegunda");
  EXPECT_EQ(m.WordWrap(), wrap);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Texto", "Salto linea"}));

  album::TTextShape& t = Edit<album::TTextShape>();
  text.SetText("Título");
  EXPECT_EQ(t.Text(), "Título");
  EXPECT_EQ(Captions(), std::vector<std::string>{"Introducir texto"});

  album::TBubbleShape& b = Edit<album::TBubbleShape>();
  bubble.SetText("Hola\nadiós");
  EXPECT_EQ(b.GetText(), "Hola\r\nadiós");
}

TEST_F(TextCommandsTest, FontsAndColoursOfEachKind) {
  album::TMemoShape& m = Edit<album::TMemoShape>();
  memo.SetFontName("Liberation Serif");
  memo.SetFontColor(0x0000FF);
  EXPECT_EQ(m.GetFontName(), "Liberation Serif");
  EXPECT_EQ(m.GetFontColor(), 0x0000FFu);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Elegir fuente", "Color fuente"}));

  album::TBubbleShape& b = Edit<album::TBubbleShape>();
  bubble.SetFontName("Liberation Mono");
  bubble.SetBackColor(0x00FF00);
  bubble.SetOutlineColor(0x010203);
  bubble.SetFontColor(0x123456);
  EXPECT_EQ(b.GetFontName(), "Liberation Mono");
  EXPECT_EQ(b.FillColor(), 0x00FF00u);
  EXPECT_EQ(b.OutlineColor(), 0x010203u);
  EXPECT_EQ(b.GetFontColor(), 0x123456u);
  // Four setters give four groups in the order of the calls, so none of them is merged into its
  // neighbour.
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Elegir fuente", "Color fondo burbuja",
                                                  "Color marco burbuja", "Color fuente"}));
}

TEST_F(TextCommandsTest, TextModeAppliesTheCurveOrTheWaves) {
  struct TCase {
    int Mode;
    bool Curve, Waves;
    TTextModeView View;
  };
  // Mode 1 opens the curve panel and mode 2 the wave panel. Mode 3 opens neither and also switches
  // the size field off, which mode 0 keeps.
  const TCase cases[] = {{1, true, false, {true, false, true}},
                         {2, false, true, {false, true, true}},
                         {3, false, false, {false, false, false}},
                         {0, false, false, {false, false, true}}};
  album::TTextShape& t = Edit<album::TTextShape>();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mode);
    // The present values are read before each call and the arguments are offset from them. A value
    // written in the wrong mode therefore shows up: in mode 2 the waves grow by 2 and 3, but the
    // curve must ignore its extra 15.
    const float curve = t.CurveAngle(), waveX = t.Wavex().Amplitude(),
                waveY = t.Wavey().Amplitude();
    Document().ClearUndo();
    // Filled in by the call. Starting at -1 makes it visible if the size is not written.
    int size = -1;
    const TTextModeView view = text.SetTextMode(c.Mode, curve + 15, waveX + 2, waveY + 3, size);
    EXPECT_EQ(t.Style(), c.Mode);
    EXPECT_EQ(t.CurveAngle(), c.Curve ? curve + 15 : curve);
    EXPECT_EQ(t.Wavex().Amplitude(), c.Waves ? waveX + 2 : waveX);
    EXPECT_EQ(t.Wavey().Amplitude(), c.Waves ? waveY + 3 : waveY);
    EXPECT_EQ(view.CurvePanel, c.View.CurvePanel);
    EXPECT_EQ(view.WavePanel, c.View.WavePanel);
    EXPECT_EQ(view.SizeEdit, c.View.SizeEdit);
    // The field shows a whole number, so the shape's size in points is rounded with the same
    // Delphi rule as the expected value.
    EXPECT_EQ(size, static_cast<int>(platform::DelphiRound(t.GetFontSizePt())));
    EXPECT_EQ(Captions(), std::vector<std::string>{"Deformación fuente"});
  }
  Document().ClearUndo();
  text.SetCurveAngle(60);
  text.SetWaveX(1.5f);
  text.SetWaveY(2.5f);
  EXPECT_EQ(t.CurveAngle(), 60);
  EXPECT_EQ(t.Wavex().Amplitude(), 1.5f);
  EXPECT_EQ(t.Wavey().Amplitude(), 2.5f);
  // Three values were set one after another; the first caption belongs to the curve, which was set
  // first.
  EXPECT_EQ(Captions().front(), "Curvatura fuente");
}

TEST_F(TextCommandsTest, DefaultStyleOfCentredBoldWithShadowStoresTwoAndNine) {
  album::TMemoShape& m = Edit<album::TMemoShape>();
  m.SetFontName("Liberation Sans");
  m.SetFontColor(0x336699);
  TMemoStyleControls controls;
  controls.Size = 16;
  controls.Bold = true;
  controls.Shadow = true;
  // The pressed alignment button is the disabled one. The middle button has index 1, and the
  // stored code is one higher, so 2.
  controls.AlignDisabled = {false, true, false};
  controls.WordWrap = true;
  Document().ClearUndo();
  // The size, style bits and wrap come from the controls, while the font name and colour are taken
  // from the open memo.
  memo.SetDefaultTextStyle(controls);
  const album::TDefaultTextStyle& stored = Document().DefaultTextStyle();
  EXPECT_EQ(stored.Alignment, 2);
  // Bold counts 1 and the shadow 8, which together make 9.
  EXPECT_EQ(stored.Style, 9u);
  EXPECT_EQ(stored.FontName, "Liberation Sans");
  EXPECT_EQ(stored.FontSize, 16);
  EXPECT_EQ(stored.Color, 0x336699u);
  EXPECT_EQ(stored.WordWrap, 1);
  EXPECT_EQ(Document().GetUndoCount(), 0) << "no undo group";
}

TEST_F(TextCommandsTest, DefaultStyleAlignmentIsTheLastDisabledButton) {
  album::TMemoShape& m = Edit<album::TMemoShape>();
  struct TCase {
    std::array<bool, 3> Disabled;
    int Code;
  };
  // The code is the index of the last disabled button plus one. With all three disabled the third
  // wins and gives 3; with none disabled the code is 0.
  const TCase cases[] = {{{false, false, false}, 0},
                         {{true, false, false}, 1},
                         {{false, false, true}, 3},
                         {{true, true, true}, 3}};
  for (const TCase& c : cases) {
    TMemoStyleControls controls;
    controls.AlignDisabled = c.Disabled;
    controls.Italic = controls.Underline = true;
    const album::TDefaultTextStyle style = DefaultTextStyleOf(m, controls);
    EXPECT_EQ(style.Alignment, c.Code);
    // Italic counts 2 and underline 4, so the sum is 6 whatever the alignment is.
    EXPECT_EQ(style.Style, 6u);
    EXPECT_EQ(style.WordWrap, 0);
  }
}

}  // namespace
}  // namespace editor
