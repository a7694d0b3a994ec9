/*
 * Makes the drag object of a text button, which keeps a reference to the button and so must not
 * outlive it.
 */
#include "sources/drag/drag_text.h"

#include "sources/drag/drag_object_text.h"

namespace sources {

std::unique_ptr<TDragObjectEx> TDragText::NewDragObject() const {
  return std::make_unique<TDragObjectText>(*this);
}

}  // namespace sources
