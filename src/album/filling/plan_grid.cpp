/*
 * Works out frame rectangles from numbers alone, without touching a page. Cells takes its grid
 * from RowsAndColumns and cuts the page into equal parts; FitPicture then shrinks one cell to a
 * picture's proportions.
 */
#include "album/filling/plan_grid.h"

#include <cmath>

#include "platform/delphi_math.h"

namespace album {

// The grid always has room for all photos. For 6 the root rounds to 2, and 2 by 2 is too small, so
// a third column is added; 5 gives 3 rows and 2 columns.
void TPlanGrid::RowsAndColumns(int count, int& rows, int& columns) {
  const double root = std::sqrt(static_cast<double>(count));
  if (count <= 2) {
    rows = count;
    columns = 1;
    return;
  }
  if (count % 2 == 1) {
    columns = static_cast<int>(root);
    rows = columns + 1;
  } else {
    rows = columns = static_cast<int>(platform::DelphiRound(root));
  }
  if (rows * columns < count) ++columns;
}

std::vector<platform::TFloatRect> TPlanGrid::Cells(int count, const platform::TFloatRect& page) {
  std::vector<platform::TFloatRect> cells;
  if (count <= 0) return cells;
  int rows = 0, columns = 0;
  RowsAndColumns(count, rows, columns);
  const float width = page.Width() / static_cast<float>(columns);
  const float height = page.Height() / static_cast<float>(rows);
  for (int i = 0; i < count; ++i) {
    const int column = i / rows;
    const float left = page.Left + width * static_cast<float>(column);
    const float top = page.Top + height * static_cast<float>(i % rows);
    // The last photo of each row stretches to the right edge. With 5 photos in 3 rows, the third
    // has no neighbour and spans both columns.
    const int span = i >= count - rows ? columns - column : 1;
    cells.push_back({left, top, left + width * static_cast<float>(span), top + height});
  }
  return cells;
}

platform::TFloatRect TPlanGrid::FitPicture(const platform::TFloatRect& cell, float pictureWidth,
                                           float pictureHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return cell;
  const float aspect = pictureWidth / pictureHeight;
  float width = cell.Width(), height = cell.Height();
  // A 300 by 200 picture in a 100 by 100 cell keeps the width and becomes 66.7 high.
  const bool keepWidth =
      pictureWidth > pictureHeight ? width / aspect <= height : height * aspect > width;
  if (keepWidth)
    height = width / aspect;
  else
    width = height * aspect;
  const float left = cell.Left + (cell.Width() - width) / 2;
  const float top = cell.Top + (cell.Height() - height) / 2;
  return {left, top, left + width, top + height};
}

}  // namespace album
