/*
 * Gives toolbox drags an empty item list, static because callers receive a reference.
 */
#include "sources/drag/drag_object_ex.h"

namespace sources {

const std::vector<album::IDragItem*>& TDragObjectEx::Items() const {
  static const std::vector<album::IDragItem*> kNone;
  return kNone;
}

}  // namespace sources
