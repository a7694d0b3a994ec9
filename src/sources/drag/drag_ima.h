#pragma once

#include "sources/drag/drag_button.h"

namespace sources {

// The toolbox button that carries a new, empty image box onto the page.
class TDragIma : public TDragButton {
 public:
  using TDragButton::TDragButton;
  std::unique_ptr<TDragObjectEx> NewDragObject() const override;
};

}  // namespace sources
