/*
 * Lays out the selection handles and drag lines in document units relative to the shape's box, and
 * paints them. BuildHandles fixes the indices and kinds; PaintSelection then draws the frame and
 * passes each index to PaintHandle, which chooses the fill by kind.
 */
#include "engine/shapes/dtp_w2k3_handle_painter.h"

#include "engine/pixels/canvas32.h"
#include "engine/shapes/dtp_shape.h"

namespace engine {

namespace {
constexpr platform::TColor32 kLime32 = 0xFF00FF00u;
// The rotation handle stands this many millimetres above the top edge.
constexpr float kRotateStem = 5;
}  // namespace

void TdtpW2K3HandlePainter::BuildHandles() {
  const TdtpShape& shape = RequireShape();
  const float w = shape.DocWidth();
  const float h = shape.DocHeight();
  SetHandleCount(9);
  // The drag lines below refer to handles by index: corners are even, edge midpoints odd, and 8 is
  // the rotation handle.
  SetHandle(0, 0, 0, hkTopLeft);
  SetHandle(1, w / 2, 0, hkTop);
  SetHandle(2, w, 0, hkTopRight);
  SetHandle(3, w, h / 2, hkRight);
  SetHandle(4, w, h, hkBottomRight);
  SetHandle(5, w / 2, h, hkBottom);
  SetHandle(6, 0, h, hkBottomLeft);
  SetHandle(7, 0, h / 2, hkLeft);
  SetHandle(8, w / 2, -kRotateStem, hkRotate);
  SetDragLineCount(5);
  for (int i = 0; i < 4; ++i) {
    // Joins neighbouring corners: 0-2, 2-4, 4-6 and, through the modulo, 6-0.
    SetDragLine(i, 2 * i, (2 * i + 2) % 8, hkNone);
    GetDragLine(i)->Visible = false;
    GetDragLine(i)->ShowWhileDragging = true;
  }
  // The stem from the top midpoint to the rotation handle, shown only where rotation is allowed.
  SetDragLine(4, 1, 8, hkNone);
  GetDragLine(4)->ShowWhileDragging = false;
  GetDragLine(4)->Visible = shape.AllowRotate();
}

void TdtpW2K3HandlePainter::PaintHandle(TCanvas32& canvas, int index) const {
  const TdtpShape& shape = RequireShape();
  const TdtpHandle* handle = GetHandle(index);
  if (!handle) return;
  canvas.Pen = {platform::clBlack32, psSolid, pmCopy, 1};
  const uint8_t kind = handle->Kind;
  // The range test depends on the declared order of the handle kinds.
  if ((kind >= hkMove && kind <= hkTop) || kind == hkMovePoint) {
    canvas.Brush = {platform::clWhite32, bsSolid};
    canvas.Ellipse(GetHandleRect(index));
  } else if (kind == hkRotate && shape.AllowRotate()) {
    canvas.Brush = {kLime32, bsSolid};
    canvas.Ellipse(GetHandleRect(index));
  }
  canvas.Brush = {platform::clWhite32, bsSolid};
}

void TdtpW2K3HandlePainter::PaintSelection(TCanvas32& canvas) const {
  RequireShape();
  canvas.Pen = {platform::clBlack32, psSolid, pmCopy, 1};
  // The clear brush serves the frame only; PaintHandle sets its own before drawing.
  canvas.Brush.Style = bsClear;
  PaintFrame(canvas);
  for (int i = 0; i < GetHandleCount(); ++i) PaintHandle(canvas, i);
}

}  // namespace engine
