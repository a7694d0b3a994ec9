/*
 * Generates one contour of four corners from the current size and leaves painting and outlining to
 * the polygon base class.
 */
#include "engine/shapes/dtp_rectangle_shape.h"

#include "engine/shapes/dtp_screen_cursors.h"

namespace engine {

TdtpRectangleShape::TdtpRectangleShape() { SetCursor(crDtpCrossRectangle); }

void TdtpRectangleShape::BuildPolygon() {
  const float w = DocWidth(), h = DocHeight();
  SetPoints({{{0, 0}, {0, h}, {w, h}, {w, 0}}});
}

}  // namespace engine
