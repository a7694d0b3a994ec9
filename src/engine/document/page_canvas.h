#pragma once

#include "platform/bitmap32.h"
#include "platform/geometry.h"

namespace engine {

// Where page output goes: a bitmap, or in the window layer an image or a printer. The band is
// top-down; it is stretched (smoothly) onto dest, its pixels replacing the canvas's.
class IPageCanvas {
 public:
  virtual ~IPageCanvas() = default;
  virtual void StretchBand(const platform::TBitmap32& band, const platform::TRect& dest) = 0;
};

}  // namespace engine
