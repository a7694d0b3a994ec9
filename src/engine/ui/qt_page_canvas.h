#pragma once

#include "engine/document/page_canvas.h"

class QPainter;

namespace engine {

// Page output onto a Qt paint device (an image, a widget, a printer page) through the caller's
// active painter.
class TQtPageCanvas : public IPageCanvas {
 public:
  explicit TQtPageCanvas(QPainter& painter) : FPainter(painter) {}
  void StretchBand(const platform::TBitmap32& band, const platform::TRect& dest) override;

 private:
  QPainter& FPainter;
};

}  // namespace engine
