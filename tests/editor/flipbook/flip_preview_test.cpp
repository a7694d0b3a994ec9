/*
 * Drives the preview as the editor and its viewer do: ShowBook writes a book with only some pages
 * rendered, and PlayerCommand renders more as the viewer turns pages. The tests tell the state of
 * a page from the width of its pictures: 236 pixels when rendered, 5 for a placeholder, 50 for the
 * blank that replaces a failed page. They also cover the document flags the preview changes and
 * gives back, and the choice of the preview folder.
 */
#include "editor/flipbook/flip_preview.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/flipbook/flip_book_config.h"
#include "flip_book_fixture.h"
#include "packages/package.h"
#include "platform/file_ops.h"
#include "support/failing_file_ops.h"
#include "support/files.h"

namespace editor {
namespace {

using flipbooktest::FlipBookTest;

class FlipPreviewTest : public FlipBookTest {
 protected:
  FlipPreviewTest() {
    preview_.OnError = [this](const std::string& message) { errors_.push_back(message); };
  }
  // Reads the left half of an inner page from disk, so page 7 is looked up as BODY_12. The page
  // must be 1 or higher, as the cover has no body file.
  int HalfWidth(int page) const {
    return Load(preview_.PreviewFolder() / TFlipBookConfig::BodyFile(2 * page - 2)).Width();
  }
  // Starts at 1, because the cover is not part of the rendering window.
  std::vector<int> RenderedPages() const {
    std::vector<int> pages;
    for (int i = 1; i < document_.GetPageCount(); ++i)
      if (document_.GetPage(i)->PreviewRendered()) pages.push_back(i);
    return pages;
  }

  TFlipPreview preview_;
  std::vector<std::string> errors_;
};

TEST_F(FlipPreviewTest, ShowsTheBookInThePreviewFolderSizedByTheCover) {
  MakeAlbum(11);
  ASSERT_TRUE(preview_.ShowBook(document_, 5, false));
  EXPECT_EQ(preview_.PreviewFolder(), packages::TPackage::GetTempDir() / "preview");
  const TFlipBookConfig config = TFlipBookConfig::Load(preview_.PreviewFolder());
  EXPECT_EQ(config.Width, 800);
  EXPECT_EQ(config.Height, 400);
  EXPECT_EQ(config.FirstPage, 10);
  EXPECT_EQ(RenderedPages(), (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// The viewer at book pages 14/15 shows spread 7: pages 4 to 11 are needed, of which 4 to 7 still
// wait in a book of 20 pages opened at page 10.
TEST_F(FlipPreviewTest, TurningRendersThePlaceholdersAroundTheSpread) {
  MakeAlbum(20);
  ASSERT_TRUE(preview_.ShowBook(document_, 10, false));
  for (int i = 4; i <= 7; ++i) EXPECT_EQ(HalfWidth(i), 5) << i;
  preview_.PlayerCommand("onFlip", "14/15");
  for (int i = 4; i <= 11; ++i) EXPECT_EQ(HalfWidth(i), 236) << i;
  EXPECT_EQ(HalfWidth(3), 5) << "outside the spread's window";
  // Opening at page 10 had already rendered 1, 8 to 13 and 17 to 19, and the turn added 4 to 7.
  // Pages 2, 3 and 14 to 16 still wait.
  EXPECT_EQ(RenderedPages(), (std::vector<int>{1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 17, 18, 19}));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(FlipPreviewTest, ArgumentsThatAreNoPageRenderTheFirstPages) {
  MakeAlbum(20);
  // Opened far from the start, so that pages 2 to 4 are still placeholders when the command
  // arrives.
  ASSERT_TRUE(preview_.ShowBook(document_, 15, false));
  preview_.PlayerCommand("onFlip", "cover");
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(HalfWidth(i), 236) << i;
  EXPECT_EQ(HalfWidth(5), 5);
}

TEST_F(FlipPreviewTest, APageThatFailsWhenTurnedToIsReportedAndShowsBlank) {
  MakeAlbum(12);
  AddPage(std::make_unique<flipbooktest::TBrokenPage<album::TDoublePage>>());
  // The three spreads after the broken page keep it away from the end of the album, whose last
  // pages are rendered on opening. It is then first rendered by the turn.
  AddPage(std::make_unique<album::TDoublePage>());
  AddPage(std::make_unique<album::TDoublePage>());
  AddPage(std::make_unique<album::TDoublePage>());
  ASSERT_TRUE(preview_.ShowBook(document_, 1, false));
  // Book pages 20/21 are spread 10, whose window reaches page 12.
  preview_.PlayerCommand("onFlip", "20/21");
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("broken page"), std::string::npos);
  EXPECT_EQ(HalfWidth(12), 50);
  // The failed page counts as rendered.
  EXPECT_TRUE(document_.GetPage(12)->PreviewRendered());
}

// Each file operation of a turn fails in turn: every page image is its placeholder or its whole
// rendering, and a page counts as rendered only when both its halves are.
TEST_F(FlipPreviewTest, AFailedWriteWhileTurningLeavesEachPageWholeAndUnmarked) {
  MakeAlbum(8);
  for (int step = 0;; ++step) {
    // Showing the book anew brings the placeholders back, so each step starts from the same state.
    // Around page 7 of 8, pages 2 to 4 are left for the turn to spread 2.
    ASSERT_TRUE(preview_.ShowBook(document_, 7, false));
    testsupport::TFailingNth failing(step);
    bool threw = false;
    {
      platform::TScopedFileOps scoped(failing);
      try {
        preview_.PlayerCommand("onFlip", "4/5");
      } catch (const platform::EFileWriteError&) {
        threw = true;
      }
    }
    EXPECT_EQ(threw, failing.Failed()) << step;
    for (int i = 1; i <= 6; ++i) {
      const int left = HalfWidth(i);
      const int right =
          Load(preview_.PreviewFolder() / TFlipBookConfig::BodyFile(2 * i - 1)).Width();
      EXPECT_TRUE(left == 5 || left == 236) << step << " page " << i;
      EXPECT_TRUE(right == 5 || right == 236) << step << " page " << i;
      if (document_.GetPage(i)->PreviewRendered()) {
        // Two full halves of 236 make 472; a placeholder on either side would give less.
        EXPECT_EQ(left + right, 472) << step << " " << i;
      }
    }
    if (!failing.Failed()) break;
  }
}

TEST_F(FlipPreviewTest, GivesTheDocumentItsModifiedFlagAndPageUpdateBack) {
  MakeAlbum(3);
  document_.SetModified(false);
  document_.SetAutoPageUpdate(true);
  ASSERT_TRUE(preview_.ShowBook(document_, 1, false));
  EXPECT_FALSE(document_.AutoPageUpdate());
  // Stands for a change made while the preview is shown; restoring brings back the value from
  // before ShowBook, not this one.
  document_.SetModified(true);
  preview_.RestoreDocument();
  EXPECT_FALSE(document_.Modified());
  EXPECT_TRUE(document_.AutoPageUpdate());
}

TEST_F(FlipPreviewTest, KeepingTheViewLeavesThePageUpdateAlone) {
  MakeAlbum(3);
  document_.SetAutoPageUpdate(true);
  ASSERT_TRUE(preview_.ShowBook(document_, 1, true));
  EXPECT_TRUE(document_.AutoPageUpdate());
}

TEST_F(FlipPreviewTest, EachBookReplacesTheLastOne) {
  MakeAlbum(3);
  ASSERT_TRUE(preview_.ShowBook(document_, 1, false));
  // A file that belongs to no book shows whether the folder is emptied or merely written over.
  testsupport::WriteFileBytes(preview_.PreviewFolder() / "stale.jpg", "x");
  ASSERT_TRUE(preview_.ShowBook(document_, 2, false));
  EXPECT_FALSE(std::filesystem::exists(preview_.PreviewFolder() / "stale.jpg"));
  EXPECT_EQ(TFlipBookConfig::Load(preview_.PreviewFolder()).FirstPage, 4);
}

// An immutable file keeps its folder from being deleted, as a program holding it would.
class TImmutableFile {
 public:
  explicit TImmutableFile(const std::filesystem::path& file) : FFile(file) {
    // The content is written before the flag is set, as an immutable file refuses writing.
    testsupport::WriteFileBytes(file, "held");
    FSet = SetImmutable(true);
  }
  ~TImmutableFile() {
    // The flag has to be taken off again, or the test's temporary folder could not be deleted.
    if (FSet) SetImmutable(false);
  }
  bool Set() const { return FSet; }

 private:
  bool SetImmutable(bool on) const {
    // Opened for reading only, because an immutable file cannot be opened for writing and the flag
    // could then not be cleared.
    const int fd = ::open(FFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    // Only the immutable bit changes; the file's other flags are written back as they were read.
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    // Skipped when reading the flags failed, since the value would then not be the file's own.
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
  }
  std::filesystem::path FFile;
  bool FSet = false;
};

TEST(FlipPreviewFolder, TakesTheFirstNumberedFolderThatCanBeClearedWhenPreviewStays) {
  testsupport::TempDir dir;
  EXPECT_EQ(TFlipPreview::ChooseFolder(dir.path()), dir / "preview");
  std::filesystem::create_directories(dir / "preview");
  std::filesystem::create_directories(dir / "preview_0");
  testsupport::WriteFileBytes(dir / "preview_0" / "old.jpg", "x");
  // Declared after dir, so it is destroyed first and clears the flag before the folder is removed.
  const TImmutableFile held(dir / "preview" / "held.jpg");
  // Setting the flag needs support from the file system and a privilege of the process; without it
  // the folder would not be held and the test would prove nothing.
  if (!held.Set()) GTEST_SKIP() << "this file system keeps no immutable flag";
  EXPECT_EQ(TFlipPreview::ChooseFolder(dir.path()), dir / "preview_0");
  // The chosen folder is deleted with its old content, not just emptied.
  EXPECT_FALSE(std::filesystem::exists(dir / "preview_0"));
}

}  // namespace
}  // namespace editor
