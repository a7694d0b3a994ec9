/*
 * Creates the drag object for the image box button, built from it.
 */
#include "sources/drag/drag_ima.h"

#include "sources/drag/drag_object_ima.h"

namespace sources {

std::unique_ptr<TDragObjectEx> TDragIma::NewDragObject() const {
  return std::make_unique<TDragObjectIma>(*this);
}

}  // namespace sources
