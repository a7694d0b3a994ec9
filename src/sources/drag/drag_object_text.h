#pragma once

#include "sources/drag/drag_object_ex.h"
#include "sources/drag/drag_text.h"

namespace sources {

// A drag of a text button: the editor places a new text shape of the button's kind at the drop
// point.
class TDragObjectText : public TDragObjectEx {
 public:
  explicit TDragObjectText(const TDragText& button) : FButton(button) {}
  TKind Kind() const override { return TKind::Text; }
  const TDragText& Button() const { return FButton; }
  TDragImage GetDragImages() const override { return FButton.DragImage(); }

 private:
  const TDragText& FButton;
};

}  // namespace sources
