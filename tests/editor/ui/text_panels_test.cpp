/*
 * Drives the property editor's memo, text and bubble panels by their named controls and checks the
 * shape, the undo count and the document behind them. A test usually calls Edit to place a shape
 * on the first page and load it into the frame, then changes a control and reads the shape back.
 * Dialogs and messages are answered by a scripted runner, whose answers must be queued before the
 * action that opens them. A second fixture repeats the setup on an album with a cover, where
 * changing a size gives advice.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <filesystem>
#include <memory>

#include "../../album/album_test_support.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"
#include "editor/spelling/hunspell_checker.h"
#include "editor/ui/form_word_suggestions.h"
#include "editor/ui/frame_bitmap_he.h"
#include "editor/ui/memo_panel.h"
#include "foundation/ui/form_alert_plec.h"
#include "foundation/ui/ui_test_app.h"
#include "platform/delphi_math.h"

namespace editor {
namespace {

using foundation::Child;

class TextPanelsTest : public albumtest::AlbumTest {
 protected:
  TextPanelsTest() {
    albumtest::AddPages(Document(), {"P"});
    Document().SetTemplateVersion(3);
    frame = TFrameBitmapHE::GetPropertyEditor(&host,
                                              [this](const std::string& t) { mails.push_back(t); });
    frame->SetDocument(&Document());
    host.show();
  }
  // Runs before any member is destroyed, so the frame goes while host and the mails list its
  // callback writes to are still alive.
  ~TextPanelsTest() override { delete frame; }
  // Places a new shape of type T on the first page and loads it into the frame. The reference is
  // taken before the move empties the pointer, and undo is cleared so that later counts hold only
  // the test's own edits.
  template <class T>
  T& Edit() {
    auto made = std::make_unique<T>();
    T& shape = *made;
    Document().GetPage(0)->AddShape(std::move(made));
    shape.SetDocBounds(10, 20, 80, 30);
    Document().ClearUndo();
    frame->SetShape(&shape);
    return shape;
  }
  template <class T>
  T* Control(const char* name) {
    return Child<T>(*frame, name);
  }
  // QAbstractButton is the common base of push and tool buttons, so one helper clicks both kinds.
  void Click(const char* name) { Control<QAbstractButton>(name)->click(); }

  // Has to precede host: members are built in declaration order and a QWidget needs the
  // application.
  QApplication& app_ = foundation::App();
  foundation::TScriptedDialogRunner dialogs;
  QWidget host;
  std::vector<std::string> mails;
  TFrameBitmapHE* frame = nullptr;
};

TEST_F(TextPanelsTest, AMemoShowsItsPanelWithItsValues) {
  // Built by hand and not with Edit, because the values have to be on the shape before the frame
  // loads it.
  auto made = std::make_unique<album::TMemoShape>();
  album::TMemoShape& memo = *made;
  Document().GetPage(0)->AddShape(std::move(made));
  memo.SetText("Hola\r\nmundo");
  memo.SetFontStyle(engine::fsItalic);
  memo.SetAlignment(engine::TdtpTextBaseShape::taCenter);
  memo.SetVertAlign(engine::TdtpTextBaseShape::vaBottom);
  Document().ClearUndo();
  frame->SetShape(&memo);
  EXPECT_FALSE(Control<QWidget>("PEditMemo")->isHidden());
  EXPECT_TRUE(Control<QWidget>("PEditText")->isHidden());
  EXPECT_TRUE(Control<QWidget>("PeditBubble")->isHidden());
  auto* text = Control<QPlainTextEdit>("MMemo");
  // The shape keeps CRLF line ends while the editor works with a single line feed.
  EXPECT_EQ(text->toPlainText(), "Hola\nmundo");
  // Four letters of "Hola", one separator for the line break and five of "mundo" make 10.
  EXPECT_EQ(text->textCursor().selectedText().size(), 10) << "all the text selected";
  EXPECT_TRUE(Control<QToolButton>("italic")->isChecked());
  EXPECT_FALSE(Control<QToolButton>("bold")->isChecked());
  // The button of the alignment in force is the disabled one, while the others stay available.
  EXPECT_FALSE(Control<QPushButton>("btnAlignCenter")->isEnabled());
  EXPECT_TRUE(Control<QPushButton>("btnAlignLeft")->isEnabled());
  EXPECT_FALSE(Control<QPushButton>("btnAlignInf")->isEnabled());
  EXPECT_EQ(Document().GetUndoCount(), 0) << "loading records nothing";
}

TEST_F(TextPanelsTest, TheMemosControlsEditIt) {
  album::TMemoShape& memo = Edit<album::TMemoShape>();
  Control<QPlainTextEdit>("MMemo")->setPlainText("Nuevo\ntexto");
  // The way back converts the line feed to CRLF again.
  EXPECT_EQ(memo.Text(), "Nuevo\r\ntexto");
  Click("bold");
  EXPECT_TRUE(memo.GetBold());
  Click("btnAlignRight");
  EXPECT_EQ(memo.Alignment(), engine::TdtpTextBaseShape::taRight);
  EXPECT_FALSE(Control<QPushButton>("btnAlignRight")->isEnabled());
  EXPECT_TRUE(Control<QPushButton>("btnAlignLeft")->isEnabled());
  auto* size = Control<QDoubleSpinBox>("edsize");
  // A size of 0 is not accepted: both the box and the memo end up at 1.
  size->setValue(0);
  EXPECT_EQ(size->value(), 1);
  EXPECT_NEAR(memo.GetFontSizePt(), 1, 1e-4);
}

TEST_F(TextPanelsTest, PredeterminarStoresCentredBoldWithShadow) {
  album::TMemoShape& memo = Edit<album::TMemoShape>();
  Click("btnAlignCenter");
  Click("bold");
  Click("shadow");
  Control<QDoubleSpinBox>("edsize")->setValue(20);
  // Copies the memo's current look into the document's default text style, so the edits above have
  // to come first.
  Click("BFontDefault");
  const album::TDefaultTextStyle& style = Document().DefaultTextStyle();
  EXPECT_EQ(style.Alignment, 2);
  // Bold and shadow are flags of one mask and together give 1 + 8 = 9.
  EXPECT_EQ(style.Style, 9u);
  EXPECT_EQ(style.FontSize, 20);
  EXPECT_EQ(style.FontName, memo.GetFontName());
}

TEST_F(TextPanelsTest, TheMemoPopupOffersWhatCanBeDone) {
  Edit<album::TMemoShape>();
  auto* text = Control<QPlainTextEdit>("MMemo");
  text->setPlainText("Algo");
  QApplication::clipboard()->setText("pegado");
  // Moving the cursor without keeping the anchor drops any selection, which is the state the first
  // check needs.
  text->moveCursor(QTextCursor::End);
  auto& memoPanel = *Child<TMemoPanel>(*frame, "PEditMemo");
  QMenu& menu = memoPanel.PreparePopup();
  EXPECT_FALSE(menu.actions()[0]->isVisible()) << "no Copiar without a selection";
  EXPECT_TRUE(menu.actions()[1]->isVisible());
  text->selectAll();
  QApplication::clipboard()->clear();
  // The result is not taken: the menu reference from the first call is expected to show the new
  // state, now with a selection and an empty clipboard.
  memoPanel.PreparePopup();
  EXPECT_TRUE(menu.actions()[0]->isVisible());
  EXPECT_FALSE(menu.actions()[1]->isVisible());
}

TEST_F(TextPanelsTest, SpellingReplacesAWordOfTheMemo) {
  const std::filesystem::path folder = "/usr/share/hunspell";
  // Depends on a dictionary installed on the machine. Where it is missing the test is skipped, so
  // a green run does not prove that this path was exercised.
  if (!std::filesystem::exists(folder / "es_ES.dic")) GTEST_SKIP() << "no Spanish dictionary";
  album::TMemoShape& memo = Edit<album::TMemoShape>();
  Control<QPlainTextEdit>("MMemo")->setPlainText("Mi ortografia");
  QString shownWord;
  // Runs while the suggestions dialog is open inside SpellCheckMemo. One answer is enough because
  // only the second word is unknown to the dictionary.
  dialogs.AnswerDialog([&](QDialog& dialog) {
    shownWord = Child<QLineEdit>(dialog, "edNID")->text();
    EXPECT_EQ(Child<QLineEdit>(dialog, "edReplaceWith")->text(), "ortografía");
    Child<QPushButton>(dialog, "Breplace")->click();
    return dialog.result();
  });
  THunspellChecker checker(folder);
  Child<TMemoPanel>(*frame, "PEditMemo")->SpellCheckMemo(checker);
  EXPECT_EQ(shownWord, "ortografia");
  EXPECT_EQ(memo.Text(), "Mi ortografía");
}

TEST_F(TextPanelsTest, SpellingWithoutDictionaryTellsWhyAndChangesNothing) {
  album::TMemoShape& memo = Edit<album::TMemoShape>();
  Control<QPlainTextEdit>("MMemo")->setPlainText("Mi ortografia");
  dialogs.AnswerMessage(QMessageBox::Ok);
  // This folder is not created, so the checker finds no dictionary and the panel has to report it
  // with a message.
  THunspellChecker checker(dir_ / "none");
  Child<TMemoPanel>(*frame, "PEditMemo")->SpellCheckMemo(checker);
  const QStringList messages = foundation::MessageTexts(dialogs);
  ASSERT_EQ(messages.size(), 1);
  // The checker is this program's own, not a word processor.
  EXPECT_TRUE(messages[0].startsWith("Ha sido imposible iniciar el corrector ortográfico: "))
      << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains("no existe el diccionario")) << messages[0].toStdString();
  EXPECT_EQ(memo.Text(), "Mi ortografia");
}

TEST_F(TextPanelsTest, TheSuggestionsWindowsAnswers) {
  // One shared window serves all the cases, so nothing typed or chosen in one may show up in the
  // next.
  TFormWordSuggestions& form = TFormWordSuggestions::GetInstance();
  // One way of closing the window: what the user does, the answer expected and what the
  // replacement must hold afterwards.
  struct TCase {
    const char* Name;
    std::function<void(QDialog&)> User;
    IWordSuggestions::TAnswer Answer;
    std::string Replacement;
  };
  const TCase cases[] = {
      {"a clicked suggestion goes into the replacement",
       [](QDialog& d) {
         auto* list = Child<QListWidget>(d, "lbSuggestions");
         // Row 1 is the second suggestion, "casas"; the box starts with the first one, "casa".
         list->setCurrentRow(1);
         EXPECT_EQ(Child<QLineEdit>(d, "edReplaceWith")->text(), "casas");
         Child<QPushButton>(d, "Breplace")->click();
       },
       IWordSuggestions::TAnswer::Replace, "casas"},
      {"replace with an empty box",
       [](QDialog& d) {
         Child<QLineEdit>(d, "edReplaceWith")->clear();
         Child<QPushButton>(d, "Breplace")->click();
       },
       IWordSuggestions::TAnswer::Replace, ""},
      {"ignore", [](QDialog& d) { Child<QPushButton>(d, "BIgnore")->click(); },
       IWordSuggestions::TAnswer::Ignore, ""},
      {"cancel", [](QDialog& d) { Child<QPushButton>(d, "BCancel")->click(); },
       IWordSuggestions::TAnswer::Cancel, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    dialogs.AnswerDialog([&](QDialog& dialog) {
      EXPECT_EQ(Child<QLineEdit>(dialog, "edNID")->text(), "cassa");
      EXPECT_EQ(Child<QLineEdit>(dialog, "edReplaceWith")->text(), "casa") << "the first one";
      c.User(dialog);
      return dialog.result();
    });
    // No case expects this value, so a pass shows that Ask writes the argument every time,
    // emptying it on ignore and cancel.
    std::string replacement = "stale";
    EXPECT_EQ(form.Ask("cassa", {"casa", "casas"}, replacement), c.Answer);
    EXPECT_EQ(replacement, c.Replacement);
  }
}

TEST_F(TextPanelsTest, TextModeShowsTheCurveTheWavesOrNoSize) {
  album::TTextShape& text = Edit<album::TTextShape>();
  auto* mode = Control<QComboBox>("CBTextStyle");
  auto* size = Control<QDoubleSpinBox>("edsizetext");
  // Each mode brings its own controls: 1 the curve panel, 2 the wave panel, 3 no size box, and 0
  // shows the size again.
  mode->setCurrentIndex(1);
  EXPECT_EQ(text.Style(), 1);
  EXPECT_FALSE(Control<QWidget>("PCurved")->isHidden());
  EXPECT_TRUE(Control<QWidget>("PWavy")->isHidden());
  Control<QDoubleSpinBox>("SECurbedText")->setValue(50);
  EXPECT_EQ(text.CurveAngle(), 50);
  mode->setCurrentIndex(2);
  EXPECT_FALSE(Control<QWidget>("PWavy")->isHidden());
  Control<QDoubleSpinBox>("SEWavyTextY")->setValue(3);
  EXPECT_EQ(text.Wavey().Amplitude(), 3);
  mode->setCurrentIndex(3);
  EXPECT_TRUE(size->isHidden()) << "Proyección has no size";
  mode->setCurrentIndex(0);
  EXPECT_FALSE(size->isHidden());
  // The shape's size may have a fraction while the box shows whole points, hence the rounding
  // before comparing.
  EXPECT_EQ(size->value(), static_cast<int>(platform::DelphiRound(text.GetFontSizePt())));
  Control<QLineEdit>("EText")->setText("Hola");
  EXPECT_EQ(text.Text(), "Hola");
}

TEST_F(TextPanelsTest, ABubblesColourFromTheDialogAndACancelledOne) {
  album::TBubbleShape& bubble = Edit<album::TBubbleShape>();
  dialogs.AnswerDialog([](QDialog& dialog) {
    // The cast is not checked at run time, so BColor1 has to open a QColorDialog for this answer
    // to be valid.
    static_cast<QColorDialog&>(dialog).setCurrentColor(QColor(0x11, 0x22, 0x33));
    return static_cast<int>(QDialog::Accepted);
  });
  Click("BColor1");
  // The stored colour has red in its lowest byte, so red 0x11, green 0x22 and blue 0x33 become
  // 0x332211.
  EXPECT_EQ(bubble.FillColor(), 0x332211u);
  // Taken after the accepted colour, so that the cancelled dialog is measured on its own.
  const int recorded = Document().GetUndoCount();
  const platform::TColor outline = bubble.OutlineColor();
  dialogs.AnswerDialog([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
  Click("BColor2");
  EXPECT_EQ(bubble.OutlineColor(), outline);
  EXPECT_EQ(Document().GetUndoCount(), recorded) << "a cancelled dialog records nothing";
  Control<QPlainTextEdit>("MBubble")->setPlainText("Dime");
  EXPECT_EQ(bubble.GetText(), "Dime");
}

// Counts the left-button releases a control receives.
class TReleaseCounter : public QObject {
 public:
  explicit TReleaseCounter(QWidget& control) { control.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    // The comparison yields 0 or 1, so other events leave the count as it is.
    Releases += event->type() == QEvent::MouseButtonRelease;
    // False passes the event on, so the control still reacts as if nobody were watching.
    return false;
  }
  int Releases = 0;
};

TEST_F(TextPanelsTest, TheSizeArrowIsReleasedBehindTheFoldAlert) {
  Edit<album::TMemoShape>();
  auto* size = Control<QDoubleSpinBox>("edsize");
  TReleaseCounter counter(*size);
  // With the alert hidden a change of size sends no release; the same change with it visible must
  // send exactly one.
  size->setValue(14);
  EXPECT_EQ(counter.Releases, 0);
  foundation::TFormAlertPlec::GetInstance().show();
  size->setValue(15);
  // The alert is a shared instance, so it is hidden before the check and does not stay up for
  // later tests.
  foundation::TFormAlertPlec::GetInstance().hide();
  EXPECT_EQ(counter.Releases, 1);
}

class TextPanelsCoverTest : public TextPanelsTest {
 protected:
  // The base constructor has already bound the frame to its own document, so after NewDocument the
  // frame must be pointed at the new one.
  TextPanelsCoverTest() {
    NewDocument();
    albumtest::AddPages(Document(), {"SC", "P"});
    frame->SetDocument(&Document());
  }
};

TEST_F(TextPanelsCoverTest, ASizeInAnAlbumWithACoverGivesTheAdvice) {
  int advised = 0;
  frame->OnTextSizeAdvice = [&] { ++advised; };
  Edit<album::TMemoShape>();
  auto* size = Control<QDoubleSpinBox>("edsize");
  TReleaseCounter counter(*size);
  size->setValue(16);
  EXPECT_EQ(advised, 1);
  // The fold alert is not shown here, so this release comes with the advice.
  EXPECT_EQ(counter.Releases, 1);
  Edit<album::TTextShape>();
  Control<QDoubleSpinBox>("edsizetext")->setValue(16);
  // The counter is not reset between shapes: the memo gave 1, the text makes it 2, and the bubble
  // must leave it there.
  EXPECT_EQ(advised, 2);
  Edit<album::TBubbleShape>();
  Control<QDoubleSpinBox>("edsizebubble")->setValue(16);
  EXPECT_EQ(advised, 2) << "a bubble gets no advice";
}

TEST_F(TextPanelsTest, TheSubPagersScrollForMoreOptions) {
  for (const char* name : {"PCMemo", "PCText", "PCBubble"}) {
    // A QTabBar keeps its two scroll arrows as QToolButton children, so exactly two are expected
    // on each pager.
    const auto scrolls = Control<QTabWidget>(name)->tabBar()->findChildren<QToolButton*>();
    ASSERT_EQ(scrolls.size(), 2) << name;
    for (const QToolButton* scroll : scrolls) EXPECT_EQ(scroll->toolTip(), "Mas opciones");
  }
}

TEST_F(TextPanelsTest, FocusAfterADropSelectsTheWholeText) {
  album::TTextShape& text = Edit<album::TTextShape>();
  text.SetText("Texto");
  // The text was set on the shape directly, so the shape is loaded again to bring it into the
  // panel.
  frame->SetShape(&text);
  // Clears any selection left by loading, so the one checked below can only come from
  // FocusTextContent.
  Control<QLineEdit>("EText")->deselect();
  frame->FocusTextContent();
  EXPECT_EQ(Control<QLineEdit>("EText")->selectedText(), "Texto");
  EXPECT_EQ(Control<QTabWidget>("POptions")->currentWidget()->objectName(), "PEditar");
}

}  // namespace
}  // namespace editor
