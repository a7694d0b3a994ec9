/*
 * Tests how a frame fills with thumbnails when folders are loaded by a worker thread, and how the
 * cells of the grid are placed. The worker hands its calls to a queued dispatcher, and they run
 * only when the test pumps it, so a test can stack up requests while a load is held at its first
 * file. WaitIdle() pumps until the frame stops loading, and after that the viewers can be
 * examined. The last two tests need no worker and use the box and its factories directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/queued_dispatcher.h"
#include "sources/browser/frame_entrada_single.h"
#include "sources/loading/win_control_entrada.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace sources {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ThumbnailLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"a", "b", "c", "d"}) {
      fs::create_directories(dir_ / folder);
      // Three one-byte files for each folder, named after it (a0.jpg to a2.jpg), so a viewer's
      // first letter tells which folder it came from.
      for (int i = 0; i < 3; ++i)
        testsupport::WriteFileBytes(
            dir_ / folder / (std::string(folder) + std::to_string(i) + ".jpg"), "x");
    }
    frame_.OnLoaded = [this](TFrameEntradaSingle&, int) { ++loads_; };
  }
  std::string Folder(const char* name) { return (dir_ / name).string(); }
  void WaitIdle() {
    ASSERT_TRUE(dispatcher_.ProcessUntil([&] { return !frame_.Loading(); }, 10s));
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (auto& viewer : frame_.GetViewers())
      names.push_back(fs::path(viewer->FileName()).filename().string());
    // Sorted so that tests which do not care about loading order can compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Members are destroyed in reverse order, so the frame goes first, while the dispatcher its
  // worker calls is still alive.
  platform::TQueuedDispatcher dispatcher_;
  platform::TScopedDispatcher scoped_{dispatcher_};
  testsupport::TempDir dir_;
  TFrameEntradaSingle frame_;
  int loads_ = 0;
};

TEST_F(ThumbnailLoadingTest, OnlyTheLatestWaitingFolderLoadsAfterTheRunningOne) {
  ASSERT_TRUE(frame_.LoadFolder(Folder("a"), {}, TOperation::opAdd, ""));
  // The worker waits for its first file's call until the test pumps.
  ASSERT_TRUE(frame_.LoadFolder(Folder("b"), {}, TOperation::opAdd, ""));
  ASSERT_TRUE(frame_.LoadFolder(Folder("c"), {}, TOperation::opAdd, ""));
  // There is one waiting place: b takes it, c replaces b and d replaces c. Two loads therefore
  // end, the cancelled a and the complete d, and both count in loads_.
  ASSERT_TRUE(frame_.LoadFolder(Folder("d"), {}, TOperation::opAdd, ""));
  WaitIdle();
  EXPECT_EQ(loads_, 2);
  std::vector<std::string> names = Names();
  // How far a got before the cancel depends on timing, so zero or one of its files is accepted,
  // and they are taken out before d's names are compared exactly.
  const auto fromA = std::count_if(names.begin(), names.end(), [](auto& n) { return n[0] == 'a'; });
  EXPECT_LE(fromA, 1);  // cancelled after at most its first file
  names.erase(std::remove_if(names.begin(), names.end(), [](auto& n) { return n[0] == 'a'; }),
              names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"d0.jpg", "d1.jpg", "d2.jpg"}));
}

TEST_F(ThumbnailLoadingTest, AFileListCancelsTheRunningLoadAndDropsTheWaitingFolder) {
  frame_.LoadFolder(Folder("a"), {}, TOperation::opAdd, "");
  frame_.LoadFolder(Folder("b"), {}, TOperation::opAdd, "");
  // Expected after this call: b never starts, c0.jpg does not appear either, and the cancelled
  // load of a is the only one to report. No folder counts as loaded afterwards.
  frame_.LoadFileList({Folder("c") + "/c0.jpg"}, {}, TOperation::opAdd, "");
  WaitIdle();
  for (const std::string& name : Names()) EXPECT_EQ(name[0], 'a') << name;
  EXPECT_EQ(loads_, 1);
  EXPECT_EQ(frame_.LoadedFolder(), "");
}

TEST_F(ThumbnailLoadingTest, ExtensionsLoadFromTheLastAndOnlyExactlyMatchingNonEmptyFiles) {
  // Each entry tests one rule: sub.jpg is a folder, empty.jpg has no bytes and photo.jpeg has
  // another extension, so all three are left out, while 1.jpg matches ".JPG" because case is
  // ignored.
  const fs::path folder = dir_ / "mixed";
  fs::create_directories(folder / "sub.jpg");
  for (const char* name : {"1.jpg", "2.PNG", "photo.jpeg", "3.bmp"})
    testsupport::WriteFileBytes(folder / name, "x");
  testsupport::WriteFileBytes(folder / "empty.jpg", "");
  frame_.LoadFolder(folder.string(), {".JPG", ".PNG"}, TOperation::opNew, "");
  WaitIdle();
  std::vector<std::string> order;
  for (auto& viewer : frame_.GetViewers())
    order.push_back(fs::path(viewer->FileName()).filename().string());
  // The extensions are taken from the end of the list, so the .PNG file comes before the .JPG one.
  EXPECT_EQ(order, (std::vector<std::string>{"2.PNG", "1.jpg"}));
  for (size_t i = 0; i < frame_.GetViewers().size(); ++i) {
    EXPECT_EQ(frame_.GetViewers()[i]->Index(), static_cast<int>(i));
    EXPECT_FALSE(frame_.GetViewers()[i]->Visible());  // shown by the owner's sort
  }
}

TEST_F(ThumbnailLoadingTest, AddAppendsAndNewReplaces) {
  frame_.LoadFolder(Folder("a"), {}, TOperation::opNew, "");
  WaitIdle();
  frame_.LoadFolder(Folder("b"), {}, TOperation::opAdd, "");
  WaitIdle();
  // Three viewers from a plus three from b; the opNew load that follows leaves just the three of
  // c.
  EXPECT_EQ(frame_.GetViewerCount(), 6);
  frame_.LoadFolder(Folder("c"), {}, TOperation::opNew, "");
  WaitIdle();
  EXPECT_EQ(Names(), (std::vector<std::string>{"c0.jpg", "c1.jpg", "c2.jpg"}));
}

TEST_F(ThumbnailLoadingTest, TheSameFolderLoadsOnceUntilCleared) {
  EXPECT_TRUE(frame_.LoadFolder(Folder("a"), {}, TOperation::opNew, ""));
  WaitIdle();
  // False means that no load was started, since this folder is already the loaded one. Clear()
  // forgets it along with the viewers, so the same request works again.
  EXPECT_FALSE(frame_.LoadFolder(Folder("a"), {}, TOperation::opNew, ""));
  frame_.Clear();
  EXPECT_EQ(frame_.GetViewerCount(), 0);
  EXPECT_TRUE(frame_.LoadFolder(Folder("a"), {}, TOperation::opNew, ""));
  WaitIdle();
  EXPECT_EQ(frame_.GetViewerCount(), 3);
}

TEST_F(ThumbnailLoadingTest, AFrameFreedDuringALoadJoinsItsWorkerAndGetsNoCall) {
  auto frame = std::make_unique<TFrameEntradaSingle>();
  int loaded = 0;
  frame->OnLoaded = [&](TFrameEntradaSingle&, int) { ++loaded; };
  frame->LoadFolder(Folder("a"), {}, TOperation::opNew, "");
  ASSERT_TRUE(dispatcher_.WaitForCalls(5s));  // the worker waits for its first call
  // The worker is blocked on a call nobody has run yet, so the destructor has to release it before
  // joining; otherwise this line would hang.
  frame.reset();
  dispatcher_.ProcessPending();  // the dropped call must not reach the freed frame
  EXPECT_EQ(loaded, 0);
}

TEST(ThumbnailGrid, CellsFillRowsWithOnePixelBetween) {
  TThumbnailBox box;
  box.SetClientSize(600, 184);
  TWinControlEntrada entry;
  entry.SetFamilies({&box});
  TThumbnailViewer viewer({});
  std::vector<platform::TPoint> cells;
  for (int i = 0; i < 6; ++i) cells.push_back(entry.NextCellPosition(viewer));
  // Columns step by 111 and rows by 81, a cell of 110 x 80 plus the pixel between. The fifth cell
  // is at 4 * 111 + 1 = 445, and the sixth starts the second row at 5 + 81 = 86.
  EXPECT_EQ(cells[0], (platform::TPoint{1, 5}));
  EXPECT_EQ(cells[4], (platform::TPoint{4 * 111 + 1, 5}));  // Trunc(579 / 111) = 5 columns
  EXPECT_EQ(cells[5], (platform::TPoint{1, 86}));
}

TEST(ThumbnailGrid, FactoriesNeedAnOwnFamily) {
  TThumbnailBox box;
  TThumbnailLoader family(&box);
  try {
    // The box already belongs to family, so a second factory for it must be refused. The try block
    // lets the message be checked too, and FAIL() covers the case where nothing is thrown.
    TWCFThumbnailViewer second(&family, &box);
    FAIL();
  } catch (const EFactoryError& e) {
    EXPECT_NE(std::string(e.what()).find("alliberar abans"), std::string::npos);
  }
  EXPECT_THROW(TWCFThumbnailViewer(nullptr, &box), EFactoryError);
}

}  // namespace
}  // namespace sources
