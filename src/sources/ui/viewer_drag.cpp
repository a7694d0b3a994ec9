/*
 * Runs the drag of one thumbnail: a viewer that is no TDragObject2 is ignored; otherwise it
 * becomes the drag's source and its painted cell the drag's image.
 */
#include "sources/ui/viewer_drag.h"

#include "sources/drag/drag_image.h"
#include "sources/drag/drag_object2.h"
#include "sources/drag/viewer_drag_source.h"
#include "sources/ui/drag_payload.h"

namespace sources {

void StartViewerDrag(QWidget* from, TThumbnailViewer& viewer) {
  auto* item = dynamic_cast<TDragObject2*>(&viewer);
  if (!item) return;
  TViewerDragSource source({item});
  TDragImage image;
  image.Image = viewer.Paint();
  TDragPayload(source).Exec(from, image);
}

}  // namespace sources
