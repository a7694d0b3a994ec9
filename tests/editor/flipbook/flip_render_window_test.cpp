/*
 * Checks with worked numbers which pages the flip view renders around the current page and which
 * range it renders when a page is turned.
 */
#include "editor/flipbook/flip_render_window.h"

#include <gtest/gtest.h>

#include <string>

namespace editor {
namespace {

// The inner pages rendered, as "1 3 4 ..".
std::string Rendered(int current, int pageCount) {
  // The loop starts at 1, so page 0 is never listed, even when it is the current page.
  std::string pages;
  for (int i = 1; i < pageCount; ++i)
    if (TFlipRenderWindow::Contains(i, current, pageCount))
      pages += (pages.empty() ? "" : " ") + std::to_string(i);
  return pages;
}

// The window runs from two pages before to three after the current one: for 10 of 21 that is 8 to
// 13, plus page 1 and 18 to 20.
TEST(FlipRenderWindow, RendersAroundTheCurrentPageWithTheFirstAndTheLastThree) {
  const struct {
    int current, pageCount;
    const char* rendered;
  } cases[] = {
      {5, 11, "1 3 4 5 6 7 8 9 10"},  // only page 2 waits
      {1, 11, "1 2 3 4 8 9 10"},
      {0, 21, "1 2 3 18 19 20"},
      {10, 21, "1 8 9 10 11 12 13 18 19 20"},
      {1, 2, "1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Rendered(c.current, c.pageCount), c.rendered) << c.current << " of " << c.pageCount;
}

// A missing slash or anything but a whole number before it gives 0; the text after the slash may
// be anything, as in "-4/x".
TEST(FlipRenderWindow, ReadsTheBookPageBeforeTheSlash) {
  const struct {
    const char* arguments;
    int bookPage;
  } cases[] = {
      {"14/15", 14}, {"3/4", 3}, {"-4/x", -4}, {"abc", 0},    {"", 0},
      {"7", 0},      {"x/2", 0}, {"/2", 0},    {"12a/13", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TFlipRenderWindow::BookPageOf(c.arguments), c.bookPage) << c.arguments;
}

// The spread is half the book page: 3 gives spread 1, and -2 to 5 is cut to 1 to 5.
TEST(FlipRenderWindow, TurningRendersFromThreeBeforeToFourAfterTheSpread) {
  const struct {
    int bookPage, pageCount, first, last;
  } cases[] = {
      {14, 12, 4, 11},  // spread 7, bounded by the last page
      {14, 30, 4, 11}, {0, 30, 1, 4}, {0, 3, 1, 2}, {3, 30, 1, 5}, {-4, 30, 1, 2},
  };
  for (const auto& c : cases) {
    const TFlipRenderWindow::TRange range =
        TFlipRenderWindow::AroundBookPage(c.bookPage, c.pageCount);
    EXPECT_EQ(range.First, c.first) << c.bookPage << " of " << c.pageCount;
    EXPECT_EQ(range.Last, c.last) << c.bookPage << " of " << c.pageCount;
  }
}

}  // namespace
}  // namespace editor
