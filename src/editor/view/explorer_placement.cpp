/*
 * Maps a placement to a layout number: placement 3 gives 1 when chosen, 3 when restored.
 */
#include "editor/view/explorer_placement.h"

namespace editor {

int TExplorerPlacement::Layout(int placement, bool userChoice) {
  const int beside = Vertical(placement) ? 1 : 0;
  return userChoice ? beside : beside + 2;
}

}  // namespace editor
