/*
 * Checks how a frame of photo thumbnails loads, sorts, filters and lays out its files, and how the
 * item list of a folder is read from config.txt. Most of it works on small files made in a
 * temporary folder, whose sizes and dates follow from their names and positions. Sorting changes
 * the order of the viewers, while a filter only hides some of them; the cells are then placed
 * without gaps. Later steps in a test start from the order and visibility that earlier ones left.
 */
#include "sources/browser/frame_entrada_single.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "sources/browser/thumbnail_sort.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace sources {
namespace {

namespace fs = std::filesystem;

class FrameEntradaSingleTest : public ::testing::Test {
 protected:
  // Files made at once, in the given order, with their sizes and ages.
  void Load(const std::vector<std::string>& names) {
    // A file's size follows from the length of its name: 10.jpg has six characters and gets 160
    // bytes, b.jpg gets 150. Names of equal length tie in a sort by size.
    std::vector<std::string> files;
    for (size_t i = 0; i < names.size(); ++i) {
      const fs::path file = dir_ / names[i];
      testsupport::WriteFileBytes(file, std::string(100 + names[i].size() * 10, 'x'));
      // Files written one after another could share a timestamp, so they are set whole days apart.
      // Of five files the first is five days old and the last is one day old.
      fs::last_write_time(file, fs::file_time_type::clock::now() -
                                    std::chrono::hours(24 * static_cast<int>(names.size() - i)));
      files.push_back(file.string());
    }
    frame_.LoadPhotoFiles(files);
  }
  // Returns the file names in the frame's current order, hidden viewers included.
  std::vector<std::string> Order() {
    std::vector<std::string> names;
    for (auto& viewer : frame_.GetViewers())
      names.push_back(fs::path(viewer->FileName()).filename().string());
    return names;
  }
  int VisibleCount() {
    int count = 0;
    for (auto& viewer : frame_.GetViewers()) count += viewer->Visible();
    return count;
  }

  testsupport::TempDir dir_;
  TFrameEntradaSingle frame_;
};

// The cases run on the same frame, so ties keep the order of the case before. After the date sort,
// C.jpg, 2.jpg and b.jpg, all of 150 bytes, stay in that order when sorted by size. By name, 10
// comes before 2 as text, and b before C regardless of case.
TEST_F(FrameEntradaSingleTest, SortsByEachKind) {
  Load({"10.jpg", "C.jpg", "2.jpg", "foto.jpg", "b.jpg"});
  struct Case {
    TSortKind kind;
    std::vector<std::string> expected;
  } cases[] = {
      {TSortKind::skName, {"10.jpg", "2.jpg", "b.jpg", "C.jpg", "foto.jpg"}},
      // Not numbers count as 0 and come first, in the order they had.
      {TSortKind::skNumber, {"b.jpg", "C.jpg", "foto.jpg", "2.jpg", "10.jpg"}},
      // The files' dates: older first, as they were made.
      {TSortKind::skDate, {"10.jpg", "C.jpg", "2.jpg", "foto.jpg", "b.jpg"}},
      {TSortKind::skSize, {"C.jpg", "2.jpg", "b.jpg", "10.jpg", "foto.jpg"}},
  };
  for (const Case& c : cases) {
    frame_.SortThumbnails(static_cast<int>(c.kind));
    EXPECT_EQ(Order(), c.expected) << static_cast<int>(c.kind);
    EXPECT_EQ(VisibleCount(), 5);
  }
  // The sort by date has left its date in each viewer, and the sort by size after it did not clear
  // it.
  for (auto& viewer : frame_.GetViewers()) EXPECT_TRUE(viewer->PhotoDateSet());
}

TEST_F(FrameEntradaSingleTest, ADateSortReadsEachDateOnce) {
  Load({"a.jpg", "b.jpg"});
  frame_.SortThumbnails(static_cast<int>(TSortKind::skDate));
  // Now a.jpg has a later date than b.jpg, though its file is the older one. Reading the file
  // again would put a.jpg first.
  frame_.GetViewers()[0]->SetPhotoDate(100000.0);  // the cache wins over the file
  frame_.SortThumbnails(static_cast<int>(TSortKind::skDate));
  EXPECT_EQ(Order(), (std::vector<std::string>{"b.jpg", "a.jpg"}));
}

TEST_F(FrameEntradaSingleTest, NumbersAreWholeDecimalNames) {
  struct Case {
    const char* name;
    // The folder and the extension are dropped, and the rest must be a number as a whole: 12a
    // gives 0, not 12. A minus sign counts, so -3.jpg sorts before names that are not numbers.
    int64_t number;
  } cases[] = {{"2.jpg", 2},   {"/x/10.png", 10}, {"foto.jpg", 0},
               {"12a.jpg", 0}, {"-3.jpg", -3},    {".jpg", 0}};
  for (const Case& c : cases) EXPECT_EQ(FileNumber(c.name), c.number) << c.name;
}

TEST_F(FrameEntradaSingleTest, TheUseFilterHidesAndASortShowsAgain) {
  Load({"a.jpg", "b.jpg", "c.jpg"});
  frame_.SortThumbnails(0);
  // Filter 1 keeps the used photos and filter 2 the unused ones. None is used yet, so nothing
  // remains visible.
  frame_.FilterByUse(1);
  EXPECT_EQ(VisibleCount(), 0);
  frame_.GetViewers()[1]->SetUsed(true);
  frame_.FilterByUse(2);
  EXPECT_EQ(VisibleCount(), 2);
  // A cell is 110 wide plus a gap of 1, so the second column begins at 112. The third file moves
  // there because the second is hidden.
  EXPECT_EQ(frame_.GetViewers()[2]->Left(), 1 + 111);  // the hidden one takes no cell
  frame_.FilterByUse(1);
  EXPECT_EQ(VisibleCount(), 1);
  frame_.SortThumbnails(0);
  EXPECT_EQ(VisibleCount(), 3);
}

TEST_F(FrameEntradaSingleTest, TheListFilterMatchesNamesExactly) {
  Load({"rosa.png", "Lirio.png", "tulipan.png"});
  // The extension is left out of the comparison but case counts: "lirio" does not match Lirio.png.
  frame_.FilterByList({"rosa", "lirio", "tulipan"});
  EXPECT_EQ(VisibleCount(), 2);
  EXPECT_FALSE(frame_.GetViewers()[1]->Visible());
}

TEST_F(FrameEntradaSingleTest, ZoomGrowsTheCellsAndTheirColumns) {
  struct Case {
    // Each step of zoom adds a tenth of the basic cell: 11 to the width and 8 to the height, so
    // zoom 3 gives 110 + 22 by 80 + 16.
    int zoom;
    platform::TPoint cell;
  } cases[] = {{1, {110, 80}}, {2, {121, 88}}, {3, {132, 96}}, {5, {154, 112}}};
  for (const Case& c : cases) EXPECT_EQ(TFrameEntradaSingle::CellSize(c.zoom), c.cell) << c.zoom;
  Load({"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg"});
  frame_.SB().SetClientSize(600, 184);
  frame_.SetZoom(3);
  // Trunc(579 / 133) = 4 columns: the fifth cell starts the second row.
  EXPECT_EQ(frame_.GetViewers()[3]->Left(), 3 * 133 + 1);
  EXPECT_EQ(frame_.GetViewers()[4]->Left(), 1);
  // The second row begins one cell height of 96 and a gap of 1 below the first, plus 5.
  EXPECT_EQ(frame_.GetViewers()[4]->Top(), 97 + 5);
  EXPECT_EQ(frame_.GetViewers()[4]->Width(), 132);
}

TEST_F(FrameEntradaSingleTest, ResizingSetsTheColumnsThatFit) {
  struct Case {
    // Only whole cells count, and there is at least one column even at width 0. At 618, five cells
    // of 111 take 555, and a sixth would need 666.
    int width, columns;
  } cases[] = {{300, 2}, {109, 1}, {0, 1}, {618, 5}, {1000, 9}};
  for (const Case& c : cases)
    EXPECT_EQ(TFrameEntradaSingle::ColumnsFor(c.width), c.columns) << c.width;
  frame_.FrameResize(300);
  EXPECT_EQ(frame_.ColumnCount(), 2);
  // With the switch off, a resize is ignored: the columns stay at 2, though a width of 1000 would
  // give 9.
  frame_.ResizeSwitch = false;
  frame_.FrameResize(1000);
  EXPECT_EQ(frame_.ColumnCount(), 2);
}

TEST_F(FrameEntradaSingleTest, ASynchronousLoadSkipsMissingFilesAndReportsItsCount) {
  testsupport::WriteFileBytes(dir_ / "a.jpg", "x");
  // Starts at -1, so a callback that never ran differs from one that reported no files.
  int reported = -1;
  frame_.OnLoaded = [&](TFrameEntradaSingle&, int count) { reported = count; };
  frame_.SB().SetScrollY(40);
  frame_.LoadPhotoFiles({(dir_ / "missing.jpg").string(), (dir_ / "a.jpg").string()});
  EXPECT_EQ(reported, 1);
  // The viewer keeps its position in the list that was passed in, so the missing first file leaves
  // a gap in the numbering.
  EXPECT_EQ(frame_.GetViewers()[0]->Index(), 1);
  EXPECT_EQ(frame_.SB().ScrollY(), 40);
}

TEST_F(FrameEntradaSingleTest, FramesAreNamedInOrder) {
  TFrameEntradaSingle second;
  const auto number = [](const std::string& name) {
    return std::stoi(name.substr(std::string("TFrameEntradaSingle").size()));
  };
  // Only the difference is compared, since the number itself depends on how many frames were made
  // before.
  EXPECT_EQ(number(second.Name()), number(frame_.Name()) + 1);
}

TEST(FolderConfig, ReadsItemsInFileOrderAndFindsExactNames) {
  const std::string xml =
      "<items><item name=\"uno\" original_name=\"u.jpg\" output_name=\"o1\"/>"
      "<item name=\"dos\"/><item name=\"Tres\" output_name=\"o3\"/></items>";
  const std::vector<TBGDataItem> items = ReadFolderConfigItems(xml);
  ASSERT_EQ(items.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(items[i].Index, i);
  EXPECT_EQ(items[0].SourceName, "u.jpg");
  const TBGDataItem* found = FindFolderConfigItem(items, "Tres");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->OutputName, "o3");
  // The search is exact in case as well, and a name that is not found gives a null pointer.
  EXPECT_EQ(FindFolderConfigItem(items, "tres"), nullptr);
  testsupport::TempDir dir;
  // A missing file counts as an empty list and is not an error.
  EXPECT_TRUE(ReadFolderConfigNames(dir / "config.txt").empty());
  testsupport::WriteFileBytes(dir / "config.txt", xml);
  EXPECT_EQ(ReadFolderConfigNames(dir / "config.txt"),
            (std::vector<std::string>{"uno", "dos", "Tres"}));
  fs::create_directories(dir / "images");
  TFrameEntradaSingle frame;
  // The configuration lies one level above the items' folder: the frame is given images/ and finds
  // config.txt beside it.
  frame.FolderItemsDir = (dir / "images").string() + "/";
  frame.LoadFolderConfig();
  EXPECT_EQ(frame.FolderItems().size(), 3u);
}

}  // namespace
}  // namespace sources
