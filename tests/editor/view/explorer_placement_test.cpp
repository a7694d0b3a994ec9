/*
 * Checks that of placements 0 to 4 just 1 and 3 are vertical, and that the layout is 1 for
 * vertical or 0 otherwise, plus 2 without the user's choice: placement 3 without it gives 1 + 2 =
 * 3.
 */
#include "editor/view/explorer_placement.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

TEST(ExplorerPlacementTest, PlacementAndChoiceGiveTheLayout) {
  const struct {
    int Placement;
    bool UserChoice;
    bool Vertical;
    int Layout;
  } cases[] = {{0, true, false, 0},  {0, false, false, 2}, {2, true, false, 0},
               {2, false, false, 2}, {1, true, true, 1},   {1, false, true, 3},
               {3, true, true, 1},   {3, false, true, 3},  {4, false, false, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(TExplorerPlacement::Vertical(c.Placement), c.Vertical) << c.Placement;
    EXPECT_EQ(TExplorerPlacement::Layout(c.Placement, c.UserChoice), c.Layout)
        << c.Placement << " " << c.UserChoice;
  }
}

}  // namespace
}  // namespace editor
