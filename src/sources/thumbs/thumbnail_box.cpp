#include "sources/thumbs/thumbnail_box.h"

namespace sources {

void TThumbnailBox::SetClientSize(int width, int height) {
  FWidth = width;
  FHeight = height;
}

bool TThumbnailBox::Shows(const platform::TRect& cell) const {
  const int top = cell.Top - FScrollY;
  return top + (cell.Bottom - cell.Top) > 0 && top < FHeight;
}

void TThumbnailBox::Invalidate(const platform::TRect& cell) const {
  if (OnInvalidate) OnInvalidate(cell);
}

}  // namespace sources
