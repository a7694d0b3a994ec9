#pragma once

#include "sources/thumbs/thumbnail_viewer.h"

namespace sources {

// The selectable, draggable viewer: the base of the drag objects that drop their item on a page.
// It shows the use badge when its item is used.
class TDragObject1 : public TThumbnailViewer {
 public:
  // What a press of the left button does.
  enum class TPress { prNone, prDelete, prDrag };
  // The distance the mouse moves before a drag starts.
  static constexpr int kDragThreshold = 5;

  explicit TDragObject1(const TViewerOptions& options);
  bool IsDragObject() const override { return true; }

  // Left button down at (x, y) in the cell: a deletable viewer pressed inside the delete icon's
  // box calls the delete handler and starts no drag; otherwise a drag may start.
  TPress MouseDown(int x, int y);
  // Any button up: the viewer becomes selected.
  void MouseUp();
  // The item was dropped on the album.
  virtual void DoDrop();
};

}  // namespace sources
