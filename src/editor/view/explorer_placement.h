#pragma once

namespace editor {

// Where the photo explorer goes: placements 1 and 3 stand it beside the page, always visible;
// any other puts it into the tab "Mis fotos". A user's choice takes the layout that resets the
// explorer's zoom (0 or 1); the placement restored at start keeps it (2 or 3).
class TExplorerPlacement {
 public:
  static constexpr int kBottomTabs = 0, kVertical = 1;

  static bool Vertical(int placement) { return placement == 1 || placement == 3; }
  static int Layout(int placement, bool userChoice);
};

}  // namespace editor
