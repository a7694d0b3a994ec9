/*
 * Turns a tile's index into a column and row, then into pixels moved up by the scroll position.
 */
#include "editor/composition/tile_grid.h"

#include <algorithm>

namespace editor {

// The inner max avoids dividing by a zero tile width.
int TTileGrid::Columns() const { return std::max(1, ClientWidth / std::max(1, TileWidth)); }

platform::TPoint TTileGrid::Position(int n) const {
  const int columns = Columns();
  return {(n % columns) * (TileWidth + kGap) + kGap,
          (n / columns) * (TileHeight + kGap) - ScrollTop + kGap};
}

}  // namespace editor
