/*
 * Gives the polygon shape an ellipse outline made from its document size and device scale, with a
 * matching cursor.
 */
#include "engine/shapes/dtp_ellipse_shape.h"

#include "engine/pixels/polygon_outlines.h"
#include "engine/shapes/dtp_screen_cursors.h"

namespace engine {

TdtpEllipseShape::TdtpEllipseShape() { SetCursor(crDtpCrossEllipse); }

void TdtpEllipseShape::BuildPolygon() {
  SetPoints({EllipseOutline(DocWidth(), DocHeight(), GetDeviceScale())});
}

}  // namespace engine
