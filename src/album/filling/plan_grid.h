#pragma once

#include <vector>

#include "platform/geometry.h"

namespace album {

// The grid of photo frames the automatic filling lays over a logical page for a plan's photos.
class TPlanGrid {
 public:
  TPlanGrid() = delete;

  // The cell of each photo, in placing order: the photos fill a column from top to bottom, then
  // the next; the photos of the last column reach the right edge. No photos, no cells.
  static std::vector<platform::TFloatRect> Cells(int count, const platform::TFloatRect& page);
  // The picture's shape inside the cell, as large as fits and centred.
  static platform::TFloatRect FitPicture(const platform::TFloatRect& cell, float pictureWidth,
                                         float pictureHeight);

 private:
  static void RowsAndColumns(int count, int& rows, int& columns);
};

}  // namespace album
