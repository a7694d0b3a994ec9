/*
 * Lays out selection handles in the shape's local coordinates and draws them in screen
 * coordinates. BuildHandles fills the handles and the drag lines together, because the lines refer
 * to handles by index. PaintSelection draws from Position and PaintDragLines from DragPosition, so
 * a drag can be previewed without moving the handles. Colours come from the shape's document, and
 * converting a point needs a bound shape, or RequireShape throws.
 */
#include "engine/shapes/dtp_handle_painter.h"

#include "engine/pixels/canvas32.h"
#include "engine/pixels/round_int.h"
#include "engine/shapes/dtp_shape.h"
#include "engine/shapes/shape_document.h"

namespace engine {

using platform::TFloatPoint;
using platform::TPoint;
using platform::TRect;

IShapeDocument* TdtpHandlePainter::GetDocument() const {
  return FShape ? FShape->Document() : nullptr;
}

platform::TColor TdtpHandlePainter::GetHandleColor() const {
  const IShapeDocument* doc = GetDocument();
  return doc ? doc->HandleColor() : 0;
}

platform::TColor TdtpHandlePainter::GetHandleEdgeColor() const {
  const IShapeDocument* doc = GetDocument();
  return doc ? doc->HandleEdgeColor() : 0;
}

int TdtpHandlePainter::GetHandleHalfSize(int /*index*/) const { return 3; }

TdtpShape& TdtpHandlePainter::RequireShape() const {
  if (!FShape) throw EHandlePainterError();
  return *FShape;
}

TdtpHandle* TdtpHandlePainter::GetHandle(int index) {
  return index >= 0 && index < GetHandleCount() ? &FHandles[index] : nullptr;
}

const TdtpHandle* TdtpHandlePainter::GetHandle(int index) const {
  return index >= 0 && index < GetHandleCount() ? &FHandles[index] : nullptr;
}

TdtpDragLine* TdtpHandlePainter::GetDragLine(int index) {
  return index >= 0 && index < GetDragLineCount() ? &FDragLines[index] : nullptr;
}

const TdtpDragLine* TdtpHandlePainter::GetDragLine(int index) const {
  return index >= 0 && index < GetDragLineCount() ? &FDragLines[index] : nullptr;
}

// A negative count empties the list. Entries that remain after a resize keep their old values
// until they are set again.
void TdtpHandlePainter::SetHandleCount(int n) { FHandles.resize(n < 0 ? 0 : n); }

void TdtpHandlePainter::SetDragLineCount(int n) { FDragLines.resize(n < 0 ? 0 : n); }

// The index is not checked, so SetHandleCount must have made room first; SetDragLine depends on
// SetDragLineCount in the same way.
void TdtpHandlePainter::SetHandle(int index, float x, float y, uint8_t kind) {
  FHandles[index].Position = {x, y};
  FHandles[index].Kind = kind;
}

void TdtpHandlePainter::SetDragLine(int index, int first, int second, uint8_t kind) {
  FDragLines[index].FirstHandle = first;
  FDragLines[index].SecondHandle = second;
  FDragLines[index].Kind = kind;
}

TPoint TdtpHandlePainter::ScreenPoint(TFloatPoint local) const {
  const auto screen = RequireShape().LocalToScreen(local);
  if (!screen) return {};
  return {RoundInt(screen->X), RoundInt(screen->Y)};
}

TRect TdtpHandlePainter::GetHandleRect(int index) const {
  const TdtpHandle* handle = GetHandle(index);
  if (!handle) return {};
  const auto screen = RequireShape().LocalToScreen(handle->Position);
  if (!screen) return {};
  const float h = static_cast<float>(GetHandleHalfSize(index));
  // The extra 1 makes the size odd: a handle at 100 with half size 3 spans 97 to 104, a width of
  // 7.
  return {RoundInt(screen->X - h), RoundInt(screen->Y - h), RoundInt(screen->X + h + 1),
          RoundInt(screen->Y + h + 1)};
}

void TdtpHandlePainter::BuildHandles() {
  const TdtpShape& shape = RequireShape();
  const float w = shape.DocWidth();
  const float h = shape.DocHeight();
  SetHandleCount(shape.AllowRotate() ? 5 : 4);
  SetHandle(0, 0, 0, hkTopLeft);
  SetHandle(1, 0, h, hkBottomLeft);
  SetHandle(2, w, h, hkBottomRight);
  SetHandle(3, w, 0, hkTopRight);
  // Sits just outside the right edge at half height: a box of 100 by 50 puts it at (103, 25).
  if (shape.AllowRotate()) SetHandle(4, w * 1.03f, h / 2, hkRotate);
  SetDragLineCount(4);
  // The corners run top left, bottom left, bottom right, top right, so each line joins a corner to
  // the next and the last returns to corner 0. Changing the corner order would give the sides the
  // wrong kinds.
  SetDragLine(0, 0, 1, hkLeft);
  SetDragLine(1, 1, 2, hkBottom);
  SetDragLine(2, 2, 3, hkRight);
  SetDragLine(3, 3, 0, hkTop);
}

void TdtpHandlePainter::PaintFrame(TCanvas32& canvas) const {
  for (const TdtpDragLine& line : FDragLines) {
    const TdtpHandle* first = GetHandle(line.FirstHandle);
    const TdtpHandle* second = GetHandle(line.SecondHandle);
    // A line whose handle index is out of range is skipped.
    if (line.Visible && first && second)
      canvas.Line(ScreenPoint(first->Position), ScreenPoint(second->Position));
  }
}

void TdtpHandlePainter::PaintDragLines(TCanvas32& canvas) const {
  if (FDragLines.empty()) return;
  RequireShape();
  // With an XOR pen, drawing the same lines a second time restores the pixels, so a preview can be
  // erased by repeating the call before DragPosition changes.
  canvas.Pen = {platform::Color32FromColor(GetHandleEdgeColor()), psDot, pmXor, 1};
  for (const TdtpDragLine& line : FDragLines) {
    const TdtpHandle* first = GetHandle(line.FirstHandle);
    const TdtpHandle* second = GetHandle(line.SecondHandle);
    if (line.ShowWhileDragging && first && second)
      canvas.Line(ScreenPoint(first->DragPosition), ScreenPoint(second->DragPosition));
  }
}

void TdtpHandlePainter::PaintHandle(TCanvas32& canvas, int index) const {
  const TdtpShape& shape = RequireShape();
  const TdtpHandle* handle = GetHandle(index);
  if (!handle) return;
  canvas.Pen = {platform::Color32FromColor(GetHandleEdgeColor()), psSolid, pmCopy, 1};
  canvas.Brush = {platform::Color32FromColor(GetHandleColor()), bsSolid};
  if (handle->Kind == hkRotate) {
    // Checked again because rotation may have been switched off since the handles were built.
    if (shape.AllowRotate()) canvas.Ellipse(GetHandleRect(index));
  } else {
    canvas.Rectangle(GetHandleRect(index));
  }
}

void TdtpHandlePainter::PaintSelection(TCanvas32& canvas) const {
  RequireShape();
  // The wide white line goes under the dotted one so the dots stand out on any background. The
  // handles come last, covering the frame at the corners, and PaintHandle sets its own pen and
  // brush.
  canvas.Pen = {platform::clWhite32, psSolid, pmCopy, 3};
  canvas.Brush.Style = bsClear;
  PaintFrame(canvas);
  canvas.Pen = {platform::Color32FromColor(GetHandleEdgeColor()), psDot, pmCopy, 1};
  PaintFrame(canvas);
  for (int i = 0; i < GetHandleCount(); ++i) PaintHandle(canvas, i);
}

}  // namespace engine
