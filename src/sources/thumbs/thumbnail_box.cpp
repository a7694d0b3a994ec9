#include "sources/thumbs/thumbnail_box.h"

namespace sources {

void TThumbnailBox::SetClientSize(int width, int height) {
  FWidth = width;
  FHeight = height;
}

namespace {

// Whether a cell, top at top relative to the window's top, meets a window of that height.
bool Meets(const platform::TRect& cell, int top, int height) {
  return top + (cell.Bottom - cell.Top) > 0 && top < height;
}

}  // namespace

bool TThumbnailBox::Shows(const platform::TRect& cell) const {
  return Meets(cell, cell.Top - FScrollY, FHeight);
}

bool TThumbnailBox::ShowsNextPage(const platform::TRect& cell) const {
  return Meets(cell, cell.Top - FScrollY - FHeight, FHeight);
}

void TThumbnailBox::Invalidate(const platform::TRect& cell) const {
  if (OnInvalidate) OnInvalidate(cell);
}

}  // namespace sources
