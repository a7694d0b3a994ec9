#pragma once

#include "engine/shapes/dtp_handle_painter.h"

namespace engine {

// The default style: round handles at the corners and edge midpoints and a green rotation
// handle on a stem above the top edge.
class TdtpW2K3HandlePainter : public TdtpHandlePainter {
 public:
  void BuildHandles() override;
  void PaintHandle(TCanvas32& canvas, int index) const override;
  void PaintSelection(TCanvas32& canvas) const override;
};

}  // namespace engine
