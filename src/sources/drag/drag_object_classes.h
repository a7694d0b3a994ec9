#pragma once

#include <string>

#include "sources/thumbs/viewer_options.h"

namespace sources {

// The drag-object class a browser instantiates for its thumbnails, by the name the editor's
// facade gives it ("TDOBitmapShape", "TDOClipartShape", ...); an empty class for a name that
// is none, which makes plain viewers.
TViewerClass DragObjectClassByName(const std::string& name);

}  // namespace sources
