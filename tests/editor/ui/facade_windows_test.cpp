/*
 * Checks the Qt classes the facade talks to: questions and errors must reach the scripted dialog
 * runner, 64-bit progress counts must keep their proportion on a bar, and an album's view must
 * stay in its panel until that album is released. Each test makes the application first, because
 * Qt widgets cannot exist without it.
 */
#include <gtest/gtest.h>

#include <QProgressBar>

#include "../../foundation/ui/ui_test_app.h"
#include "album/document/document.h"
#include "editor/ui/window/qt_document_host.h"
#include "editor/ui/window/qt_facade_dialogs.h"
#include "editor/ui/window/qt_progress_view.h"
#include "engine/ui/qt_document_view.h"
#include "foundation/ui/frm_progress_bar_he.h"

namespace {

TEST(FacadeWindows, QuestionsAndErrorsGoThroughTheDialogRunner) {
  foundation::App();
  foundation::TScriptedDialogRunner runner;
  editor::TQtFacadeDialogs dialogs;
  runner.AnswerMessage(QMessageBox::Yes);
  runner.AnswerMessage(QMessageBox::No);
  runner.AnswerMessage(QMessageBox::Ok);
  EXPECT_TRUE(dialogs.AskYesNo("¿Sobreescribir?"));
  EXPECT_FALSE(dialogs.AskYesNo("¿Otra vez?"));
  dialogs.ShowError("Imposible");
  ASSERT_EQ(runner.ShownMessages.size(), 3u);
  EXPECT_EQ(runner.ShownMessages[0].Text, QString::fromUtf8("¿Sobreescribir?"));
  EXPECT_EQ(runner.ShownMessages[0].Type, foundation::TMsgDlgType::mtConfirmation);
  EXPECT_EQ(runner.ShownMessages[2].Type, foundation::TMsgDlgType::mtError);
}

// Qt progress bars count in int, so totals past 2,147,483,647 need scaling: 2,500,000,000 of
// 10,000,000,000 must still read as 0.25. The last case divides before multiplying, since
// INT64_MAX * 3 would overflow.
TEST(FacadeWindows, CountsBeyondTheBarKeepTheShareDone) {
  foundation::App();
  foundation::TFRMProgressBarHE window;
  editor::TQtProgressView view(window);
  const struct {
    int64_t total, done;
    double share;
  } cases[] = {
      {10, 5, 0.5},
      {10'000'000'000LL, 2'500'000'000LL, 0.25},
      {INT64_MAX, INT64_MAX / 4 * 3, 0.75},
  };
  for (const auto& c : cases) {
    view.SetMin(0);
    view.SetMax(c.total);
    view.SetPosition(c.done);
    // Guards the division below against a zero maximum.
    ASSERT_GT(window.GetMax(), 0) << c.total;
    EXPECT_NEAR(static_cast<double>(window.GetPosition()) / window.GetMax(), c.share, 1e-6)
        << c.total;
  }
}

}  // namespace

namespace {

TEST(FacadeWindows, TheAlbumFillsItsPanelUntilItIsReleased) {
  foundation::App();
  QWidget panel;
  panel.resize(400, 300);
  editor::TQtDocumentHost host(panel);
  album::TDocument document;
  album::TDocument other;
  host.Adopt(document);
  panel.show();
  QApplication::processEvents();
  ASSERT_NE(host.View(), nullptr);
  EXPECT_EQ(&host.View()->Document(), &document);
  EXPECT_EQ(host.View()->parentWidget(), &panel);
  EXPECT_EQ(host.View()->geometry(), panel.rect());
  // Releasing a document that was not adopted must leave the view alone.
  host.Release(other);
  EXPECT_NE(host.View(), nullptr);
  host.Release(document);
  EXPECT_EQ(host.View(), nullptr);
  // No events are processed after the release, so the view must leave the panel within the call
  // itself.
  EXPECT_EQ(panel.findChild<engine::TQtDocumentView*>(), nullptr);
}

}  // namespace
