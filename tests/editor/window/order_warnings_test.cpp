/*
 * Checks how the list of page numbers in an order warning is laid out in tabbed lines.
 */
#include <gtest/gtest.h>

#include "editor/window/order_warnings.h"

namespace {

using editor::TOrderWarnings;

TEST(OrderWarnings, PageListsBreakAfterEveryTenEntriesThatFollowTheTitle) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Entries;
    std::string Text;
  };
  // The titled entry is not counted: with twelve entries, 2 to 11 are the ten that follow it, so
  // the break comes after "11, " and 12 starts a new tabbed line.
  const std::vector<TCase> cases = {
      {"one page", {"PÁGINA 3"}, "\r\n\tPÁGINA 3  "},
      {"three pages", {"PÁGINA 1", "2", "5"}, "\r\n\tPÁGINA 1, 2, 5  "},
      {"twelve pages",
       {"PÁGINA 1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"},
       "\r\n\tPÁGINA 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, \r\n\t12  "},
  };
  for (const TCase& c : cases) EXPECT_EQ(TOrderWarnings::PageList(c.Entries), c.Text) << c.Name;
}

}  // namespace
