#pragma once

#include "platform/geometry.h"

namespace editor {

// Where the composition's tiles sit in their scroll box: rows of as many tiles as the client
// width holds whole, 3 pixels apart and from the edges, scrolled with the box.
struct TTileGrid {
  static constexpr int kGap = 3;

  int ClientWidth = 0;
  int TileWidth = 0;
  int TileHeight = 0;
  int ScrollTop = 0;

  // At least one, so that a box narrower than a tile still stacks them.
  int Columns() const;
  // The top-left corner of the tile at grid position n.
  platform::TPoint Position(int n) const;
};

}  // namespace editor
