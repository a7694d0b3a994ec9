/*
 * Builds a four-point polygon from the box: 100 by 20 gives (0,0), (20,20), (80,20), (100,0).
 */
#include "engine/shapes/dtp_trapezoid_shape.h"

#include "engine/shapes/dtp_screen_cursors.h"

namespace engine {

TdtpTrapezoidShape::TdtpTrapezoidShape() { SetCursor(crDtpCrossRectangle); }

void TdtpTrapezoidShape::BuildPolygon() {
  const float w = DocWidth(), h = DocHeight();
  SetPoints({{{0, 0}, {h, h}, {w - h, h}, {w, 0}}});
}

}  // namespace engine
