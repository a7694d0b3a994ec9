/*
 * Exercises the open-project window on temporary folders, from listing and selecting projects to
 * opening, deleting and repairing them. The fixture builds the window on the first call of
 * Window(), so a test can lay out files before that call and the window finds them. Message boxes
 * are answered from a queue: each answer has to be queued before the action that raises its
 * message. Afterwards the tests compare the recorded messages, the choices passed to OnChoice and
 * the files on disk.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>

#include "../../foundation/ui/ui_test_app.h"
#include "foundation/settings/mru.h"
#include "packages/package.h"
#include "persist/persist_manager.h"
#include "projects/project_files_fixture.h"
#include "shell/projects/open_project_actions.h"
#include "shell/projects/project_selection.h"
#include "shell/ui/projects/form_open_alb.h"
#include "shell/ui/projects/frame_open_doc_xml.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using foundation::MessageTexts;

class OpenProjectWindowTest : public ::testing::Test {
 protected:
  OpenProjectWindowTest() {
    // "gone" below is left out on purpose, so the recent list holds one folder that does not
    // exist.
    for (const fs::path& folder : {Documents(), Desktop(), Recent()})
      fs::create_directories(folder);
    // A mount table of our own with the single drive "/" keeps the drive list independent of the
    // machine that runs the tests.
    ProjectFiles::File(MountTable(), "/dev/sda1 / ext4 rw 0 0\n");
    // One recent folder is new, one repeats the desktop and one is missing. Of these, the drive
    // list should gain just the first.
    mru_.Projects = {Recent().string(), Desktop().string(), (root_ / "gone").string()};
  }

  fs::path Documents() const { return root_ / "docs"; }
  fs::path Desktop() const { return root_ / "escritorio"; }
  fs::path Recent() const { return root_ / "viajes"; }
  fs::path MountTable() const { return root_ / "mounts"; }

  // Builds and shows the window once, then returns the same one until window_ is reset. Files that
  // the window reads while it is being built must exist before the first call.
  TFormOpenAlb& Window() {
    if (!window_) {
      TOpenProjectSetup setup;
      setup.ExecutableDir = files_.Bin();
      setup.Folders = {Documents(), files_.Folder(), Desktop(), files_.Folder().parent_path()};
      setup.ApplicationName = "photobook";
      setup.MountTable = MountTable();
      window_ = std::make_unique<TFormOpenAlb>(setup, manager_, mru_);
      // Records each choice with the number of messages shown so far, which lets a test prove that
      // a message came before the opening. The returned opens_ tells the window whether the
      // project opened.
      window_->OnChoice = [this](int code) {
        choices_.push_back({code, int(dialogs_.ShownMessages.size())});
        return opens_;
      };
      window_->ShowAndRaise();
    }
    return *window_;
  }
  // Returns the texts in row order; tests that do not care about the order sort them first.
  QStringList Items(const char* list) {
    QStringList texts;
    auto* view = foundation::Child<QListWidget>(Window(), list);
    for (int row = 0; row < view->count(); ++row) texts << view->item(row)->text();
    return texts;
  }
  // Selecting a file whose thumbnails cannot be read raises a message, so queue its answer first.
  // A failed ASSERT leaves this helper only, and the calling test goes on.
  void Select(const fs::path& file) {
    Window().SelectFile(file);
    ASSERT_EQ(Window().Selected().File, file);
  }
  void PressInList(int key, Qt::KeyboardModifiers modifiers) {
    // sendEvent delivers at once and does not take ownership, so an event on the stack is enough.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(Window().FrameOpenDocXML1->JamShelllist1, &press);
  }
  // Asks whether the button would show if its window did, so the answer does not depend on the
  // window being on screen.
  bool DeleteShown() { return Window().BDelete->isVisibleTo(&Window()); }

  // Comes first because widgets need the application object. Further down, mru_ takes its path
  // from root_, and window_ follows the manager_ and mru_ it is given, so it is destroyed before
  // them.
  bool appMade_ = (foundation::App(), true);
  ProjectFiles files_;
  testsupport::TempDir root_;
  foundation::TScriptedDialogRunner dialogs_;
  foundation::TMRU mru_{root_ / "MRU.dat"};
  persist::TPersistManager manager_;
  std::unique_ptr<TFormOpenAlb> window_;
  struct Choice {
    int code;
    int messagesBefore;
  };
  std::vector<Choice> choices_;
  bool opens_ = true;
};

TEST_F(OpenProjectWindowTest, AlbumPackagesAreListedOnlyBesideAnExpertFile) {
  for (const char* name : {"a.nvc", "c.nvb2", "d.nvb3"}) files_.FileInFolder(name);
  files_.Store("b", {"TAPA.jpg"});
  QStringList listed = Items("JamShelllist1");
  listed.sort();
  EXPECT_EQ(listed, (QStringList{"a.nvc", "b.nvc2"}));
  // Drops the first window so that the next Items call builds a new one, after the expert file has
  // been written.
  window_.reset();
  ProjectFiles::File(files_.Bin() / "expert", "");
  listed = Items("JamShelllist1");
  listed.sort();
  EXPECT_EQ(listed, (QStringList{"a.nvc", "b.nvc2", "c.nvb2", "d.nvb3"}));
}

TEST_F(OpenProjectWindowTest, TheDriveListEndsWithTheUserFoldersAndTheOtherRecentOnes) {
  auto* drives = foundation::Child<QComboBox>(Window(), "spSkinDriveComboBox1");
  QStringList folders;
  for (int row = 0; row < drives->count(); ++row) folders << drives->itemData(row).toString();
  // "/" comes from the mount table. The desktop appears once although it is also a recent folder,
  // and "gone" is absent.
  EXPECT_EQ(folders, (QStringList{"/", QString::fromStdString(Documents().string()),
                                  QString::fromStdString(files_.Folder().string()),
                                  QString::fromStdString(Desktop().string()),
                                  QString::fromStdString(Recent().string())}));
  EXPECT_EQ(drives->itemText(2), QStringLiteral("Mis Proyectos photobook"));
  drives->setCurrentIndex(4);
  // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the test
  // emits it.
  emit drives->activated(4);
  EXPECT_EQ(Window().FrameOpenDocXML1->CurrentFolder(), Recent());
}

TEST_F(OpenProjectWindowTest, AStoreShowsItsPagesInPageOrderAndItsMainThumbnail) {
  // The pages are stored out of order. Plain text order would put page 10 before page 2; the
  // window must compare numbers, with "3-4" placed by its first one.
  const fs::path store =
      files_.Store("viaje", {"P\xC3\xA1gina 10.jpg", "TAPA.jpg", "P\xC3\xA1gina 2.jpg",
                             "P\xC3\xA1gina 1.jpg", "3-4.jpg"});
  Select(store);
  EXPECT_EQ(Items("ThumbsViewer"),
            (QStringList{"TAPA", "P\xC3\xA1gina 1", "P\xC3\xA1gina 2", "3-4", "P\xC3\xA1gina 10"}));
  EXPECT_EQ(Window().Selected().ProductId, "P100");
  EXPECT_TRUE(DeleteShown());
  // The main thumbnail (red) is painted into the list.
  const QImage shown = Window().FrameOpenDocXML1->JamShelllist1->grab().toImage();
  // Counts clearly red pixels, each true condition adding 1. The loose colour limits leave room
  // for scaling and compression.
  int red = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      const QColor c = shown.pixelColor(x, y);
      red += c.red() > 160 && c.green() < 80 && c.blue() < 80;
    }
  EXPECT_GT(red, 100);
}

TEST_F(OpenProjectWindowTest, AnOldProjectIsToldOfItsConversionBeforeItOpens) {
  const fs::path legacy = files_.FileInFolder("antiguo.nvc");
  dialogs_.AnswerMessage(QMessageBox::Ok);  // its thumbnails cannot be read
  Select(legacy);
  // Queued only after Select has used up the first answer; this one is for the conversion notice
  // that btnNextClick raises.
  dialogs_.AnswerMessage(QMessageBox::Ok);
  Window().btnNextClick();
  ASSERT_EQ(dialogs_.ShownMessages.size(), 2u);
  EXPECT_EQ(dialogs_.ShownMessages[0].Text, TProjectSelection::kNoThumbnails);
  EXPECT_EQ(dialogs_.ShownMessages[1].Text,
            QString::fromStdString(*TOpenProjectActions::ConversionNotice(legacy)));
  ASSERT_EQ(choices_.size(), 1u);
  EXPECT_EQ(choices_[0].code, 0);
  EXPECT_EQ(choices_[0].messagesBefore, 2) << "the notice comes before the opening";
  EXPECT_EQ(mru_.Projects.back(), files_.Folder().string());
}

// The tree shows the user's own folders, not the whole file system from "/"; a folder outside
// them shows from its drive.
TEST_F(OpenProjectWindowTest, TheTreeStartsAtTheUsersHome) {
  QTreeView* tree = Window().FrameOpenDocXML1->shellTree;
  // The cast is unchecked: it holds only while the tree shows a QFileSystemModel directly, with no
  // proxy model between.
  const auto* folders = static_cast<const QFileSystemModel*>(tree->model());
  EXPECT_EQ(folders->filePath(tree->rootIndex()),
            QString::fromStdString(files_.Folder().parent_path().string()));
  EXPECT_EQ(folders->filePath(tree->currentIndex()),
            QString::fromStdString(files_.Folder().string()));
  // Recent() lies in another temporary folder than the projects, so the tree has to move its root
  // up to the drive.
  Window().FrameOpenDocXML1->ShowFolder(Recent());
  EXPECT_EQ(folders->filePath(tree->rootIndex()), QStringLiteral("/")) << "outside the home";
}

// Back at the window for another project, nothing is selected: no page thumbnails of the
// project chosen last time, and no "Eliminar proyecto" for it.
TEST_F(OpenProjectWindowTest, ShownAgainTheWindowShowsNoThumbnailsOfTheLastProject) {
  Select(files_.Store("viaje", {"TAPA.jpg", "Página 1.jpg"}));
  auto* thumbs = foundation::Child<QListWidget>(Window(), "ThumbsViewer");
  ASSERT_EQ(thumbs->count(), 2);
  ASSERT_TRUE(DeleteShown());
  // The same window is hidden and shown again, not rebuilt, so thumbs stays valid and any leftover
  // selection would be seen.
  Window().hide();
  Window().ShowAndRaise();
  EXPECT_EQ(thumbs->count(), 0);
  EXPECT_EQ(foundation::Child<QListWidget>(Window(), "JamShelllist1")->currentItem(), nullptr);
  EXPECT_TRUE(Window().Selected().File.empty());
  EXPECT_FALSE(DeleteShown());
}

TEST_F(OpenProjectWindowTest, NextWithoutAFileAndBack) {
  Window();
  dialogs_.AnswerMessage(QMessageBox::Ok);
  Window().btnNextClick();
  EXPECT_EQ(MessageTexts(dialogs_),
            QStringList{QString::fromUtf8(TOpenProjectActions::kSelectFirst)});
  Window().show();
  foundation::Child<QPushButton>(Window(), "btnBack")->click();
  // The single entry comes from Back: Next without a file did not reach OnChoice.
  ASSERT_EQ(choices_.size(), 1u);
  EXPECT_EQ(choices_[0].code, 1);
  EXPECT_FALSE(Window().isVisible()) << "the window is left, not kept behind the start page";
}

TEST_F(OpenProjectWindowTest, AStoreThatFailsToOpenCanGoBackToItsPreviousSave) {
  // Storing twice under one name gives the second save an earlier one to go back to.
  files_.Store("viaje", {"TAPA.jpg"}, 3, "<def primero/>");
  const fs::path store = files_.Store("viaje", {"TAPA.jpg"}, 3, "<def segundo/>");
  Select(store);
  // OnChoice now reports a failed opening, which leads to the restore question and, after Yes, to
  // the confirmation.
  opens_ = false;
  dialogs_.AnswerMessage(QMessageBox::Yes);
  dialogs_.AnswerMessage(QMessageBox::Ok);
  Window().btnNextClick();
  EXPECT_EQ(MessageTexts(dialogs_),
            (QStringList{QString::fromStdString(TOpenProjectActions::RestoreQuestion()),
                         QString::fromUtf8(TOpenProjectActions::kRestored)}));
  EXPECT_EQ(packages::TPackage::LoadStoreFileToMemory(store, "viaje.def", "")->Size(),
            std::string("<def primero/>").size());
}

TEST_F(OpenProjectWindowTest, DeleteAsksWithTheFileNameAndKeepsTheFileOnNo) {
  const fs::path store = files_.Store("viaje", {"TAPA.jpg"});
  Select(store);
  dialogs_.AnswerMessage(QMessageBox::No);
  Window().BDeleteClick();
  EXPECT_TRUE(fs::exists(store));
  // The No left the selection in place, so the second click needs no new Select.
  dialogs_.AnswerMessage(QMessageBox::Yes);
  Window().BDeleteClick();
  EXPECT_FALSE(fs::exists(store));
  // The literal is split after \xBF because a hex escape takes in every hex digit that follows,
  // and the E would count as one.
  EXPECT_EQ(MessageTexts(dialogs_).last(), QString::fromStdString("\xC2\xBF"
                                                                  "Eliminar el archivo?" +
                                                                  store.string() + "?"));
  EXPECT_TRUE(Items("JamShelllist1").isEmpty());
  EXPECT_TRUE(Window().Selected().File.empty());
  EXPECT_FALSE(DeleteShown());
}

TEST_F(OpenProjectWindowTest, CtrlRAloneRepairsAStore) {
  const fs::path store = files_.Store("viaje", {"TAPA.jpg", "1.jpg"});
  Select(store);
  // No answers are queued for these two presses; neither Ctrl+Shift+R nor R alone may raise a
  // message.
  PressInList(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
  PressInList(Qt::Key_R, Qt::NoModifier);
  EXPECT_TRUE(dialogs_.ShownMessages.empty()) << "only Ctrl+R repairs";
  dialogs_.AnswerMessage(QMessageBox::Yes);
  dialogs_.AnswerMessage(QMessageBox::Ok);
  PressInList(Qt::Key_R, Qt::ControlModifier);
  ASSERT_EQ(dialogs_.ShownMessages.size(), 2u);
  EXPECT_EQ(dialogs_.ShownMessages[0].Text,
            QString::fromStdString(TOpenProjectActions::RepairQuestion(store)));
  // The message type tells a successful repair from a failed one; the text is printed if the check
  // fails.
  EXPECT_EQ(dialogs_.ShownMessages[1].Type, foundation::TMsgDlgType::mtInformation)
      << dialogs_.ShownMessages[1].Text.toStdString();
  EXPECT_EQ(packages::TPackage::CountStoreFiles(store, "THUMBS", "*.*"), 2);
}

TEST_F(OpenProjectWindowTest, CtrlROnAnOldProjectAsksAndDoesNothing) {
  const fs::path legacy = files_.FileInFolder("antiguo.nvc", "old bytes");
  dialogs_.AnswerMessage(QMessageBox::Ok);
  Select(legacy);
  dialogs_.AnswerMessage(QMessageBox::Yes);
  PressInList(Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(MessageTexts(dialogs_).last(),
            QString::fromStdString(TOpenProjectActions::RepairQuestion(legacy)));
  // The two messages are the thumbnail warning and the repair question. Even after Yes no result
  // message follows, and the file keeps its bytes.
  EXPECT_EQ(dialogs_.ShownMessages.size(), 2u);
  EXPECT_EQ(testsupport::ReadFileBytes(legacy), "old bytes");
}

TEST_F(OpenProjectWindowTest, ADamagedStoreThatCannotBeRepairedIsToldAsAnError) {
  // The extension is that of a store but the content is not, so both reading the thumbnails and
  // repairing fail.
  const fs::path store = files_.FileInFolder("roto.nvc2", "not a container");
  dialogs_.AnswerMessage(QMessageBox::Ok);  // its thumbnails cannot be read
  Select(store);
  dialogs_.AnswerMessage(QMessageBox::Yes);
  dialogs_.AnswerMessage(QMessageBox::Ok);
  PressInList(Qt::Key_R, Qt::ControlModifier);
  ASSERT_EQ(dialogs_.ShownMessages.size(), 3u);
  EXPECT_EQ(dialogs_.ShownMessages[2].Type, foundation::TMsgDlgType::mtError);
  const QString told = dialogs_.ShownMessages[2].Text;
  // Either outcome is accepted: the repair did not start, or it failed and the details follow on a
  // new line.
  EXPECT_TRUE(told == QString::fromUtf8(TOpenProjectActions::kRepairNotStarted) ||
              told.startsWith(QString::fromUtf8(TOpenProjectActions::kRepairFailed) + "\r\n"))
      << told.toStdString();
  EXPECT_TRUE(Window().Selected().File.empty());
}

TEST_F(OpenProjectWindowTest, MyAccountOpensTheCustomerAreaOfTheInstallationsDistributor) {
  // Written before the first Window() call. The distributor key is in mixed case, and the address
  // must still carry 2051.
  testsupport::WriteFileBytes(files_.Bin() / "connect.cfg",
                              "[IDS]\r\nidDiST=2051\r\nPAYSERVICES=127.0.0.1:8089/pay/\r\n");
  std::vector<std::string> opened;
  Window().OpenUrl = [&](const std::string& url) { opened.push_back(url); };
  foundation::Child<QPushButton>(Window(), "JvXPButton1")->click();
  ASSERT_EQ(opened.size(), 1u);
  // rfind with position 0 tests for a prefix, so whatever follows "idm=" is left open.
  EXPECT_EQ(opened[0].rfind("http://127.0.0.1:8089/pay/?id_distribuidor=2051&idm=", 0), 0u)
      << opened[0];
}

}  // namespace
}  // namespace shell
