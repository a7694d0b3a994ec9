/*
 * Runs the photo explorer on a real folder tree with a scripted folder picker and a mount table
 * that is an ordinary file. A test sets choice_ and calls BSeldirClick; the picker's hook returns
 * that folder, and the explorer loads it into FrameEntradaSingle1. The settings are also a file in
 * the temporary folder, so tests can spoil it or compare its bytes. The picker belongs to the
 * fixture and is passed to each explorer, so its folder carries over from one explorer to the next
 * within a test.
 */
#include "sources/explorer/frame_explorer_imas2.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/file_ops.h"
#include "sources/browser/thumbnail_sort.h"
#include "sources/drag/do_bitmap_shape.h"
#include "sources/sources_test_support.h"
#include "sources/thumbs/thumbnail_viewer.h"
#include "support/failing_file_ops.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace sources {
namespace {

namespace fs = std::filesystem;

class FrameExplorerImas2Test : public ::testing::Test {
 protected:
  FrameExplorerImas2Test() {
    fs::create_directories(Desktop());
    fs::create_directories(Stick());
    WriteTable(true);
    // Plays the modal dialog from showing to closing. An empty choice_, which is its initial
    // value, makes the hook return false, as Cancel does.
    picker_.OnShowModal = [this] {
      picker_.FormShow();
      picker_.SetFolder(choice_);
      picker_.FormClose();
      return !choice_.empty();
    };
  }
  fs::path Desktop() const { return dir_ / "desk"; }
  fs::path Stick() const { return dir_ / "media" / "STICK" / "fotos"; }
  // Writes a table in the layout of /proc/mounts: device, mount point, type and options. Rewriting
  // it without the second line is how a test pulls out the drive; the folders on disk stay.
  void WriteTable(bool withStick) {
    fs::create_directories(dir_ / "proc");
    testsupport::WriteFileBytes(
        dir_ / "proc" / "mounts",
        "/dev/sda1 / ext4 rw 0 0\n" +
            (withStick ? "/dev/sdb1 " + (dir_ / "media" / "STICK").string() + " vfat rw 0 0\n"
                       : std::string()));
  }
  // The paths are the same at each call, so a second explorer in a test reads what the first one
  // saved. The "user" folder is not created here.
  TFrameExplorerImas2::TSetup Setup() const {
    return {dir_ / "user" / "config_perm.ini", dir_ / "proc" / "mounts", Desktop()};
  }
  std::unique_ptr<TFrameExplorerImas2> NewExplorer() {
    auto explorer = std::make_unique<TFrameExplorerImas2>(picker_, Setup());
    // Attached before LoadSettings, which may already have a failure to report.
    explorer->OnMessage = [this](const std::string& text) { messages_.push_back(text); };
    explorer->InitFrame();
    explorer->LoadSettings();
    return explorer;
  }
  std::vector<std::string> Order(TFrameExplorerImas2& explorer) {
    std::vector<std::string> names;
    for (auto& viewer : explorer.FrameEntradaSingle1().GetViewers())
      names.push_back(fs::path(viewer->FileName()).filename().string());
    return names;
  }

  testsupport::TempDir dir_;
  // Has to stay below dir_: members are initialised in the order of their declaration, and this
  // initialiser already uses dir_ and Desktop().
  TFrmSelectCarpeta picker_{{"/"}, {dir_ / "docs", dir_ / "pics", Desktop()}};
  fs::path choice_;
  std::vector<std::string> messages_;
};

TEST_F(FrameExplorerImas2Test, WithoutSettingsShowsNamesAtZoomOneInLayoutOneOnTheDesktop) {
  auto explorer = NewExplorer();
  EXPECT_EQ(explorer->FrameEntradaSingle1().Zoom(), 1);
  EXPECT_TRUE(explorer->ShowNames());
  EXPECT_EQ(explorer->Layout(), 1);
  EXPECT_EQ(picker_.GetFolder(), Desktop().string());
  EXPECT_TRUE(messages_.empty());
}

// The first save makes the user's folder when it is not there yet.
TEST_F(FrameExplorerImas2Test, SettingsComeBackAsSaved) {
  {
    auto explorer = NewExplorer();
    // Layout 2 keeps the zoom, so the two clicks after it take the zoom from 1 to 3.
    explorer->SetLayout(2);
    explorer->BZoomMesClick();
    explorer->BZoomMesClick();
    explorer->CBShowNamesClick(false);
    picker_.SetFolder(Stick());
    explorer->SaveSettings();
  }
  // Moves the shared picker away, so that finding it on the stick again proves the folder came
  // from the file.
  picker_.SetFolder(Desktop());
  auto explorer = NewExplorer();
  EXPECT_EQ(explorer->FrameEntradaSingle1().Zoom(), 3);
  EXPECT_FALSE(explorer->ShowNames());
  EXPECT_EQ(explorer->Layout(), 2);
  EXPECT_EQ(picker_.GetFolder(), Stick().string());
  EXPECT_TRUE(messages_.empty());
  const std::string ini = testsupport::ReadFileBytes(Setup().SettingsFile);
  EXPECT_NE(ini.find("[EXPLORER]\r\nZOOM=3\r\nSHOW_NAMES=0\r\nLAYOUT=2\r\nLAST_DIR="),
            std::string::npos)
      << ini;
}

TEST_F(FrameExplorerImas2Test, SettingsThatCannotBeReadAreToldAndChangeNothing) {
  fs::create_directories(Setup().SettingsFile);  // a folder where the file should be
  // The stick and not the desktop, so a fallback to the desktop would be noticed.
  picker_.SetFolder(Stick());
  auto explorer = NewExplorer();
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_EQ(explorer->FrameEntradaSingle1().Zoom(), 1);
  EXPECT_EQ(picker_.GetFolder(), Stick().string());
  // The folder in the file's place blocks the save as well, which adds the second message.
  explorer->SaveSettings();
  EXPECT_EQ(messages_.size(), 2u);
}

TEST_F(FrameExplorerImas2Test, ALastFolderThatIsGoneLeavesThePickerWhereItWas) {
  fs::create_directories(dir_ / "user");
  testsupport::WriteFileBytes(Setup().SettingsFile,
                              "[EXPLORER]\r\nLAST_DIR=" + (dir_ / "gone").string() + "\r\n");
  picker_.SetFolder(Stick());
  auto explorer = NewExplorer();
  EXPECT_EQ(picker_.GetFolder(), Stick().string());
}

TEST_F(FrameExplorerImas2Test, ASaveThatFailsLeavesTheOldSettingsOrTheWholeNewOnes) {
  fs::create_directories(dir_ / "user");
  auto explorer = NewExplorer();
  explorer->SaveSettings();
  const std::string before = testsupport::ReadFileBytes(Setup().SettingsFile);
  // Makes the new settings differ from the old; with equal contents, the comparisons below could
  // not tell a kept file from a replaced one.
  explorer->BZoomMesClick();
  std::vector<std::string> found;
  // Each round lets a later file operation fail, starting at n = 0. The loop ends with the first
  // round in which none failed, so it adapts to however many operations a save needs, and the last
  // entry in found is a complete save.
  for (int n = 0;; ++n) {
    // Puts the old file back, since a failure late in the previous round may have left the new one
    // in place.
    testsupport::WriteFileBytes(Setup().SettingsFile, before);
    messages_.clear();
    testsupport::TFailingNth ops(n);
    {
      // The failing operations are confined to this block, so the file is read back with the
      // normal ones.
      platform::TScopedFileOps scoped(ops);
      explorer->SaveSettings();
    }
    found.push_back(testsupport::ReadFileBytes(Setup().SettingsFile));
    if (!ops.Failed()) break;
    EXPECT_EQ(messages_.size(), 1u) << n;
  }
  const std::string after = found.back();
  EXPECT_NE(after.find("ZOOM=2"), std::string::npos);
  // Only a failure once the new file is in place (syncing its folder) may leave the new one.
  for (size_t n = 0; n + 1 < found.size(); ++n)
    EXPECT_TRUE(found[n] == before || found[n] == after) << n << ": " << found[n];
  // A failure of the very first operation has to leave the old file untouched.
  EXPECT_EQ(found.front(), before);
}

TEST_F(FrameExplorerImas2Test, TheSortComboOffersNameSizeDateAndSortsByEach) {
  auto explorer = NewExplorer();
  EXPECT_EQ(explorer->SortItems(), (std::vector<std::string>{"Nombre", "Tamaño", "Fecha"}));
  EXPECT_EQ(explorer->SortIndex(), 0);
  const TSortKind kinds[] = {TSortKind::skName, TSortKind::skSize, TSortKind::skDate};
  // Goes backwards because the combo starts at 0: beginning there could not show that anything
  // changed.
  for (int index : {2, 1, 0}) {
    explorer->cmbSortKindChange(index);
    EXPECT_EQ(explorer->FrameEntradaSingle1().LastSortKind(), static_cast<int>(kinds[index]))
        << index;
  }
}

TEST_F(FrameExplorerImas2Test, AChosenFolderShowsItsPhotosAsPhotoDragObjectsByName) {
  for (const char* name : {"IMG_2.jpg", "img_10.JPG", "a.tif"}) WritePicture(Stick() / name, 8, 8);
  auto explorer = NewExplorer();
  std::string chosen;
  explorer->OnPhotoFolderChosen = [&chosen](const std::string& folder) { chosen = folder; };
  choice_ = Stick();
  explorer->BSeldirClick(true);
  EXPECT_EQ(chosen, Stick().string());
  EXPECT_EQ(explorer->PathText(), Stick().string());
  EXPECT_EQ(explorer->FrameEntradaSingle1().LoadedFolder(), Stick().string());
  // Upper-cased paths by character code: "IMG_10" before "IMG_2".
  EXPECT_EQ(Order(*explorer), (std::vector<std::string>{"a.tif", "img_10.JPG", "IMG_2.jpg"}));
  for (auto& viewer : explorer->FrameEntradaSingle1().GetViewers())
    EXPECT_NE(dynamic_cast<TDOBitmapShape*>(viewer.get()), nullptr);
  EXPECT_FALSE(explorer->Busy());
}

TEST_F(FrameExplorerImas2Test, CancelInThePickerLoadsNothing) {
  WritePicture(Stick() / "a.jpg", 8, 8);
  auto explorer = NewExplorer();
  bool told = false;
  explorer->OnPhotoFolderChosen = [&told](const std::string&) { told = true; };
  // choice_ is still empty, so the picker's hook answers as Cancel.
  explorer->BSeldirClick(true);
  EXPECT_FALSE(told);
  EXPECT_EQ(explorer->FrameEntradaSingle1().GetViewerCount(), 0);
}

TEST_F(FrameExplorerImas2Test, APhotosHintIsBuiltWhenThePointerFirstRestsOnIt) {
  WritePicture(Stick() / "a.jpg", 40, 30);
  auto explorer = NewExplorer();
  choice_ = Stick();
  explorer->BSeldirClick(true);
  TThumbnailViewer& viewer = *explorer->FrameEntradaSingle1().GetViewers().front();
  EXPECT_TRUE(viewer.Hint().empty());
  viewer.MouseEnter();
  // 36 is the length of the two expected lines with their line ends: 5 + 2 + 27 + 2. What follows
  // them in the hint is not compared.
  EXPECT_EQ(viewer.Hint().substr(0, 36), "a.jpg\r\nDimensiones: 40 x 30 pixels\r\n");
}

TEST_F(FrameExplorerImas2Test, ZoomOutStopsAtOne) {
  auto explorer = NewExplorer();
  explorer->BZoomMesClick();
  EXPECT_EQ(explorer->FrameEntradaSingle1().Zoom(), 2);
  // One click is enough to go from 2 to 1; without a floor the three would end at -1.
  for (int i = 0; i < 3; ++i) explorer->BZoomMenysClick();
  EXPECT_EQ(explorer->FrameEntradaSingle1().Zoom(), 1);
}

TEST_F(FrameExplorerImas2Test, LayoutsPlaceThePanelAndResetOrKeepTheZoom) {
  auto explorer = NewExplorer();
  struct Case {
    int layout;
    bool above;
    int panelWidth, panelHeight, pathWidth, zoomInX, zoomInY, zoomAfter;
  };
  // Layouts 0 and 2 share one geometry, and 1 and 3 the other. Within each pair the lower number
  // resets the zoom to 1 and the higher keeps the 3 set before it.
  const Case cases[] = {
      {2, false, 289, 133, 267, 224, 82, 3},
      {0, false, 289, 133, 267, 224, 82, 1},
      {3, true, 150, 160, 140, 112, 125, 3},
      {1, true, 150, 160, 140, 112, 125, 1},
  };
  for (const Case& c : cases) {
    // Set again for each case, because a resetting layout leaves the zoom at 1 and the next case
    // could not show whether it was kept.
    explorer->FrameEntradaSingle1().SetZoom(3);
    explorer->SetLayout(c.layout);
    const TExplorerLayout& g = explorer->LayoutGeometry();
    EXPECT_EQ(g.Above, c.above) << c.layout;
    EXPECT_EQ(g.PanelSize.X, c.panelWidth) << c.layout;
    EXPECT_EQ(g.PanelSize.Y, c.panelHeight) << c.layout;
    EXPECT_EQ(g.Path.Width(), c.pathWidth) << c.layout;
    EXPECT_EQ(g.ZoomIn.Left, c.zoomInX) << c.layout;
    EXPECT_EQ(g.ZoomIn.Top, c.zoomInY) << c.layout;
    // Every control inside the panel.
    for (const platform::TRect& r :
         {g.FolderButton, g.Path, g.SortLabel, g.SortCombo, g.ZoomIn, g.ZoomOut}) {
      EXPECT_GE(r.Left, 0) << c.layout;
      EXPECT_GE(r.Top, 0) << c.layout;
      EXPECT_LE(r.Right, g.PanelSize.X) << c.layout;
      EXPECT_LE(r.Bottom, g.PanelSize.Y) << c.layout;
    }
    EXPECT_EQ(explorer->FrameEntradaSingle1().Zoom(), c.zoomAfter) << c.layout;
  }
}

TEST_F(FrameExplorerImas2Test, ADriveRemovedUnderTheExplorerSendsThePickerToTheDesktop) {
  WritePicture(Stick() / "a.jpg", 8, 8);
  auto explorer = NewExplorer();
  choice_ = Stick();
  explorer->BSeldirClick(true);
  ASSERT_EQ(picker_.GetFolder(), Stick().string());
  WriteTable(true);  // a change that leaves the drive
  // Works off the notifications until none comes for 200 ms, so that none from this write is left
  // to be counted after the drive is removed.
  while (explorer->ShellNotify1().WaitAndProcess(200)) {
  }
  EXPECT_EQ(picker_.GetFolder(), Stick().string());
  WriteTable(false);
  // Tells a handled notification apart from a wait that simply timed out.
  bool reported = false;
  while (explorer->ShellNotify1().WaitAndProcess(500)) reported = true;
  EXPECT_TRUE(reported);
  EXPECT_EQ(picker_.GetFolder(), Desktop().string());
  EXPECT_EQ(explorer->FrameEntradaSingle1().GetViewerCount(), 1) << "the thumbnails stay";
}

TEST_F(FrameExplorerImas2Test, TheShownFolderRemovedSendsThePickerToTheDesktop) {
  WritePicture(Stick() / "a.jpg", 8, 8);
  auto explorer = NewExplorer();
  choice_ = Stick();
  explorer->BSeldirClick(true);
  // Only the folder goes while the mount table still lists the drive, so this loss has to be
  // noticed from the folder itself.
  fs::remove_all(Stick());
  while (explorer->ShellNotify1().WaitAndProcess(500)) {
  }
  EXPECT_EQ(picker_.GetFolder(), Desktop().string());
}

}  // namespace
}  // namespace sources
