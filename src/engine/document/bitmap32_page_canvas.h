#pragma once

#include "engine/document/page_canvas.h"

namespace engine {

// Page output onto a TBitmap32 (thumbnails, pictures, files).
class TBitmap32PageCanvas : public IPageCanvas {
 public:
  explicit TBitmap32PageCanvas(platform::TBitmap32& target) : FTarget(target) {}
  void StretchBand(const platform::TBitmap32& band, const platform::TRect& dest) override;

 private:
  platform::TBitmap32& FTarget;
};

}  // namespace engine
