/*
 * Copies the dragged viewers' pointers, in their order, as drag items; the viewers themselves stay
 * owned elsewhere.
 */
#include "sources/drag/viewer_drag_source.h"

#include "sources/drag/drag_object2.h"

namespace sources {

TViewerDragSource::TViewerDragSource(const std::vector<TDragObject2*>& viewers)
    : FItems(viewers.begin(), viewers.end()) {}

}  // namespace sources
