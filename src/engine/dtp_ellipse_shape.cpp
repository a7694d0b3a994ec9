/*
 * Builds the shape's polygon as one ellipse outline sized to its document bounds and the device
 * scale.
 */
#include "engine/dtp_ellipse_shape.h"

#include "engine/dtp_screen_cursors.h"
#include "engine/polygon_outlines.h"

namespace engine {

TdtpEllipseShape::TdtpEllipseShape() { SetCursor(crDtpCrossEllipse); }

void TdtpEllipseShape::BuildPolygon() {
  SetPoints({EllipseOutline(DocWidth(), DocHeight(), GetDeviceScale())});
}

}  // namespace engine
