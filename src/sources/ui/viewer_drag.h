#pragma once

class QWidget;

namespace sources {

class TThumbnailViewer;

// Drags a browser's thumbnail onto the album when it is a drag object (see TDragObject2); the
// drag shows its cell. Returns when the drag has ended.
void StartViewerDrag(QWidget* from, TThumbnailViewer& viewer);

}  // namespace sources
