/*
 * Checks how page thumbnail files are put in order by name alone; the paths are plain values and
 * no file is opened. PageNumber and IsCover read a name without its extension, while Less and Sort
 * work on file names and paths with one.
 */
#include <gtest/gtest.h>

#include "persist/page_thumb_order.h"

namespace persist {
namespace {

namespace fs = std::filesystem;

// Number 0 stands for a cover as well as for a name without a number, so only IsCover tells "TAPA"
// from "portada".
TEST(PageThumbOrderTest, PageNumbersAndCovers) {
  struct Case {
    const char* stem;
    int number;
    bool cover;
  };
  const Case cases[] = {
      {"P\xC3\xA1gina 1", 1, false},
      {"P\xC3\xA1gina 10", 10, false},
      {"3-4", 3, false},
      {"P\xC3\xA1gina 2-3", 2, false},
      {"12", 12, false},
      {"TAPA", 0, true},
      {"TAPA-2", 0, true},
      {"portada", 0, false},
      {"P\xC3\xA1gina  5", 0, false},  // only one blank dropped
      {"-7", -7, false},
      {"tapa", 0, false},  // the cover text is upper case
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TPageThumbOrder::PageNumber(c.stem), c.number) << c.stem;
    EXPECT_EQ(TPageThumbOrder::IsCover(c.stem), c.cover) << c.stem;
  }
}

TEST(PageThumbOrderTest, CoversFirstThenPagesByNumber) {
  std::vector<fs::path> files{"/t/P\xC3\xA1gina 10.jpg", "/t/P\xC3\xA1gina 2.jpg", "/t/3-4.jpg",
                              "/t/TAPA.jpg", "/t/P\xC3\xA1gina 1.jpg"};
  TPageThumbOrder::Sort(files);
  const std::vector<fs::path> expected{"/t/TAPA.jpg", "/t/P\xC3\xA1gina 1.jpg",
                                       "/t/P\xC3\xA1gina 2.jpg", "/t/3-4.jpg",
                                       "/t/P\xC3\xA1gina 10.jpg"};
  EXPECT_EQ(files, expected);
}

// A spread sorts by its first number: "2-3" counts as 2 and so follows page 1.
TEST(PageThumbOrderTest, ASpreadFollowsTheSinglePageBeforeIt) {
  std::vector<fs::path> files{"/t/P\xC3\xA1gina 2-3.jpg", "/t/TAPA.jpg", "/t/P\xC3\xA1gina 1.jpg"};
  TPageThumbOrder::Sort(files);
  const std::vector<fs::path> expected{"/t/TAPA.jpg", "/t/P\xC3\xA1gina 1.jpg",
                                       "/t/P\xC3\xA1gina 2-3.jpg"};
  EXPECT_EQ(files, expected);
}

// Compared by bytes, "B" would come before "a"; the expected order holds only when case is
// ignored.
TEST(PageThumbOrderTest, NamesBeginningWithHashCompareAsTextWithoutCase) {
  EXPECT_TRUE(TPageThumbOrder::Less("#a2.jpg", "#B1.jpg"));
  EXPECT_FALSE(TPageThumbOrder::Less("#B1.jpg", "#a2.jpg"));
  // Equal numbers must give false in both directions, as standard sorting needs a strict order.
  EXPECT_FALSE(TPageThumbOrder::Less("2.jpg", "P\xC3\xA1gina 2.jpg")) << "equal numbers are equal";
  EXPECT_FALSE(TPageThumbOrder::Less("P\xC3\xA1gina 2.jpg", "2.jpg"));
}

}  // namespace
}  // namespace persist
