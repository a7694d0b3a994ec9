#pragma once

#include <optional>

namespace album {
class TDocument;
}

namespace editor {

class TResourceWait;

// What the resource tabs offer for the album's current page: covers on a cover, page templates
// and backgrounds elsewhere, each only when its browser has items; the toolbox's picture box
// where the album lets new photo frames be placed.
struct TResourceTabsShown {
  bool Covers = false;
  bool Templates = false;
  bool Backgrounds = false;
  // Unset for an album without pages: the toolbox stays as it is.
  std::optional<bool> PictureBox;

  // Albums of template version 3 on say with their fixed-layout flag whether new picture boxes
  // may be placed; older ones offer them on a book's pages but its cover.
  static TResourceTabsShown For(const album::TDocument& document, const TResourceWait& wait);
};

}  // namespace editor
