/*
 * Lists folders of generated files and checks which ones are taken, in which order and with what
 * total. Make gives each file a size and an age, so the result of every order is known beforehand,
 * and Names cuts the temporary folder off the listed paths to leave short relative ones.
 */
#include "sources/explorer/fitxer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "support/files.h"
#include "support/temp_dir.h"

namespace sources {
namespace {

namespace fs = std::filesystem;

class FitxerTest : public ::testing::Test {
 protected:
  // A file of that size whose last write lies days ago.
  void Make(const fs::path& name, size_t size, int daysAgo) {
    const fs::path file = dir_ / name;
    fs::create_directories(file.parent_path());
    testsupport::WriteFileBytes(file, std::string(size, 'x'));
    // Set after the write, since writing the file would bring its time back to now.
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(24 * daysAgo));
  }
  std::vector<std::string> Names(int order, bool recursive) {
    std::vector<std::string> names;
    for (const std::string& path : ListFolderImagePaths(order, dir_.path(), recursive))
      names.push_back(fs::path(path).lexically_relative(dir_.path()).string());
    return names;
  }
  testsupport::TempDir dir_;
};

TEST_F(FitxerTest, ListsThePhotoKindsInEachOrder) {
  Make("b.JPG", 300, 1);
  Make("A.tif", 100, 3);
  Make("c.bmp", 200, 2);
  Make("d.png", 50, 4);
  Make("e.jpeg", 50, 4);
  Make("sub/f.jpg", 400, 5);
  struct Case {
    const char* name;
    int order;
    bool recursive;
    std::vector<std::string> expected;
  };
  // Dates and sizes both rise as A, c, b, with the oldest and the smallest first; only the path
  // order differs. The .png and .jpeg files are the smallest and older than those three, so they
  // would come first if they were listed.
  const Case cases[] = {
      {"file date", foFileDate, false, {"A.tif", "c.bmp", "b.JPG"}},
      {"size", foSize, false, {"A.tif", "c.bmp", "b.JPG"}},
      {"path lower-cased", foPath, false, {"A.tif", "b.JPG", "c.bmp"}},
      {"photo date without EXIF is the file date", foPhotoDate, false, {"A.tif", "c.bmp", "b.JPG"}},
      {"recursive", foSize, true, {"A.tif", "c.bmp", "b.JPG", "sub/f.jpg"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Names(c.order, c.recursive), c.expected) << c.name;
}

TEST_F(FitxerTest, PathOrderComparesLowerCasedCharacterCodes) {
  // Folding to upper case would give another order: "A" is 0x41, below "_" at 0x5F, so "_x.jpg"
  // would come last.
  Make("Zeta.jpg", 1, 1);
  Make("alfa.jpg", 1, 1);
  Make("_x.jpg", 1, 1);
  // "_" (0x5F) sorts before the lower-case letters, after the upper-case ones.
  EXPECT_EQ(Names(foPath, false), (std::vector<std::string>{"_x.jpg", "alfa.jpg", "Zeta.jpg"}));
}

TEST_F(FitxerTest, TotalsTheListedBytesAndRecordsTheEntries) {
  Make("a.jpg", 1024 * 1024, 1);
  Make("b.jpg", 1024 * 1024 + 5, 1);
  Make("c.txt", 9 * 1024 * 1024, 1);
  uint64_t total = 0;
  // The total is 1048576 + 1048581 = 2097157 bytes, which TotalMegabytes cuts down to 2. The 9 MB
  // text file is not listed and so not counted.
  const std::vector<Tfitxer> files = ListFolderImages(foSize, dir_.path(), false, &total);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(total, 2u * 1024 * 1024 + 5);
  EXPECT_EQ(TotalMegabytes(total), 2);
  EXPECT_EQ(files[1].Size, 1024u * 1024 + 5);
  EXPECT_EQ(files[1].Path, dir_ / "b.jpg");
  EXPECT_FALSE(files[1].PhotoDateSet);
  // The photo date is filled in when the list is ordered by it, even for a file without EXIF;
  // ordering by size leaves it unset.
  EXPECT_TRUE(ListFolderImages(foPhotoDate, dir_.path(), false)[0].PhotoDateSet);
}

TEST_F(FitxerTest, AMissingFolderListsNothing) {
  // Starts at 7 to show that the listing resets the total even when it finds nothing.
  uint64_t total = 7;
  EXPECT_TRUE(ListFolderImages(foPath, dir_ / "gone", true, &total).empty());
  EXPECT_EQ(total, 0u);
}

}  // namespace
}  // namespace sources
