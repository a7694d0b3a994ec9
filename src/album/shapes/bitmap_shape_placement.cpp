// TBitmapShape: its bounds pass through the placement rules, which its subclasses inherit.
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/frame_placement.h"

namespace album {

void TBitmapShape::SetDocBounds(float left, float top, float width, float height) {
  TFramePlacement(*this).SetDocBounds(left, top, width, height);
}

void TBitmapShape::SetDocBoundsAngle(float left, float top, float width, float height,
                                     float angle) {
  TFramePlacement(*this).SetDocBoundsAngle(left, top, width, height, angle);
}

}  // namespace album
