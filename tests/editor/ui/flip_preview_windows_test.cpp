/*
 * Drives the preview from the album to the screen: the frame exports the book and hosts the
 * viewer, and the preview window around it reports failures and uses timers to show a tip or close
 * itself. Dialogs go to a scripted runner, so answers are queued before the step that opens one.
 * Timers fire only while a test pumps events, which lets it inspect them first.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <string>

#include "editor/ui/flipbook/flip_book_view.h"
#include "editor/ui/flipbook/flip_form_alert_preview.h"
#include "editor/ui/flipbook/flip_form_preview.h"
#include "editor/ui/flipbook/flip_frame_preview.h"
#include "flipbook/flip_book_fixture.h"
#include "foundation/ui/frm_progress_bar_he.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/scripted_dialog_runner.h"
#include "support/files.h"
#include "ui/flip_ui_events.h"
#include "ui/ui_test_app.h"

namespace editor {
namespace {

using flipbooktest::LeftColor;

class FlipPreviewWindowsTest : public flipbooktest::FlipBookTest {
 protected:
  FlipPreviewWindowsTest() { foundation::App(); }

  // The colour a quarter of the book in from its left edge.
  static QColor LeftSide(TFlipBookView& view) {
    // The middle row is taken from the book itself, since the viewer's size depends on the frame
    // around it.
    const QRect book = view.BookRect();
    return view.grab().toImage().pixelColor(book.left() + book.width() / 4, book.center().y());
  }
  // Allows each channel to differ by 12 from the packed colour, whose red, green and blue lie in
  // bits 16, 8 and 0 upwards.
  static bool Near(QColor a, platform::TColor32 b) {
    return std::abs(a.red() - static_cast<int>((b >> 16) & 0xFF)) <= 12 &&
           std::abs(a.green() - static_cast<int>((b >> 8) & 0xFF)) <= 12 &&
           std::abs(a.blue() - static_cast<int>(b & 0xFF)) <= 12;
  }

  foundation::TScriptedDialogRunner dialogs_;
};

// Book pages 10/11 show spread 5 of a book of 20 pages opened at page 15: page 5 is a
// placeholder until the viewer asks for it.
TEST_F(FlipPreviewWindowsTest, TheFrameRendersThePagesTheViewerTurnsTo) {
  MakeAlbum(20);
  TFramePreview frame;
  frame.resize(1024, 728);
  frame.show();
  ASSERT_TRUE(frame.ShowBook(document_, 15, false));
  TFlipBookView& view = *frame.Player();
  // Turns must end at once, because the colour is sampled without waiting.
  view.SetTurnDuration(0);
  EXPECT_EQ(view.size(), frame.contdoc->size());
  EXPECT_EQ(view.Spread(), 15);
  // Proves that opening the book did not render this page, so the turn below is what causes it.
  EXPECT_FALSE(document_.GetPage(5)->PreviewRendered());
  view.TurnTo(5);
  // No events are pumped after TurnTo, so the page must be rendered before that call returns.
  EXPECT_TRUE(document_.GetPage(5)->PreviewRendered());
  EXPECT_TRUE(Near(LeftSide(view), LeftColor(5))) << LeftSide(view).name().toStdString();
  EXPECT_TRUE(dialogs_.ShownMessages.empty());
  frame.resize(600, 400);
  EXPECT_EQ(view.size(), frame.contdoc->size()) << "the viewer follows its panel";
  // The reference view was taken from Player, which is null from here on, so it is not used after
  // this call.
  frame.FreePlayer();
  EXPECT_EQ(frame.Player(), nullptr);
}

TEST_F(FlipPreviewWindowsTest, ThePreviewWindowShowsTheCurrentPageAndThenTheTip) {
  MakeAlbum(6);
  document_.SetCurrentPage(3);
  TFormPreview window;
  bool closed = false;
  window.OnClosed = [&] { closed = true; };
  // Queued before the preview opens, as the tip appears later, from the timer, while events are
  // being pumped.
  dialogs_.AnswerDialog([](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "FormAlertPreview");
    return static_cast<int>(QDialog::Accepted);
  });
  window.ShowPreview(document_);
  TFlipBookView* view = window.FramePreview1->Player();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Spread(), 3);
  EXPECT_EQ(window.windowTitle(), "Vista preliminar");
  // ShowPreview only starts the timer. Its 500 ms pass within the 700 ms pumped below, and the tip
  // is shown then.
  EXPECT_TRUE(window.TAlert->isActive());
  EXPECT_EQ(window.TAlert->interval(), 500);
  fliptest::Pump(700);
  EXPECT_EQ(dialogs_.ShownDialogs, std::vector<QString>{"FormAlertPreview"});
  // The document's automatic page update stays off while the preview is open. The test finds it on
  // again after RestoreDocument, which it calls itself once the window has closed.
  EXPECT_FALSE(document_.AutoPageUpdate());
  window.btnok->click();
  EXPECT_TRUE(closed);
  window.RestoreDocument();
  EXPECT_TRUE(document_.AutoPageUpdate());
}

TEST_F(FlipPreviewWindowsTest, ABookThatCannotBeWrittenIsReportedAndTheWindowCloses) {
  MakeAlbum(2);
  // Added behind two good pages, so the album has a cover and the failure comes from writing the
  // book.
  AddPage(std::make_unique<flipbooktest::TBrokenPage<album::TDoublePage>>());
  dialogs_.AnswerMessage(QMessageBox::Ok);
  TFormPreview window;
  window.ShowPreview(document_);
  ASSERT_EQ(dialogs_.ShownMessages.size(), 1u);
  EXPECT_TRUE(dialogs_.ShownMessages[0].Text.startsWith(
      "Se ha producido un error en la previsualización:\r\n"))
      << dialogs_.ShownMessages[0].Text.toStdString();
  // The message joins a fixed heading with the text of the failure, so the cause reaches the user.
  EXPECT_TRUE(dialogs_.ShownMessages[0].Text.contains("broken page"));
  // After a failure the closing timer runs in place of the tip's, and the window is gone within
  // the 1200 ms pumped below.
  EXPECT_FALSE(window.TAlert->isActive());
  EXPECT_TRUE(window.TClose->isActive());
  fliptest::Pump(1200);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(FlipPreviewWindowsTest, AnAlbumWithoutACoverShowsNothingAndTheWindowCloses) {
  // The only page is an inner double page. Unlike a failed export this gives no message, yet the
  // window takes the same way out through its closing timer.
  AddPage(std::make_unique<album::TDoublePage>());
  TFormPreview window;
  window.ShowPreview(document_);
  EXPECT_TRUE(dialogs_.ShownMessages.empty());
  EXPECT_FALSE(window.TAlert->isActive());
  EXPECT_TRUE(window.TClose->isActive());
}

TEST_F(FlipPreviewWindowsTest, ProgressShowsTheLoadingTitleWithThePercent) {
  TFramePreview frame;
  frame.ShowExportProgress(40);
  // Fetches the progress window that the frame has just written to, so the frame needs no accessor
  // for it.
  foundation::TFRMProgressBarHE& progress = foundation::GetProgressBarHE(false);
  EXPECT_EQ(progress.Ltitulo->text(), "Cargando previsualización (40%)");
  EXPECT_EQ(progress.ProgressBar2->maximum(), 100);
  EXPECT_EQ(progress.ProgressBar2->value(), 40);
  // The time label must be left blank, as the export reports only a percentage.
  EXPECT_TRUE(progress.LTime2->text().isEmpty());
}

TEST_F(FlipPreviewWindowsTest, TheTipIsNotShownOnceTickedAway) {
  TFormAlertPreview alert;
  EXPECT_TRUE(alert.WantsToShow());
  // The tick alone decides the answer; the tip need not be shown or closed first.
  alert.chkNoMostrar->setChecked(true);
  EXPECT_FALSE(alert.WantsToShow());
}

}  // namespace
}  // namespace editor
