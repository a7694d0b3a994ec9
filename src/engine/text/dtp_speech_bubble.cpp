/*
 * Draws a rounded rectangle whose outline gets three extra points for a tail. BuildPolygon finds
 * the side crossed by the line from the anchor to the centre and inserts the tail there, so the
 * tail moves to another side as the anchor goes round the bubble. The anchor is changed by
 * property, by file or by dragging its own handle, which UpdateHandles appends to those of the
 * base. Setters and dragging go through StoreAnchor, which records undo and refreshes; loading
 * writes the fields directly.
 */
#include "engine/text/dtp_speech_bubble.h"

#include <optional>

#include "engine/pixels/canvas32.h"
#include "engine/pixels/polygon_outlines.h"
#include "engine/shapes/dtp_command.h"
#include "engine/shapes/dtp_handle_painter.h"
#include "engine/shapes/undo_group.h"
#include "engine/storage/xml_values.h"
#include "engine/text/dtp_polygon_memo.h"

namespace engine {

using platform::TArrayOfFloatPoint;
using platform::TFloatPoint;

namespace {

// Half the tail's base, as a fraction of the side it stands on.
constexpr double kTailHalfBase = 0.07;

struct TVector {
  double X;
  double Y;
};

double Cross(TVector a, TVector b) { return a.X * b.Y - a.Y * b.X; }
TVector Minus(TVector a, TVector b) { return {a.X - b.X, a.Y - b.Y}; }

// The fraction along the side p -> q at which the segment a -> c crosses it; none when they are
// parallel or miss each other. Each segment includes its start and excludes its end.
std::optional<double> Crossing(TVector p, TVector q, TVector a, TVector c) {
  // Solves p + t * side = a + u * ray with cross products. For the side (0, 0) to (40, 0), a =
  // (10, -10) and c = (20, 15): d = 1000, t = 350 / 1000 = 0.35 and u = 400 / 1000 = 0.4, which is
  // the point (14, 0).
  const TVector side = Minus(q, p), ray = Minus(c, a), ap = Minus(a, p);
  const double d = Cross(side, ray);
  if (d == 0) return std::nullopt;
  const double t = Cross(ap, ray) / d;
  const double u = Cross(ap, side) / d;
  // The half-open ranges let a line through a corner hit only the side that starts there, not also
  // the one that ends there.
  if (t < 0 || t >= 1 || u < 0 || u >= 1) return std::nullopt;
  return t;
}

}  // namespace

TdtpSpeechBubble::TdtpSpeechBubble(const std::string& text) {
  auto memo = std::make_unique<TdtpPolygonMemo>();
  // Turned off first, so that neither the text nor the font size fits the box to the words; the
  // memo is to keep the bubble's box.
  memo->SetAutoSize(false);
  memo->SetAlignment(TdtpTextBaseShape::taCenter);
  memo->SetVertAlign(TdtpTextBaseShape::vaCenter);
  memo->SetText(text);
  memo->SetFontSizePt(12);
  memo->SetDocBounds(DocLeft(), DocTop(), DocWidth(), DocHeight());
  memo->SetAnchors(
      {TdtpAnchor::SizeXProp, TdtpAnchor::SizeYProp, TdtpAnchor::LeftLock, TdtpAnchor::TopLock});
  SetGrouped(true);
  AddShape(std::move(memo));
}

TdtpPolygonMemo* TdtpSpeechBubble::GetTextMemo() const {
  for (int i = 0; i < GetShapeCount(); ++i)
    if (auto* memo = dynamic_cast<TdtpPolygonMemo*>(GetShapes(i))) return memo;
  return nullptr;
}

void TdtpSpeechBubble::BuildPolygon() {
  const double w = DocWidth(), h = DocHeight();
  const platform::TFloatPoint r = CornerRadii();
  TArrayOfFloatPoint points =
      RoundRectOutline(0, 0, DocWidth(), DocHeight(), r.X, r.Y, GetDeviceScale());
  // Top, right, bottom, left: each side runs clockwise from its first corner to its second.
  const TVector corners[] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  const TVector anchor{FAnchorX, FAnchorY};
  const TVector centre{w / 2, h / 2};
  for (int side = 0; side < 4; ++side) {
    const TVector p = corners[side], q = corners[(side + 1) % 4];
    const std::optional<double> t = Crossing(p, q, anchor, centre);
    // An anchor strictly inside the box crosses no side, and the bubble then has no tail.
    if (!t) continue;
    auto onSide = [&](double s) {
      return TFloatPoint{static_cast<float>(p.X + s * (q.X - p.X)),
                         static_cast<float>(p.Y + s * (q.Y - p.Y))};
    };
    // The outline holds four corners of equal point counts; the tail goes after the side's
    // first corner.
    const auto at = points.begin() + static_cast<std::ptrdiff_t>(points.size() / 4 * (side + 1));
    // The three points run clockwise like the outline. With t = 0.35 on a top side 40 wide, the
    // base runs from x = 11.2 to 16.8.
    points.insert(at, {onSide(*t - kTailHalfBase),
                       {static_cast<float>(FAnchorX), static_cast<float>(FAnchorY)},
                       onSide(*t + kTailHalfBase)});
    // The quarter count no longer holds once points are inserted, so the search has to end here.
    break;
  }
  SetPoints({std::move(points)});
}

// --- anchor ---

void TdtpSpeechBubble::StoreAnchor(double& field, const char* name, double value) {
  if (value == field) return;
  // The first repaint is asked for while the old tail still stands; the undo record also has to be
  // taken before the field changes.
  Repaint();
  StoreUndoFloat(ckProperty, name, field);
  field = value;
  Refresh();
  Changed();
}

void TdtpSpeechBubble::SetAnchorX(double value) { StoreAnchor(FAnchorX, "AnchorX", value); }

void TdtpSpeechBubble::SetAnchorY(double value) { StoreAnchor(FAnchorY, "AnchorY", value); }

void TdtpSpeechBubble::SetPropertyByName(const std::string& name, const std::string& value) {
  TdtpRoundRectShape::SetPropertyByName(name, value);
  if (name == "AnchorX") SetAnchorX(static_cast<float>(TextToFloat(value)));
  if (name == "AnchorY") SetAnchorY(static_cast<float>(TextToFloat(value)));
}

// --- handles ---

void TdtpSpeechBubble::UpdateHandles() {
  TdtpRoundRectShape::UpdateHandles();
  TdtpHandlePainter& painter = *HandlePainter();
  // The anchor takes the index after the base's last handle: with 8 base handles it is number 8
  // and the count becomes 9. This relies on the base setting the count afresh on each call.
  FAnchorHandleIndex = painter.GetHandleCount();
  painter.SetHandleCount(FAnchorHandleIndex + 1);
  TdtpHandle& anchor = *painter.GetHandle(FAnchorHandleIndex);
  anchor.Kind = hkMovePoint;
  anchor.Position = {static_cast<float>(FAnchorX), static_cast<float>(FAnchorY)};
}

void TdtpSpeechBubble::PaintHandles(TCanvas32& canvas) {
  // The base paints first, so the yellow square lies on top of anything it drew at that spot.
  TdtpRoundRectShape::PaintHandles(canvas);
  if (!Document()) return;
  canvas.Pen = {platform::clBlack32, psSolid, pmCopy, 1};
  canvas.Brush = {platform::Color32(255, 255, 0), bsSolid};
  canvas.Rectangle(HandlePainter()->GetHandleRect(FAnchorHandleIndex));
  canvas.Brush.Color = platform::clWhite32;
}

void TdtpSpeechBubble::ApplyDragBounds() {
  const TdtpHandle* handle = HandlePainter() ? HandlePainter()->GetHandle(DragHandle()) : nullptr;
  if (!handle || DragHandle() != FAnchorHandleIndex) {
    TdtpRoundRectShape::ApplyDragBounds();
    return;
  }
  // The position is copied because the setters refresh the shape, and rebuilding the handles could
  // change what the pointer refers to.
  const TFloatPoint target = handle->DragPosition;
  // Each setter stores its own undo entry; the group joins the two into one step for the whole
  // drag.
  InUndoGroup(*this, "Anchorx/y", [&] {
    SetAnchorX(target.X);
    SetAnchorY(target.Y);
  });
}

// --- XML ---

void TdtpSpeechBubble::LoadFromXml(pugi::xml_node node) {
  // The anchor first: the base generates the points from it.
  FAnchorX = ReadFloat(node, "AnchorX", 0);
  FAnchorY = ReadFloat(node, "AnchorY", 0);
  TdtpRoundRectShape::LoadFromXml(node);
}

void TdtpSpeechBubble::SaveToXml(pugi::xml_node node) {
  TdtpRoundRectShape::SaveToXml(node);
  // The anchor defaults of 0 are the same as those in LoadFromXml.
  WriteFloat(node, "AnchorX", FAnchorX, 0);
  WriteFloat(node, "AnchorY", FAnchorY, 0);
}

}  // namespace engine
