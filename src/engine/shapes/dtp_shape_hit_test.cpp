// Hit tests on client pixels and the tracking of handle drags.

#include <algorithm>
#include <cmath>

#include "engine/pixels/bitmap_utils.h"
#include "engine/pixels/round_int.h"
#include "engine/shapes/dtp_handle_painter.h"
#include "engine/shapes/dtp_shape.h"
#include "engine/shapes/shape_document.h"

namespace engine {

using platform::TFloatPoint;
using platform::TFloatRect;
using platform::TPoint;

namespace {

constexpr double kRadToDeg = 57.295779513082320877;
// Squared pixel distance below which the mouse is on a drag line.
constexpr double kDragLineReachSqr = 10;

// The range test relies on the resize kinds being consecutive from hkTopLeft to hkTop. Moving a
// single point counts as resizing too, so AllowResize off blocks both.
bool IsResizeKind(uint8_t kind) {
  return (kind >= hkTopLeft && kind <= hkTop) || kind == hkMovePoint;
}

// Edges are meant in the shape's own unrotated axes. A corner kind satisfies one horizontal and
// one vertical test, so it changes width and height together.
bool MovesLeftEdge(uint8_t k) { return k == hkTopLeft || k == hkLeft || k == hkBottomLeft; }
bool MovesRightEdge(uint8_t k) { return k == hkBottomRight || k == hkRight || k == hkTopRight; }
bool MovesTopEdge(uint8_t k) { return k == hkTopLeft || k == hkTopRight || k == hkTop; }
bool MovesBottomEdge(uint8_t k) { return k == hkBottomLeft || k == hkBottom || k == hkBottomRight; }

// new / old, or 1 for an extent of 0, which no scale can grow.
float ScaleOf(float oldExtent, float newExtent) {
  return oldExtent != 0 ? newExtent / oldExtent : 1;
}

}  // namespace

// Tries the probe at each of the document's pixel offsets around the mouse and stops at the first
// hit. FDocument is dereferenced unchecked, so callers must test it first.
bool TdtpShape::AnyHitOffset(const std::function<bool(TPoint)>& probe) const {
  const int count = FDocument->GetHitOffsetCount();
  for (int i = 0; i < count; ++i)
    if (probe(FDocument->GetHitOffset(i))) return true;
  return false;
}

bool TdtpShape::ContainsPoint(TPoint p) const {
  if (!FDocument || !GetOuterScreenRegion().Contains(p)) return false;
  // A buffered shape is judged by its drawn pixels, any other by its region widened by the hit
  // offsets.
  if (IsBuffered()) return IsOpaqueAt(p);
  const TPolygonRegion region = GetScreenRegion();
  return AnyHitOffset([&](TPoint d) { return region.Contains({p.X + d.X, p.Y + d.Y}); });
}

bool TdtpShape::IsOpaqueBufferPixel(int x, int y) const {
  const uint32_t alpha = platform::AlphaComponent(FBuffer->PixelS(x, y));
  // The threshold shrinks with the shape's opacity, so a translucent shape stays clickable: master
  // alpha 255 needs a pixel alpha above 50, 128 needs one above 25.
  return alpha > static_cast<uint32_t>(FMasterAlpha * 50 / 255);
}

bool TdtpShape::IsOpaqueAt(TPoint p) const {
  // Without a buffer there are no pixels to consult, so the shape counts as solid, even with no
  // document.
  if (!FBuffer) return true;
  if (!FDocument) return false;
  // The dereference depends on the document check above, as screen conversions answer nothing
  // without a document.
  const TFloatPoint b = *ScreenToBufferPixel({float(p.X), float(p.Y)});
  const int bx = RoundInt(b.X);
  const int by = RoundInt(b.Y);
  if (!FBuffer->ClipRect().Contains(bx, by)) return true;
  return AnyHitOffset([&](TPoint d) { return IsOpaqueBufferPixel(bx + d.X, by + d.Y); });
}

// Depth-first search for the topmost shape under p. A group whose children all miss returns false
// with shape still set to the group, so callers must go by the return value.
bool TdtpShape::FindShapeAt(TPoint p, TdtpShape*& shape) const {
  shape = nullptr;
  if (!GetOuterScreenRegion().Contains(p)) return false;
  shape = const_cast<TdtpShape*>(this);
  // Later children are drawn on top, so the list is searched backwards.
  for (auto it = FShapes.rbegin(); it != FShapes.rend(); ++it) {
    TdtpShape* hit = nullptr;
    if ((*it)->FindShapeAt(p, hit)) {
      shape = hit;
      return true;
    }
  }
  // A group is hit only through its children.
  if (!FShapes.empty()) return false;
  if (IsBuffered() && !IsOpaqueAt(p)) {
    shape = nullptr;
    return false;
  }
  return true;
}

uint8_t TdtpShape::HandleAt(TPoint p) {
  if (!FSelected) return hkNone;
  const auto rect = GetScreenRect();
  if (!rect || !rect->Contains(p.X, p.Y)) return hkNone;
  // The index found here is what TrackHandleDrag and RotationDelta later use to pick the dragged
  // handle; -1 means none, as when a drag line is hit.
  FDragHandle = -1;
  auto allowed = [this](uint8_t kind) {
    return !FAllowResize && IsResizeKind(kind) ? uint8_t{hkNone} : kind;
  };
  uint8_t kind = hkNone;
  bool onHandle = false;
  for (int i = 0; i < FHandlePainter->GetHandleCount() && !onHandle; ++i) {
    if (!FHandlePainter->GetHandleRect(i).Contains(p.X, p.Y)) continue;
    // Set even when the kind is then refused, so a disallowed handle hides any drag line beneath
    // it.
    onHandle = true;
    kind = allowed(FHandlePainter->GetHandle(i)->Kind);
    if (kind != hkNone) FDragHandle = i;
  }
  for (int i = 0; i < FHandlePainter->GetDragLineCount() && !onHandle && kind == hkNone; ++i) {
    const TdtpDragLine& line = *FHandlePainter->GetDragLine(i);
    const TdtpHandle* first = FHandlePainter->GetHandle(line.FirstHandle);
    const TdtpHandle* second = FHandlePainter->GetHandle(line.SecondHandle);
    if (!first || !second) continue;
    const TFloatPoint a = *LocalToScreen(first->Position);
    const TFloatPoint b = *LocalToScreen(second->Position);
    const double d = PointToSegmentDistanceSqr(p, {RoundInt(a.X), RoundInt(a.Y)},
                                               {RoundInt(b.X), RoundInt(b.Y)});
    // The distance is squared: 3 pixels away gives 9 and hits, 4 pixels gives 16 and misses.
    if (d < kDragLineReachSqr) kind = allowed(line.Kind);
  }
  if (kind == hkRotate && !FAllowRotate) {
    kind = hkNone;
    FDragHandle = -1;
  }
  return kind;
}

// --- handle drags ---

TFloatPoint TdtpShape::OffsetToLocalAxes(TFloatPoint offset) const {
  // From the page down to this shape, each rotation undone in turn.
  if (FParent) offset = FParent->OffsetToLocalAxes(offset);
  // Only rotation is undone, since a movement has no origin. With FCos 0 and FSin 1, (10, 0)
  // becomes (0, 10).
  return {FCos * offset.X - FSin * offset.Y, FSin * offset.X + FCos * offset.Y};
}

// Works out the dragged size, then the scales and the shift of the top-left corner that keep the
// opposite edge in place.
void TdtpShape::ResizeScales(uint8_t kind, float dx, float dy, float& sx0, float& sy0, float& kx,
                             float& ky) {
  const float w = FDocWidth;
  const float h = FDocHeight;
  float width = MovesLeftEdge(kind) ? w - dx : MovesRightEdge(kind) ? w + dx : w;
  float height = MovesTopEdge(kind) ? h - dy : MovesBottomEdge(kind) ? h + dy : h;
  kx = ScaleOf(w, width);
  ky = ScaleOf(h, height);
  if (FPreserveAspect && (kind == hkLeft || kind == hkRight)) {
    ky = kx;
    height = h * ky;
  } else if (FPreserveAspect && (kind == hkBottom || kind == hkTop)) {
    kx = ky;
    width = w * kx;
  }
  // The floor of 1 keeps a handle dragged past the opposite edge from giving a zero or negative
  // size.
  FDragWidth = std::max(1.0f, width);
  FDragHeight = std::max(1.0f, height);
  ConstrainSize(FDragWidth, FDragHeight);
  // Recomputed because the floor and the constraints may have changed the size.
  kx = ScaleOf(w, FDragWidth);
  ky = ScaleOf(h, FDragHeight);
  // Uses the final size, not dx: a width of 100 limited to 80 shifts by 20, so the right edge
  // stays put.
  if (MovesLeftEdge(kind)) sx0 = w - FDragWidth;
  if (MovesTopEdge(kind)) sy0 = h - FDragHeight;
  // An edge handle changes the other side, when at all, about its middle.
  if (kind == hkLeft || kind == hkRight) sy0 = (h - FDragHeight) / 2;
  // With the aspect kept, a 100 x 50 shape pulled to height 60 becomes 120 wide and shifts by -10.
  if (kind == hkBottom || kind == hkTop) sx0 = (w - FDragWidth) / 2;
}

float TdtpShape::RotationDelta(float dx, float dy, bool altDown) const {
  const TdtpHandle* handle = FHandlePainter ? FHandlePainter->GetHandle(FDragHandle) : nullptr;
  if (!handle) return 0;
  const float cx = FDocWidth / 2;
  const float cy = FDocHeight / 2;
  const float hx = handle->Position.X;
  const float hy = handle->Position.Y;
  // atan2 of the x difference over the y difference grows counter-clockwise on the screen, as
  // the angle does, so the shape turns with the mouse; the turn is taken the short way round, also
  // where the mouse crosses the line on which atan2 jumps by a whole turn.
  const double turn = std::atan2(hx + dx - cx, hy + dy - cy) - std::atan2(hx - cx, hy - cy);
  // Brings the turn into -180 to 180, so 350 becomes -10.
  float delta = static_cast<float>(std::remainder(turn * kRadToDeg, 360.0));
  const float step = FDocument ? FDocument->StepAngle() : 0;
  // Alt inverts the document's setting: it suspends snapping when a step is set and turns it on,
  // in units of 5, when the step is 0.
  if ((step > 0 && !altDown) || (step <= 0 && altDown)) {
    const float unit = step != 0 ? step : 5;
    // The resulting angle is snapped, not the turn: at angle 10 with step 15, a turn of 12 gives
    // 22, snaps to 15 and leaves a delta of 5.
    const float angle = unit * RoundInt((FDocAngle + delta) / unit);
    delta = angle - FDocAngle;
  }
  return delta;
}

// Computes a preview from the stored bounds and the whole offset since the drag began, so repeated
// calls don't accumulate. The bounds change only in ApplyDragBounds.
TdtpAffineTransform TdtpShape::TrackHandleDrag(TFloatPoint offset, bool altDown, uint8_t kind) {
  EnsureHandlePainter();
  TdtpHandlePainter& painter = *FHandlePainter;
  for (int i = 0; i < painter.GetHandleCount(); ++i)
    painter.GetHandle(i)->DragPosition = painter.GetHandle(i)->Position;
  const TFloatPoint local = OffsetToLocalAxes(offset);
  const float dx = local.X;
  const float dy = local.Y;
  float sx0 = 0, sy0 = 0, kx = 1, ky = 1, delta = 0;
  FDragWidth = FDocWidth;
  FDragHeight = FDocHeight;
  if (kind == hkMove) {
    sx0 = dx;
    sy0 = dy;
  } else if (kind >= hkTopLeft && kind <= hkTop) {
    ResizeScales(kind, dx, dy, sx0, sy0, kx, ky);
  } else if (kind == hkRotate) {
    delta = RotationDelta(dx, dy, altDown);
  } else if (kind == hkMovePoint) {
    if (TdtpHandle* handle = painter.GetHandle(FDragHandle))
      handle->DragPosition = {handle->Position.X + dx, handle->Position.Y + dy};
  } else {
    DragCustomHandle(sx0, sy0, kind, dx, dy, kx, ky);
    FDragWidth = kx * FDocWidth;
    FDragHeight = ky * FDocHeight;
  }
  // Turns the local shift back into the parent's axes, the inverse of OffsetToLocalAxes for this
  // shape's own rotation.
  FDragLeft = FDocLeft + FCos * sx0 + FSin * sy0;
  FDragTop = FDocTop - FSin * sx0 + FCos * sy0;
  FDragAngle = FDocAngle + delta;

  TdtpAffineTransform matrix;
  matrix.Scale(kx, ky);
  // The pivot is the centre of the dragged size, which is why scaling comes first.
  if (delta != 0) matrix.Rotate(-delta, FDragWidth / 2, FDragHeight / 2);
  matrix.Translate(sx0, sy0);
  if (kind >= hkMove && kind <= hkRotate) {
    for (int i = 0; i < painter.GetHandleCount(); ++i) {
      TdtpHandle& handle = *painter.GetHandle(i);
      handle.DragPosition = handle.Position;
      matrix.TransformPoint(handle.DragPosition.X, handle.DragPosition.Y);
    }
  }
  return matrix;
}

void TdtpShape::DragCustomHandle(float& /*shiftX*/, float& /*shiftY*/, uint8_t /*kind*/,
                                 float /*dx*/, float /*dy*/, float& /*scaleX*/, float& /*scaleY*/) {
}

TFloatRect TdtpShape::DragBounds() const {
  // The rectangle before rotation; DragAngle holds the angle that goes with it.
  return {FDragLeft, FDragTop, FDragLeft + FDragWidth, FDragTop + FDragHeight};
}

// Commits the last TrackHandleDrag. The bounds go first, so that the turn is made about the centre
// of the new size.
void TdtpShape::ApplyDragBounds() {
  SetBoundsConstrained(FDragLeft, FDragTop, FDragWidth, FDragHeight);
  RotateAroundCenter(FDragAngle);
}

}  // namespace engine
