/*
 * Hands out cell positions one after another and wraps when the current row is full.
 */
#include "sources/loading/thumbnail_grid.h"

#include <algorithm>

namespace sources {

platform::TPoint TThumbnailGrid::Next(int boxWidth, int columnCount, int cw, int ch) {
  // A box 321 wide with cells of 99 gives (321 - 21) / 100 = 3 columns; the fourth cell wraps to x
  // 1. At least one column remains in a narrow box.
  const int columns =
      std::max(1, boxWidth > 0 ? (boxWidth - kScrollBarRoom) / (cw + 1) : columnCount);
  if (columns < FColumn) {
    ++FRow;
    FColumn = 1;
  }
  const platform::TPoint cell{(cw + 1) * (FColumn - 1) + 1, (ch + 1) * (FRow - 1) + kTopMargin};
  ++FColumn;
  return cell;
}

void TThumbnailGrid::Reset() {
  FColumn = 1;
  FRow = 1;
}

}  // namespace sources
