#pragma once

#include "foundation/util/worker_pool.h"

namespace album {

class TPage;

// The screen's copies of a page's photos, decoded side by side before the page is painted: a
// page of 12-24 MP photos costs the decode of one rather than of each in turn. A copy that fails
// to decode is left to the paint, which reads it again and tells the album.
class TViewPictureBatch {
 public:
  // The copies that painting page on the screen at dpm dots per millimetre would decode, on this
  // thread and at most kSideBySide - 1 of pool's workers. The files are read straight from the
  // working folder: copies from the project store are left to the paint.
  static void DecodeAhead(TPage& page, float dpm, foundation::TWorkerPool& pool);

  // Each decode holds a picture at its reduced scale, so that a page of large photos at a high
  // zoom keeps only a few of those at once.
  static constexpr unsigned kSideBySide = 4;
};

}  // namespace album
