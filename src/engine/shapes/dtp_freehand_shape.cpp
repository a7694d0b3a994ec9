/*
 * Turns mouse strokes into contours of an open, unfilled polygon shape. MouseDown starts a
 * contour, and MouseMove and MouseUp extend it through AddStrokePoint, which refits the box each
 * time. Finishing by mouse or key goes through the document, while BeginEdit and EndEdit enclose
 * the work in one undo group.
 */
#include "engine/shapes/dtp_freehand_shape.h"

#include <pugixml.hpp>

#include "engine/shapes/shape_document.h"
#include "engine/storage/xml_values.h"

namespace engine {

using platform::TFloatPoint;

namespace {

TFloatPoint ClientPoint(const TShapeMouse& mouse) {
  return {static_cast<float>(mouse.X), static_cast<float>(mouse.Y)};
}

enum TKey : uint16_t {
  kCancel = 3,
  kTab = 9,
  kEnter = 13,
  kEscape = 27,
  kSpace = 32,
  kExecute = 43,
  kF2 = 113
};

}  // namespace

TdtpFreehandShape::TdtpFreehandShape() {
  SetStorePoints(true);
  SetIsClosed(false);
  SetUseFill(false);
}

void TdtpFreehandShape::BeginEdit() { BeginUndo("Editar"); }

void TdtpFreehandShape::EndShapeEdit(bool accept) {
  if (Document()) Document()->EndShapeEdit(accept);
}

void TdtpFreehandShape::EndEdit(int reason) {
  FDrawing = false;
  if ((reason != 0 && !IsEmpty()) || !Document()) {
    // Only trailing contours are trimmed, such as the empty one that NewContour leaves ready after
    // a stroke when FAutoRestart is set.
    platform::TArrayOfArrayOfFloatPoint points = Points();
    while (!points.empty() && points.back().size() < 2) points.pop_back();
    SetPoints(std::move(points));
    Repaint();
    EndUndo();
    return;
  }
  // Close the group first: the document may free the shape once this handler has returned.
  EndUndo();
  Document()->RemoveShape(this);
}

void TdtpFreehandShape::PaintHandles(TCanvas32& canvas) {
  if (!IsEditing()) TdtpPolygonShape::PaintHandles(canvas);
}

void TdtpFreehandShape::NewContour() {
  if (!Points().empty() && Points().back().size() < 2) {
    platform::TArrayOfArrayOfFloatPoint points = Points();
    points.back().clear();
    SetPoints(std::move(points));
    return;
  }
  TdtpPolygonShape::NewContour();
}

void TdtpFreehandShape::AddStrokePoint(TFloatPoint local) {
  AddFloatPoint(local);
  const platform::TFloatRect b = GetPointsBounds();
  const float width = b.Right - b.Left, height = b.Bottom - b.Top;
  // A single point or a straight horizontal or vertical stroke has no area yet, so the box waits.
  // After that the points shift so their bounds start at 0, and the box moves the opposite way:
  // with DocLeft 10 and b.Left -2 the points move by +2 and DocLeft becomes 8. FLastPoint shifts
  // along, or the next distance would be measured from the old origin.
  if (width > 0 && height > 0) {
    OffsetPoints(-b.Left, -b.Top);
    FLastPoint = {FLastPoint.X - b.Left, FLastPoint.Y - b.Top};
    SetDocBounds(b.Left + DocLeft(), b.Top + DocTop(), width, height);
  }
  if (IsBuffered())
    Refresh();
  else
    Repaint();
}

void TdtpFreehandShape::MouseDown(TMouseButton button, TFloatPoint point) {
  if (button == mbRight) {
    EndShapeEdit(true);
    return;
  }
  const auto local = ScreenToLocal(point);
  if (!local) return;
  FDrawing = true;
  FLastPoint = *local;
  NewContour();
  AddStrokePoint(FLastPoint);
}

void TdtpFreehandShape::MouseDown(const TShapeMouse& mouse) {
  // Only the right button without the left counts as right; every other combination draws.
  MouseDown(mouse.Right && !mouse.Left ? mbRight : mbLeft, ClientPoint(mouse));
}

void TdtpFreehandShape::MouseMove(const TShapeMouse& mouse) { MouseMove(ClientPoint(mouse)); }

void TdtpFreehandShape::MouseUp(const TShapeMouse& mouse) { MouseUp(ClientPoint(mouse)); }

void TdtpFreehandShape::KeyDown(uint16_t key, TShiftState) { KeyDown(key); }

void TdtpFreehandShape::MouseMove(TFloatPoint point) {
  if (!FDrawing) return;
  const auto local = ScreenToLocal(point);
  if (!local) return;
  const float dx = local->X - FLastPoint.X, dy = local->Y - FLastPoint.Y;
  // Compares squared lengths, so steps up to 0.5 are dropped: 0.3 by 0.3 gives 0.18 and is
  // skipped, 0.4 by 0.4 gives 0.32 and is added.
  if (dx * dx + dy * dy <= 0.25f) return;
  FLastPoint = *local;
  AddStrokePoint(FLastPoint);
}

void TdtpFreehandShape::MouseUp(TFloatPoint point) {
  if (!FDrawing) return;
  const auto local = ScreenToLocal(point);
  // The minimum step does not apply here, so the stroke ends exactly where the button was
  // released; only an identical point is left out.
  if (local && !(*local == FLastPoint)) {
    FLastPoint = *local;
    AddStrokePoint(FLastPoint);
  }
  FDrawing = false;
  if (!Document()) return;
  if (FAutoRestart)
    NewContour();
  else
    EndShapeEdit(true);
}

void TdtpFreehandShape::KeyDown(uint16_t key) {
  switch (key) {
    case kCancel:
    case kEscape:
      EndShapeEdit(false);
      break;
    case kSpace:
      SetIsClosed(true);
      EndShapeEdit(true);
      break;
    case kTab:
    case kEnter:
    case kExecute:
    case kF2:
      EndShapeEdit(true);
      break;
    default:
      break;
  }
}

void TdtpFreehandShape::SaveToXml(pugi::xml_node node) {
  TdtpPolygonShape::SaveToXml(node);
  WriteBool(node, "AutoRestart", FAutoRestart, false);
}

void TdtpFreehandShape::LoadFromXml(pugi::xml_node node) {
  TdtpPolygonShape::LoadFromXml(node);
  // A missing attribute reads as false, although a newly created shape starts with true.
  FAutoRestart = ReadBool(node, "AutoRestart", false);
}

}  // namespace engine
