/*
 * Keeps the swatch bitmap that a background colour or gradient is dragged with, redrawn at the
 * panel's current size by SetColor and SetBitmap.
 */
#include "sources/drag/drag_color.h"

namespace sources {

TDragColor::TDragColor(int width, int height) : FWidth(width), FHeight(height) {}

void TDragColor::SetSize(int width, int height) {
  FWidth = width;
  FHeight = height;
}

void TDragColor::SetColor(platform::TColor color) {
  FSwatch.SetSize(FWidth, FHeight);
  FSwatch.Clear(platform::SetAlpha(platform::Color32FromColor(color), 0xFF));
}

void TDragColor::SetBitmap(const platform::TBitmap32& bitmap) {
  FSwatch.SetSize(FWidth, FHeight);
  // Clearing comes before the empty check, so an empty bitmap leaves a transparent swatch and not
  // the previous one.
  FSwatch.Clear(platform::clTransparent32);
  if (bitmap.Empty()) return;
  bitmap.DrawTo(FSwatch, FSwatch.BoundsRect());
}

void TDragColor::PaintTo(platform::TBitmap32& target) const {
  if (FSwatch.Empty() || target.Empty()) return;
  FSwatch.DrawTo(target, target.BoundsRect());
}

}  // namespace sources
