/*
 * Exports albums of plainly coloured pages to a book folder and checks the files, picture sizes,
 * colours and configuration found there. The colours differ between the halves and between pages,
 * so a swapped or misplaced half is noticed. A new book either replaces the old one whole or
 * leaves it untouched, which the failure tests check by comparing the configuration, the file
 * names and the folders left beside the book. Page flags, progress and error reports are checked
 * along the way.
 */
#include "editor/flipbook/flip_book_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/flipbook/flip_book_config.h"
#include "editor/flipbook/flip_book_error.h"
#include "flip_book_fixture.h"
#include "platform/file_ops.h"
#include "support/failing_file_ops.h"
#include "support/files.h"

namespace editor {
namespace {

using flipbooktest::FlipBookTest;
using flipbooktest::LeftColor;
using flipbooktest::RightColor;

// The editor's preview around the current page.
TFlipBookOptions Preview(int current) { return {800, 400, false, current, 2 * current, false}; }

// Sorted, because a directory iterator gives its entries in no fixed order and the result is
// compared as a list.
std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The complete content of a book folder: two files for each album page and the configuration, so
// seven names for three pages. Sorted the same way as Names, so that the two compare equal.
std::vector<std::string> BookFiles(int pageCount) {
  std::vector<std::string> names = TFlipBookConfig::PageFilesOf(pageCount);
  names.push_back(TFlipBookConfig::kFileName);
  std::sort(names.begin(), names.end());
  return names;
}

// Folders of a write that did not finish, beside the book.
size_t Leftovers(const std::filesystem::path& folder) {
  // A position of 0 from rfind with start 0 means the name begins with ".book."; the finished
  // folder "book" is therefore not counted.
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().rfind(".book.", 0) == 0) ++count;
  return count;
}

class FlipBookExportTest : public FlipBookTest {
 protected:
  // Exports to folder_ and gathers messages and percentages in the members. They are not cleared
  // between calls, so a test that exports twice sees the reports of both.
  bool Export(const TFlipBookOptions& options) {
    return ExportFlipBook(
        document_, folder_, options, [this](const std::string& m) { errors_.push_back(m); },
        [this](int percent) { progress_.push_back(percent); });
  }
  platform::TBitmap32 Image(const std::string& name) const { return Load(folder_ / name); }

  std::filesystem::path folder_ = dir_ / "book";
  std::vector<std::string> errors_;
  std::vector<int> progress_;
};

TEST_F(FlipBookExportTest, WritesTheCoverHalvesTheInnerHalvesAndTheConfiguration) {
  // Page 0 is the cover, pages 1 and 2 are spreads.
  MakeAlbum(3);
  ASSERT_TRUE(Export({800, 400, true, 1, 2, false}));
  EXPECT_EQ(Names(folder_), BookFiles(3));
  EXPECT_EQ(testsupport::ReadFileBytes(folder_ / "config.xml"),
            (TFlipBookConfig{800, 400, 2, TFlipBookConfig::PageFilesOf(3)}.ToText()));
  // 200 x 100 mm at 60 dpi: 472 x 236 pixels, halves of 236.
  const platform::TBitmap32 front = Image("COVER_0.jpg");
  EXPECT_EQ(front.Width(), 236);
  EXPECT_EQ(front.Height(), 236);
  EXPECT_TRUE(CentreIs(front, RightColor(0))) << "the front cover is the cover's right half";
  EXPECT_TRUE(CentreIs(Image("COVER_1.jpg"), LeftColor(0)));
  // Spread i owns the body files 2i - 2 and 2i - 1: spread 1 has BODY_0 and BODY_1, spread 2 has
  // BODY_2 and BODY_3.
  for (int i = 1; i < 3; ++i) {
    EXPECT_TRUE(CentreIs(Image(TFlipBookConfig::BodyFile(2 * i - 2)), LeftColor(i))) << i;
    EXPECT_TRUE(CentreIs(Image(TFlipBookConfig::BodyFile(2 * i - 1)), RightColor(i))) << i;
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(FlipBookExportTest, RendersOnlyTheWindowAroundTheCurrentPage) {
  MakeAlbum(11);
  ASSERT_TRUE(Export(Preview(5)));
  for (int i = 1; i < 11; ++i) {
    // Around page 5 of 11, page 2 is the one inner page left out. Its halves are placeholders of 5
    // x 10 pixels instead of 236 x 236, and its flag stays unset.
    const bool placeholder = i == 2;
    EXPECT_EQ(document_.GetPage(i)->PreviewRendered(), !placeholder) << i;
    const platform::TBitmap32 left = Image(TFlipBookConfig::BodyFile(2 * i - 2));
    const platform::TBitmap32 right = Image(TFlipBookConfig::BodyFile(2 * i - 1));
    EXPECT_EQ(left.Width(), placeholder ? 5 : 236) << i;
    EXPECT_EQ(left.Height(), placeholder ? 10 : 236) << i;
    EXPECT_EQ(right.Width(), left.Width()) << i;
  }
  // Preview passes twice the current page as the first book page, so page 5 opens the book at 10.
  EXPECT_NE(testsupport::ReadFileBytes(folder_ / "config.xml").find("<firstPage>10</firstPage>"),
            std::string::npos);
}

TEST_F(FlipBookExportTest, TheWebBookTakesEveryPageFromItsThumbnail) {
  MakeAlbum(4);
  // Thumbnails of 130 x 75 are split into halves of 65 x 75, which differ from the 236 pixels of a
  // full rendering and so show where the pictures came from.
  document_.SetThumbnailWidth(130);
  document_.SetThumbnailHeight(75);
  ASSERT_TRUE(ExportWebFlipBook(document_, folder_, nullptr));
  EXPECT_EQ(testsupport::ReadFileBytes(folder_ / "config.xml"),
            (TFlipBookConfig{300, 200, 1, TFlipBookConfig::PageFilesOf(4)}.ToText()));
  for (const std::string& name : TFlipBookConfig::PageFilesOf(4)) {
    const platform::TBitmap32 half = Image(name);
    EXPECT_EQ(half.Width(), 65) << name;
    EXPECT_EQ(half.Height(), 75) << name;
  }
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(document_.GetPage(i)->PreviewRendered()) << i;
}

TEST_F(FlipBookExportTest, ACoverAloneGivesACompleteBookOfBothCovers) {
  MakeAlbum(1);
  // The current page is the cover itself, so there is no spread to render around.
  ASSERT_TRUE(Export(Preview(0)));
  EXPECT_EQ(Names(folder_), BookFiles(1));
  EXPECT_EQ(TFlipBookConfig::Load(folder_).Pages,
            (std::vector<std::string>{"COVER_0.jpg", "COVER_1.jpg"}));
}

TEST_F(FlipBookExportTest, AnAlbumWithoutACoverWritesNothingAndClearsTheFlags) {
  AddPage(std::make_unique<album::TDoublePage>());
  AddPage(std::make_unique<album::TDoublePage>());
  // The flag is set beforehand so that the refused export can be seen to clear it.
  document_.GetPage(1)->SetPreviewRendered(true);
  std::filesystem::create_directories(folder_);
  testsupport::WriteFileBytes(folder_ / "kept.txt", "kept");
  EXPECT_FALSE(Export(Preview(1)));
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"kept.txt"});
  EXPECT_FALSE(document_.GetPage(1)->PreviewRendered());
  EXPECT_TRUE(progress_.empty());
}

TEST_F(FlipBookExportTest, ReportsProgressBeforeEachInnerPage) {
  MakeAlbum(4);
  ASSERT_TRUE(Export(Preview(1)));
  // With four album pages the inner pages 1, 2 and 3 report 100 * i / 4, so 25, 50 and 75. The
  // cover reports nothing, and there is no closing 100.
  EXPECT_EQ(progress_, (std::vector<int>{25, 50, 75}));
}

TEST_F(FlipBookExportTest, ACoverThatCannotBeRenderedIsReportedAndShowsBlank) {
  // A broken cover, unlike a broken inner page, does not end the export: the error goes to the
  // callback and a blank white half of 50 x 100 takes its place.
  AddPage(std::make_unique<flipbooktest::TBrokenPage<album::TDoubleTapa>>());
  AddPage(std::make_unique<album::TDoublePage>());
  ASSERT_TRUE(Export(Preview(1)));
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("broken page"), std::string::npos) << errors_[0];
  const platform::TBitmap32 front = Image("COVER_0.jpg");
  EXPECT_EQ(front.Width(), 50);
  EXPECT_EQ(front.Height(), 100);
  EXPECT_TRUE(CentreIs(front, platform::clWhite32));
  EXPECT_EQ(Names(folder_), BookFiles(2));
}

TEST_F(FlipBookExportTest, AnInnerPageThatCannotBeRenderedLeavesTheOldBook) {
  MakeAlbum(3);
  ASSERT_TRUE(Export(Preview(1)));
  const std::string oldConfig = testsupport::ReadFileBytes(folder_ / "config.xml");
  // The broken page is added after the first export, so a good book already exists when the second
  // one fails.
  AddPage(std::make_unique<flipbooktest::TBrokenPage<album::TDoublePage>>());
  // The size differs from the first book's 800 x 400, so a configuration that had been overwritten
  // would not match the old text.
  EXPECT_THROW(Export({300, 200, true, 1, 1, false}), std::exception);
  EXPECT_EQ(Names(folder_), BookFiles(3));
  EXPECT_EQ(testsupport::ReadFileBytes(folder_ / "config.xml"), oldConfig);
  EXPECT_EQ(Leftovers(dir_.path()), 0u);
}

TEST_F(FlipBookExportTest, KeepsThePagesModifiedFlags) {
  MakeAlbum(3);
  document_.SetModified(false);
  // Page 2 alone is marked, which shows that the export neither clears a set flag nor sets those
  // of the other pages.
  document_.GetPage(2)->SetModified(true);
  ASSERT_TRUE(Export(Preview(1)));
  EXPECT_FALSE(document_.GetPage(0)->Modified());
  EXPECT_FALSE(document_.GetPage(1)->Modified());
  EXPECT_TRUE(document_.GetPage(2)->Modified());
}

// Each file operation of the export fails in turn: the old book stays whole, or the new one is
// in place whole; nothing else is left beside it.
TEST_F(FlipBookExportTest, AFailedWriteAtAnyStepLeavesTheOldBookWhole) {
  MakeAlbum(2);
  ASSERT_TRUE(Export({300, 200, true, 1, 1, false}));
  const std::string oldConfig = testsupport::ReadFileBytes(folder_ / "config.xml");
  AddPage(std::make_unique<album::TDoublePage>());
  // The old and new books differ only in their page lists, so the configuration's text tells which
  // of the two is in place.
  const std::string newConfig =
      TFlipBookConfig{300, 200, 1, TFlipBookConfig::PageFilesOf(3)}.ToText();
  // Step n makes one file operation fail, a later one each round. The loop ends at the first step
  // beyond the last operation, when nothing failed, so the number of operations need not be known
  // here.
  for (int step = 0;; ++step) {
    testsupport::TFailingNth failing(step);
    bool threw = false;
    {
      // The failing operations are in force only inside this block; the checks and the export that
      // restores the old book run with the normal ones.
      platform::TScopedFileOps scoped(failing);
      try {
        Export({300, 200, true, 1, 1, false});
      } catch (const platform::EFileWriteError&) {
        threw = true;
      }
    }
    // A failed operation must reach the caller as EFileWriteError, even when the new book is
    // already in place.
    EXPECT_EQ(threw, failing.Failed()) << step;
    const std::string config = testsupport::ReadFileBytes(folder_ / "config.xml");
    if (config == oldConfig) {
      EXPECT_EQ(Names(folder_), BookFiles(2)) << step;
    } else {
      EXPECT_EQ(config, newConfig) << step;
      EXPECT_EQ(Names(folder_), BookFiles(3)) << step;
    }
    EXPECT_EQ(Leftovers(dir_.path()), 0u) << step;
    if (!failing.Failed()) break;
    // Back to the old book for the next step.
    document_.DeleteAlbumPage(2);
    // Page 2 is gone again, so this writes the two-page book; the spread is added back only
    // afterwards, for the next attempt.
    ASSERT_TRUE(Export({300, 200, true, 1, 1, false}));
    AddPage(std::make_unique<album::TDoublePage>());
  }
}

}  // namespace
}  // namespace editor
