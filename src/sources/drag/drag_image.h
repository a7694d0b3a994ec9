#pragma once

#include "platform/bitmap32.h"
#include "platform/geometry.h"

namespace sources {

// The picture shown under the pointer while a drag goes on, and the point of it the pointer
// holds.
struct TDragImage {
  platform::TBitmap32 Image;
  platform::TPoint HotSpot{0, 0};
};

}  // namespace sources
