#pragma once

#include <cstdint>

#include "platform/date_time.h"
#include "sources/loading/viewer_list.h"

namespace sources {

// The orders a browser sorts its viewers by.
enum class TSortKind { skName = 0, skDate = 1, skSize = 2, skNumber = 3 };

// Sorts ascending by the kind; any other kind keeps the order. The date sort reads each
// picture's date once and keeps it in the viewer.
void SortViewers(TViewerList& viewers, int kind);

// The keys, for the sort and its tests.
platform::TDateTime ViewerPhotoDate(TThumbnailViewer& viewer);
int64_t FileNumber(const std::string& fileName);

}  // namespace sources
