/*
 * Adds pressing, selecting and marking as used to the viewer; an accepted press either deletes or
 * may start a drag.
 */
#include "sources/thumbs/drag_object1.h"

namespace sources {

TDragObject1::TDragObject1(const TViewerOptions& options) : TThumbnailViewer(options) {
  SetUseBadge(true);
}

TDragObject1::TPress TDragObject1::MouseDown(int x, int y) {
  if (!Selectable() || !Enabled()) return TPress::prNone;
  const platform::TPoint corner = DeleteCorner();
  // Strict comparisons leave the corner's own row and column to dragging.
  if (Deletable() && x > corner.X && y > corner.Y) {
    Delete();
    return TPress::prDelete;
  }
  return TPress::prDrag;
}

void TDragObject1::MouseUp() { SetSelected(true); }

void TDragObject1::DoDrop() { SetUsed(true); }

}  // namespace sources
