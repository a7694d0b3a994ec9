/*
 * Builds the drag picture of a colour swatch: a square bitmap is cleared to transparent, then the
 * swatch paints itself into it.
 */
#include "sources/drag/drag_object_color.h"

#include "sources/drag/drag_color.h"

namespace sources {

TDragImage TDragObjectColor::GetDragImages() const {
  TDragImage image;
  image.Image.SetSize(kImageSide, kImageSide);
  image.Image.Clear(platform::clTransparent32);
  FSwatch.PaintTo(image.Image);
  return image;
}

}  // namespace sources
