#pragma once

#include <memory>
#include <vector>

#include "sources/thumbs/thumbnail_viewer.h"

namespace sources {

// A family's viewers in creation (or sorted) order; the family owns them.
using TViewerList = std::vector<std::unique_ptr<TThumbnailViewer>>;

}  // namespace sources
