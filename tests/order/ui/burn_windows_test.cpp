/*
 * Drives the burn window and its progress window through scripted answers: a test queues what each
 * dialog and message is to receive, then calls ShowBurnDialog, which uses the answers up as the
 * windows appear. A temporary folder poses as the removable drive and an image file as the disc,
 * so the outcome is checked as files. The copying runs on a thread whose calls to the windows wait
 * in a queued dispatcher. The progress window's answer therefore has to run that queue until the
 * expected number of messages has been shown.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <chrono>
#include <filesystem>

#include "../../foundation/ui/ui_test_app.h"
#include "foundation/ui/scripted_dialog_runner.h"
#include "order/ui/frm_burn.h"
#include "order/ui/wnd_burn_progress.h"
#include "platform/queued_dispatcher.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace order {
namespace {

using foundation::Child;
namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// One folder posing as the machine's only removable drive.
class TOneDrive : public TRemovableDrives {
 public:
  explicit TOneDrive(fs::path drive) : FDrive(std::move(drive)) {}
  std::vector<fs::path> List() const override { return {FDrive}; }

 private:
  fs::path FDrive;
};

// The order of the members matters: the paths are built from Dir, Scoped installs the Dispatcher
// declared before it, and Window comes last so that it is destroyed while the dispatcher and the
// scripted dialogs still exist.
class BurnWindowsTest : public ::testing::Test {
 protected:
  BurnWindowsTest() : Scoped(Dispatcher) {
    fs::create_directories(Stick);
    WriteFileBytes(Project, std::string(300 * 1024, 'p'));
    // PHONE2 is empty on purpose: its field must come up empty, and the tests that start a copy or
    // a burn leave it so, which shows that it is not a required one.
    WriteFileBytes(Customer,
                   "[CLIENT]\nNAME=Ana\nSURNAME=Pérez\nADDRESS=Calle Mayor 1\nCITY=Huesca\n"
                   "PHONE1=974000000\nPHONE2=\nEMAIL=ana@example.com\n");
    Window.SetTimeScale(0.001);
  }
  QStringList Messages() const { return foundation::MessageTexts(Dialogs); }
  // Answers the progress window: runs the thread's calls until it has ended, after act.
  void WhileProgressShows(std::function<void(QDialog&)> act = {}) {
    // act is captured by value because the answer runs later, when this helper has long returned.
    Dialogs.AnswerDialog([this, act](QDialog& progress) {
      if (act) act(progress);
      // The wait counts messages, so Expected has to match what the run will show: 2 for a drive
      // question and a closing message, 1 for a cancelled copy. With too high a number the wait
      // lasts the full 60 seconds.
      Dispatcher.ProcessUntil([&] { return Dialogs.ShownMessages.size() >= Expected; },
                              std::chrono::seconds(60));
      return 0;
    });
  }
  // Answers the burn window with a click on its button.
  void Click(const char* button) {
    // Only the pointer to the name is kept until the dialog appears, so callers pass string
    // literals.
    Dialogs.AnswerDialog([this, button](QDialog& window) {
      Child<QPushButton>(window, button)->click();
      return 0;
    });
  }

  QApplication& Application = foundation::App();  // before any widget
  testsupport::TempDir Dir;
  fs::path Stick = Dir / "STICK", Project = Dir / "album.nvb2", Customer = Dir / "temp.burn";
  platform::TQueuedDispatcher Dispatcher;
  platform::TScopedDispatcher Scoped;
  foundation::TScriptedDialogRunner Dialogs;
  size_t Expected = 2;  // the drive question and the closing message
  // "stdio:" with a file path makes the burner write an image file, which the disc test then
  // measures.
  TFrmBurn Window{{"stdio:" + (Dir / "disc.iso").string()}, std::make_shared<TOneDrive>(Stick)};
};

// The answer presses no button, so this also covers leaving the window without starting anything:
// the editor stays open.
TEST_F(BurnWindowsTest, TheCustomerFilePrefillsTheFieldsAndTheWindowKeepsTheEditor) {
  Dialogs.AnswerDialog([this](QDialog& window) {
    EXPECT_EQ(Child<QLineEdit>(window, "ESurname")->text(), QStringLiteral("Pérez"));
    EXPECT_EQ(Child<QLineEdit>(window, "EMail")->text(), QStringLiteral("ana@example.com"));
    EXPECT_TRUE(Child<QLineEdit>(window, "EPhone2")->text().isEmpty());
    return 0;
  });
  EXPECT_EQ(Window.ShowBurnDialog(Project, Customer, false), TBurnProject::kKeepEditor);
}

TEST_F(BurnWindowsTest, AMissingRequiredFieldIsToldAndNothingStarts) {
  Dialogs.AnswerDialog([this](QDialog& window) {
    // The other required fields keep their values from the customer file, so this one alone causes
    // the message.
    Child<QLineEdit>(window, "EPhone1")->clear();
    Child<QPushButton>(window, "btnBurnMemory")->click();
    return 0;
  });
  Dialogs.AnswerMessage(QMessageBox::Ok);
  Window.ShowBurnDialog(Project, Customer, false);
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("Ha de rellenar los campos marcados con un *")});
  // FrmBurn as the only dialog shown means that the progress window was never opened.
  EXPECT_EQ(Dialogs.ShownDialogs, std::vector<QString>{QStringLiteral("FrmBurn")});
  // The old number is still in the file: the form with the emptied field was not saved over it.
  EXPECT_NE(ReadFileBytes(Customer).find("PHONE1=974000000"), std::string::npos);
}

TEST_F(BurnWindowsTest, CopyToARemovableDriveWritesTheCustomerFileAndBothFiles) {
  // The answers follow the course of the run: burn window, progress window, then "yes" to the
  // drive question and "ok" to the closing message. Both messages come up while the progress
  // window's answer is running the dispatcher.
  Dialogs.AnswerDialog([this](QDialog& window) {
    Child<QLineEdit>(window, "ECity")->setText(QStringLiteral("Zaragoza"));
    Child<QPushButton>(window, "btnBurnMemory")->click();
    return 0;
  });
  WhileProgressShows([this](QDialog& progress) {
    const auto* drives = Child<QListWidget>(progress, "lvDrives");
    ASSERT_EQ(drives->count(), 1);
    EXPECT_EQ(drives->item(0)->text().toStdString(), Stick.string());
  });
  Dialogs.AnswerMessage(QMessageBox::Yes);
  Dialogs.AnswerMessage(QMessageBox::Ok);
  int closed = 0;
  Window.OnClosed = [&] { ++closed; };
  EXPECT_EQ(Window.ShowBurnDialog(Project, Customer, false), TBurnProject::kKeepEditor);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Messages(), (QStringList{QString::fromStdString(AskDriveQuestion(Stick.string())),
                                     QStringLiteral("El pedido se ha grabado correctamente")}));
  EXPECT_NE(ReadFileBytes(Customer).find("CITY=Zaragoza"), std::string::npos);
  // The drive was empty before, so its first entry is the folder made for this order; the test
  // need not know its name.
  const fs::path folder = fs::directory_iterator(Stick)->path();
  // The customer file was just seen to hold the new city, so equal bytes prove that the form was
  // saved before the file was copied.
  EXPECT_EQ(ReadFileBytes(folder / "temp.burn"), ReadFileBytes(Customer));
  EXPECT_EQ(ReadFileBytes(folder / "album.nvb2"), ReadFileBytes(Project));
}

TEST_F(BurnWindowsTest, CancellingTheCopyDisablesItsButtonUntilTheThreadHasEnded) {
  // The cancel click comes before the dispatcher runs, so the drive question is not reached and
  // the closing message is the only one.
  Expected = 1;
  Click("btnBurnMemory");
  WhileProgressShows([this](QDialog& progress) {
    Child<QPushButton>(progress, "btnCancel")->click();
    // While the thread has not ended, a second copy cannot be started from the burn window; once
    // everything is over the button is enabled again.
    EXPECT_FALSE(Child<QPushButton>(Window, "btnBurnMemory")->isEnabled());
  });
  Dialogs.AnswerMessage(QMessageBox::Ok);
  Window.ShowBurnDialog(Project, Customer, false);
  EXPECT_EQ(Messages(), QStringList{QStringLiteral(
                            "La escritura ha fallado o ha sido cancelada: Operación cancelada")});
  EXPECT_TRUE(Child<QPushButton>(Window, "btnBurnMemory")->isEnabled());
  EXPECT_TRUE(fs::is_empty(Stick));
}

TEST_F(BurnWindowsTest, BurnsTheOrderToADisc) {
  Click("btnBurnCD");
  WhileProgressShows();
  // The first of the two messages is a question that needs "yes" for the burning to go on; only
  // the last one is compared below.
  Dialogs.AnswerMessage(QMessageBox::Yes);
  Dialogs.AnswerMessage(QMessageBox::Ok);
  EXPECT_EQ(Window.ShowBurnDialog(Project, Customer, false), TBurnProject::kKeepEditor);
  EXPECT_EQ(Messages().back(), QStringLiteral("El proyecto se ha grabado correctamente"));
  EXPECT_EQ(Dialogs.ShownDialogs,
            (std::vector<QString>{QStringLiteral("FrmBurn"), QStringLiteral("WNDBurnProgress")}));
  // The project alone has 300 * 1024 = 307200 bytes, and an image that holds it along with the
  // disc's own structures must be larger.
  EXPECT_GT(fs::file_size(Dir / "disc.iso"), 300u * 1024);
}

}  // namespace
}  // namespace order
