#pragma once

#include "sources/drag/drag_ima.h"
#include "sources/drag/drag_object_ex.h"

namespace sources {

// A drag of the image-box button: the editor places a new empty image box at the drop point.
class TDragObjectIma : public TDragObjectEx {
 public:
  explicit TDragObjectIma(const TDragIma& button) : FButton(button) {}
  TKind Kind() const override { return TKind::Image; }
  const TDragIma& Button() const { return FButton; }
  TDragImage GetDragImages() const override { return FButton.DragImage(); }

 private:
  const TDragIma& FButton;
};

}  // namespace sources
