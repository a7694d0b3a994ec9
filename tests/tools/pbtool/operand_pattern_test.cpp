/*
 * Runs each usage text through the operand pattern built from it and compares the operand counts
 * it accepts with a table.
 */
#include "operand_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pbtool {
namespace {

struct TPatternCase {
  const char* Text;
  std::vector<size_t> Accepted;  // of the counts 0 to 9
};

TEST(OperandPatternTest, AcceptsTheCountsItsUsageTextShows) {
  // A bracketed group counts whole: five words plus [LEFT RIGHT] give 5 or 7, not 6. The dots
  // inside K1,...,K9 repeat nothing, so that row takes exactly 4.
  const TPatternCase cases[] = {
      {"", {0}},
      {"FILE", {1}},
      {"FILE [FOLDER]", {1, 2}},
      {"INDEX FILE H V AUTO [LEFT RIGHT]", {5, 7}},
      {"[WRAPPER [ARG...]]", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"FILE OUT.pdf [PAGE...]", {2, 3, 4, 5, 6, 7, 8, 9}},
      {"URL SERVICE OPERATION [NAME=VALUE...]", {3, 4, 5, 6, 7, 8, 9}},
      {"K1,...,K9 DIVISOR IN.png OUT.png", {4}},
      {"left|right|180 IN.png OUT.png", {3}},
  };
  for (const TPatternCase& c : cases) {
    const TOperandPattern pattern(c.Text);
    std::vector<size_t> accepted;
    // Counts are gathered in ascending order, so each row must list its own that way; open-ended
    // patterns stop at 9 here.
    for (size_t count = 0; count < 10; ++count)
      if (pattern.Accepts(count)) accepted.push_back(count);
    EXPECT_EQ(accepted, c.Accepted) << "\"" << c.Text << "\"";
  }
}

}  // namespace
}  // namespace pbtool
