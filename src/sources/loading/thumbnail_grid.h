#pragma once

#include "platform/geometry.h"

namespace sources {

// The cursor that places cells left to right in rows: one pixel between cells, a one-pixel left
// margin, a five-pixel top margin and 21 pixels kept free at the right for the scroll bar.
class TThumbnailGrid {
 public:
  static constexpr int kScrollBarRoom = 21;
  static constexpr int kTopMargin = 5;

  // The next cell of cw x ch in a box boxWidth wide; boxWidth 0 (no box) takes columnCount.
  platform::TPoint Next(int boxWidth, int columnCount, int cw, int ch);
  void Reset();

 private:
  int FColumn = 1;
  int FRow = 1;
};

}  // namespace sources
