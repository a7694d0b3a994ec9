// Placement: coordinate conversions, bounds, curbs, setters with undo records, constraints and
// the layout of a group's children.

#include <algorithm>
#include <cmath>

#include "engine/pixels/float_geometry.h"
#include "engine/pixels/round_int.h"
#include "engine/shapes/dtp_handle_painter.h"
#include "engine/shapes/dtp_shape.h"
#include "engine/shapes/shape_document.h"
#include "engine/shapes/undo_group.h"

namespace engine {

using platform::TFloatPoint;
using platform::TFloatRect;
using platform::TPoint;
using platform::TRect;

namespace {

// Places a shape in its parent's space and carries points between local, parent, document, screen
// and buffer coordinates. The conversions use a cosine and sine that CacheAngle keeps in step with
// the angle. Moves and resizes funnel into SetDocBoundsAngle, which lays out a group's children
// against the old extents and then applies position, size and angle inside one undo group, storing
// old values before the fields change. The constrained setters first pass the request through the
// size and position limits.
constexpr double kDegToRad = 0.017453292519943295769;

// Starts from the first corner rather than from zero, so a box lying wholly away from the origin
// is not stretched to reach it.
TFloatRect BoundsOf(const std::array<TFloatPoint, 4>& points) {
  TFloatRect r{points[0].X, points[0].Y, points[0].X, points[0].Y};
  for (const TFloatPoint& p : points) {
    r.Left = std::min(r.Left, p.X);
    r.Top = std::min(r.Top, p.Y);
    r.Right = std::max(r.Right, p.X);
    r.Bottom = std::max(r.Bottom, p.Y);
  }
  return r;
}

// The angle in [0, 360). A tiny negative angle lands on 360 in single precision: that is 0.
float NormalizedAngle(float angle) {
  // floor rounds towards minus infinity, so negative angles wrap upwards: for -90 it gives -1, and
  // -90 + 360 is 270.
  const float a = static_cast<float>(angle - std::floor(angle / 360.0) * 360.0);
  return a >= 360 ? 0 : a;
}

}  // namespace

// --- coordinate conversions ---

// The chains through the parents run in double precision and round to single once.
TdtpShape::TDoublePoint TdtpShape::ToParent(TDoublePoint p) const {
  // Turns first, then shifts by the position. At 90 degrees and position (0, 0) the local point
  // (10, 0) becomes (0, -10): with Y pointing down, positive angles turn counter-clockwise.
  return {FCos * p.X + FSin * p.Y + FDocLeft, -FSin * p.X + FCos * p.Y + FDocTop};
}

// Undoes ToParent: the shift comes off first, then the transposed rotation turns the point back.
// Change the two together, or a round trip no longer returns to its start.
TdtpShape::TDoublePoint TdtpShape::FromParent(TDoublePoint p) const {
  const double x = p.X - FDocLeft;
  const double y = p.Y - FDocTop;
  return {FCos * x - FSin * y, FSin * x + FCos * y};
}

// Recurses to the root before converting, so the outermost shift and turn are undone first and
// this shape's own last, the reverse of the order in LocalToDocument.
TdtpShape::TDoublePoint TdtpShape::FromDocument(TDoublePoint p) const {
  return FromParent(FParent ? FParent->FromDocument(p) : p);
}

TFloatPoint TdtpShape::LocalToParent(TFloatPoint p) const {
  const TDoublePoint r = ToParent({p.X, p.Y});
  return {static_cast<float>(r.X), static_cast<float>(r.Y)};
}

TFloatPoint TdtpShape::ParentToLocal(TFloatPoint p) const {
  const TDoublePoint r = FromParent({p.X, p.Y});
  return {static_cast<float>(r.X), static_cast<float>(r.Y)};
}

TFloatPoint TdtpShape::LocalToDocument(TFloatPoint p) const {
  TDoublePoint r{p.X, p.Y};
  for (const TdtpShape* s = this; s; s = s->FParent) r = s->ToParent(r);
  return {static_cast<float>(r.X), static_cast<float>(r.Y)};
}

TFloatPoint TdtpShape::DocumentToLocal(TFloatPoint p) const {
  const TDoublePoint r = FromDocument({p.X, p.Y});
  return {static_cast<float>(r.X), static_cast<float>(r.Y)};
}

std::optional<TFloatPoint> TdtpShape::LocalToScreen(TFloatPoint p) const {
  if (!FDocument) return std::nullopt;
  return FDocument->DocToClient(LocalToDocument(p));
}

std::optional<TFloatPoint> TdtpShape::ScreenToLocal(TFloatPoint p) const {
  if (!FDocument) return std::nullopt;
  return DocumentToLocal(FDocument->ClientToDoc(p));
}

TFloatPoint TdtpShape::LocalToBufferPixel(TFloatPoint p) const {
  // (-1, -1) stands for "no valid buffer".
  if (!BufferValid()) return {-1, -1};
  const float s = FBufferScale;
  // The curb is rounded up by itself, as BufferExtents does, so the shape's origin lands on the
  // same whole pixel as in the buffer. With a left curb of 1.5 at scale 3, the origin is at
  // ceil(4.5) = 5 and local X 2 at 5 + 6 = 11.
  return {std::ceil(FEffectiveCurbs.Left * s) + p.X * s,
          std::ceil(FEffectiveCurbs.Top * s) + p.Y * s};
}

std::optional<TFloatPoint> TdtpShape::ScreenToBufferPixel(TFloatPoint p) const {
  const auto local = ScreenToLocal(p);
  if (!local) return std::nullopt;
  return LocalToBufferPixel(*local);
}

TFloatPoint TdtpShape::LocalToDevice(TFloatPoint p) const {
  FTransform.TransformPoint(p.X, p.Y);
  return p;
}

TPoint TdtpShape::LocalToDevicePoint(TFloatPoint p) const {
  const TFloatPoint d = LocalToDevice(p);
  return {RoundInt(d.X), RoundInt(d.Y)};
}

// Reads one axis of the matrix alone. That agrees with LocalToDevicePoint as long as the matrix
// holds no rotation or skew, as with the shift and scale built by MakeViewMatrix.
int TdtpShape::LocalToDeviceX(float x) const { return RoundInt(FTransform.a * x + FTransform.e); }

int TdtpShape::LocalToDeviceY(float y) const { return RoundInt(FTransform.d * y + FTransform.f); }

// --- bounds ---

std::array<TFloatPoint, 4> TdtpShape::GetCorners() const {
  // The corners run round the outline (top left, bottom left, bottom right, top right), so
  // RegionOf gets a polygon that does not cross itself. GetOuterCorners keeps the same order.
  return {{{0, 0}, {0, FDocHeight}, {FDocWidth, FDocHeight}, {FDocWidth, 0}}};
}

std::array<TFloatPoint, 4> TdtpShape::GetOuterCorners() const {
  const TFloatRect r = GetLocalOuterBounds();
  return {{{r.Left, r.Top}, {r.Left, r.Bottom}, {r.Right, r.Bottom}, {r.Right, r.Top}}};
}

TFloatRect TdtpShape::GetBounds(bool withCurbs) const {
  // The corners are converted before the box is taken, because a turned shape covers other extents
  // than its own: 40 x 20 at 90 degrees has bounds 20 wide and 40 high.
  std::array<TFloatPoint, 4> corners = withCurbs ? GetOuterCorners() : GetCorners();
  for (TFloatPoint& p : corners) p = LocalToParent(p);
  return BoundsOf(corners);
}

// Built on the effective curbs, not the stored ones, so UpdateCurbs has to run after a curb change
// before this result is right.
TFloatRect TdtpShape::GetLocalOuterBounds() const {
  return {-FEffectiveCurbs.Left, -FEffectiveCurbs.Top, FDocWidth + FEffectiveCurbs.Right,
          FDocHeight + FEffectiveCurbs.Bottom};
}

float TdtpShape::GetOuterWidth() const {
  return FEffectiveCurbs.Left + FDocWidth + FEffectiveCurbs.Right;
}

// The result is in this shape's local space, which is the children's parent space. Curbs are left
// out, so FitToChildren sizes a group by the shapes themselves.
TFloatRect TdtpShape::GetChildrenBounds() const {
  if (FShapes.empty()) return {};
  TFloatRect r = FShapes.front()->GetBounds(false);
  for (const auto& child : FShapes) r = UnionFloatRect(r, child->GetBounds(false));
  return r;
}

std::optional<TRect> TdtpShape::GetScreenBounds() const {
  if (!FDocument) return std::nullopt;
  std::array<TFloatPoint, 4> corners = GetOuterCorners();
  // The dereference relies on the document check above: LocalToScreen comes back empty only
  // without a document.
  for (TFloatPoint& p : corners) p = *LocalToScreen(p);
  const TFloatRect r = BoundsOf(corners);
  // Half a pixel outwards before rounding keeps partly covered pixels inside: edges at 10.3 and
  // 20.3 become 10 and 21.
  return TRect{RoundInt(r.Left - 0.5f), RoundInt(r.Top - 0.5f), RoundInt(r.Right + 0.5f),
               RoundInt(r.Bottom + 0.5f)};
}

std::optional<TRect> TdtpShape::GetScreenRect() {
  // The handles are brought up to date first because their rectangles are read below, and they can
  // reach past the shape's bounds.
  UpdateHandles();
  std::optional<TRect> rect = GetScreenBounds();
  // A shape that cannot be selected keeps its plain bounds, without room for handles.
  if (!rect || !FAllowSelect) return rect;
  for (int i = 0; i < FHandlePainter->GetHandleCount(); ++i) {
    const TRect h = FHandlePainter->GetHandleRect(i);
    *rect = {std::min(rect->Left, h.Left), std::min(rect->Top, h.Top),
             std::max(rect->Right, h.Right), std::max(rect->Bottom, h.Bottom)};
  }
  return rect;
}

// Keeps the turned outline, where GetScreenBounds gives an upright box. IntersectsScreenRect
// therefore does not count the empty corners of that box as hits.
TPolygonRegion TdtpShape::RegionOf(const std::array<TFloatPoint, 4>& corners) const {
  if (!FDocument) return {};
  std::vector<TPoint> points;
  points.reserve(corners.size());
  for (const TFloatPoint& c : corners) {
    const TFloatPoint s = *LocalToScreen(c);
    points.push_back({RoundInt(s.X), RoundInt(s.Y)});
  }
  return TPolygonRegion(std::move(points));
}

TPolygonRegion TdtpShape::GetScreenRegion() const { return RegionOf(GetCorners()); }

TPolygonRegion TdtpShape::GetOuterScreenRegion() const { return RegionOf(GetOuterCorners()); }

bool TdtpShape::IntersectsScreenRect(const TRect& rect) const {
  return GetOuterScreenRegion().IntersectsRect(rect);
}

// --- curbs ---

void TdtpShape::SetCurb(float value) { SetCurbs(value, value, value, value); }

void TdtpShape::SetCurbs(float left, float top, float right, float bottom) {
  if (left == FCurbLeft && top == FCurbTop && right == FCurbRight && bottom == FCurbBottom) return;
  FCurbLeft = left;
  FCurbTop = top;
  FCurbRight = right;
  FCurbBottom = bottom;
  UpdateCurbs();
  // Scale 0 fails the reuse test in PaintBuffered, so the next buffered paint redraws at the size
  // the new curbs need.
  FBufferScale = 0;
}

// Curbs follow the reflected picture: left 1 and right 3 become left 3 and right 1 on a mirrored
// shape.
void TdtpShape::AdjustCurbs(float& left, float& top, float& right, float& bottom) const {
  if (FMirrored) std::swap(left, right);
  if (FFlipped) std::swap(top, bottom);
}

void TdtpShape::UpdateCurbs() {
  TFloatRect& c = FEffectiveCurbs;
  c = {FCurbLeft, FCurbTop, FCurbRight, FCurbBottom};
  AdjustCurbs(c.Left, c.Top, c.Right, c.Bottom);
  if (!FGrouped) return;
  float l = 0, t = 0, r = 0, b = 0;
  // The children adjust one shared set of values in turn, and the largest of the four then widens
  // every side. With 2, 0, 5, 0 each side of the group gets at least 5, whichever way a child is
  // turned.
  for (const auto& child : FShapes) child->AdjustCurbs(l, t, r, b);
  const float largest = std::max({l, t, r, b});
  c = {std::max(c.Left, largest), std::max(c.Top, largest), std::max(c.Right, largest),
       std::max(c.Bottom, largest)};
}

// --- setters ---

void TdtpShape::SetDocLeft(float value) {
  // The single-value setters pass the other fields on unchanged, so they share the child layout,
  // undo grouping and notifications of SetDocBoundsAngle.
  if (value != FDocLeft) SetDocBounds(value, FDocTop, FDocWidth, FDocHeight);
}

void TdtpShape::SetDocTop(float value) {
  if (value != FDocTop) SetDocBounds(FDocLeft, value, FDocWidth, FDocHeight);
}

void TdtpShape::SetDocWidth(float value) {
  if (value != FDocWidth) SetDocBounds(FDocLeft, FDocTop, value, FDocHeight);
}

void TdtpShape::SetDocHeight(float value) {
  if (value != FDocHeight) SetDocBounds(FDocLeft, FDocTop, FDocWidth, value);
}

void TdtpShape::SetDocBounds(float left, float top, float width, float height) {
  SetDocBoundsAngle(left, top, width, height, FDocAngle);
}

void TdtpShape::SetDocBoundsAngle(float left, float top, float width, float height, float angle) {
  const bool moved = left != FDocLeft || top != FDocTop;
  const bool resized = width != FDocWidth || height != FDocHeight;
  const bool turned = angle != FDocAngle;
  if (!moved && !resized && !turned) return;
  // Repaint runs before and after the change, so that both the old place and the new one are
  // redrawn.
  Repaint();
  if (FGrouped && resized) {
    try {
      // Must come before SetDocSize: LayoutChildren takes the old extents from FDocWidth and
      // FDocHeight to work out the ratio.
      LayoutChildren(width, height);
    } catch (...) {
      // The group's own bounds still apply when a child refuses its new layout.
    }
  }
  // The setters inside store their own old values; the outer group ties move, resize and turn
  // together for undo.
  InUndoGroup(*this, "Posición y tamaño", [&] {
    if (moved) SetDocPosition(left, top);
    if (resized) SetDocSize(width, height);
    if (turned) SetDocAngle(angle);
  });
  Repaint();
  Changed();
  // Runs last, so a handler already sees the new position, size and angle.
  if (OnBoundsChanged) OnBoundsChanged(this);
}

void TdtpShape::LayoutChildren(float width, float height) {
  for (const auto& child : FShapes) {
    const TdtpAnchors a = child->Anchors();
    // The Default flag overrides the others: the position is proportional, the locks are ignored,
    // and the size scales only if this group itself may be resized.
    const bool byDefault = a.Contains(TdtpAnchor::Default);
    const auto [x, w] = LayoutAxis(byDefault || a.Contains(TdtpAnchor::PosXProp),
                                   byDefault ? FAllowResize : a.Contains(TdtpAnchor::SizeXProp),
                                   !byDefault && a.Contains(TdtpAnchor::LeftLock),
                                   !byDefault && a.Contains(TdtpAnchor::RightLock), FDocWidth,
                                   width, child->DocLeft(), child->DocWidth());
    const auto [y, h] = LayoutAxis(byDefault || a.Contains(TdtpAnchor::PosYProp),
                                   byDefault ? FAllowResize : a.Contains(TdtpAnchor::SizeYProp),
                                   !byDefault && a.Contains(TdtpAnchor::TopLock),
                                   !byDefault && a.Contains(TdtpAnchor::BottomLock), FDocHeight,
                                   height, child->DocTop(), child->DocHeight());
    // Going through SetDocBounds makes a child that is itself a group lay out its own children in
    // turn.
    child->SetDocBounds(x, y, w, h);
  }
}

// Works out one axis for one child. A proportional position outranks the locks and keeps the
// child's centre at its relative place. When an extent grows from 100 to 200, a child at 10 with
// size 20 has its centre moved from 20 to 40: it ends at 20 with size 40 if the size scales, or at
// 30 with size 20 if not.
std::pair<float, float> TdtpShape::LayoutAxis(bool propPosition, bool propSize, bool nearLock,
                                              bool farLock, float oldExtent, float newExtent,
                                              float childPosition, float childSize) {
  // With no old extent there is no ratio to divide by. A scaling or far-locked child then fills
  // the new extent, and a proportional or near-locked one starts at 0.
  if (oldExtent == 0) {
    const float position = propPosition || nearLock ? 0 : childPosition;
    const float size = propSize || farLock ? newExtent : childSize;
    return {position, size};
  }
  const float r = newExtent / oldExtent;
  const float size = propSize ? childSize * r : childSize;
  if (propPosition) {
    const float centre = r * (childPosition + childSize / 2);
    return {centre - size / 2, size};
  }
  if (nearLock) return {childPosition, size};
  // The far edge keeps its local coordinate.
  return {childPosition + childSize - size, size};
}

// Stores just the coordinates that differ, before they are overwritten. Repainting and change
// notices are left to SetDocBoundsAngle.
void TdtpShape::SetDocPosition(float left, float top) {
  if (left == FDocLeft && top == FDocTop) return;
  InUndoGroup(*this, "Posición", [&] {
    if (left != FDocLeft) StoreUndoFloat(0, "DocLeft", FDocLeft);
    if (top != FDocTop) StoreUndoFloat(0, "DocTop", FDocTop);
  });
  FDocLeft = left;
  FDocTop = top;
}

void TdtpShape::SetDocSize(float width, float height) {
  if (width == FDocWidth && height == FDocHeight) return;
  InUndoGroup(*this, "Tamaño", [&] {
    if (width != FDocWidth) StoreUndoFloat(0, "DocWidth", FDocWidth);
    if (height != FDocHeight) StoreUndoFloat(0, "DocHeight", FDocHeight);
  });
  FDocWidth = width;
  FDocHeight = height;
  // A new size drops the shape's cache; a move in SetDocPosition leaves it alone.
  ClearCache();
}

void TdtpShape::SetDocAngle(float angle) {
  // The normalized value is compared, so 360 on an unturned shape stores no undo record.
  if (NormalizedAngle(angle) == FDocAngle) return;
  StoreUndoFloat(0, "DocAngle", FDocAngle);
  Repaint();
  CacheAngle(angle);
  // A parent may hold this child drawn into its own buffer, which no longer matches once the child
  // turns.
  if (FParent) FParent->ClearCache();
  Repaint();
  Changed();
}

// Sets the angle together with its cosine and sine. Writing FDocAngle alone would leave the
// conversions turning by the old angle.
void TdtpShape::CacheAngle(float angle) {
  FDocAngle = NormalizedAngle(angle);
  const double rad = FDocAngle * kDegToRad;
  FCos = static_cast<float>(std::cos(rad));
  FSin = static_cast<float>(std::sin(rad));
}

void TdtpShape::MoveTo(float left, float top) { SetDocBounds(left, top, FDocWidth, FDocHeight); }

void TdtpShape::ResizeTo(float width, float height) {
  SetDocBounds(FDocLeft, FDocTop, width, height);
}

void TdtpShape::RotateAroundCenter(float angle) {
  if (angle == FDocAngle) return;
  const float hw = FDocWidth / 2;
  const float hh = FDocHeight / 2;
  const double rad = NormalizedAngle(angle) * kDegToRad;
  const float c1 = static_cast<float>(std::cos(rad));
  const float s1 = static_cast<float>(std::sin(rad));
  // The corner moves so that the centre stays put: add the old offset from corner to centre, then
  // take off the new one. For 40 x 20 at (0, 0) going from 0 to 90 degrees, the centre is (20, 10)
  // and the new offset (10, -20), so the corner lands on (10, 30).
  const float left = FDocLeft + (FCos * hw + FSin * hh) - (c1 * hw + s1 * hh);
  const float top = FDocTop + (-FSin * hw + FCos * hh) - (-s1 * hw + c1 * hh);
  SetDocBoundsAngle(left, top, FDocWidth, FDocHeight, angle);
}

// FDocLeft is the turned corner, not the edge of the bounds, so the shape moves by the difference
// between the wanted and the current edge. With bounds starting at 5 and FDocLeft at 25, asking
// for 0 gives 20.
void TdtpShape::SetBoundsLeft(float x) { MoveTo(FDocLeft + x - GetBoundsLeft(), FDocTop); }

void TdtpShape::SetBoundsTop(float y) { MoveTo(FDocLeft, FDocTop + y - GetBoundsTop()); }

void TdtpShape::MoveCenterTo(float x, float y) {
  // Moving does not change the extent of the bounds, so this one reading serves both axes.
  const TFloatRect b = GetBounds(false);
  SetBoundsLeft(x - b.Width() / 2);
  SetBoundsTop(y - b.Height() / 2);
}

void TdtpShape::Inflate(float dx, float dy) {
  SetDocBounds(FDocLeft - dx, FDocTop - dy, FDocWidth + 2 * dx, FDocHeight + 2 * dy);
}

void TdtpShape::SetFlipped(bool value) {
  if (value == FFlipped) return;
  FFlipped = value;
  // A reflection reverses the sense of turning, so the angle is negated about the centre: 30
  // becomes 330.
  RotateAroundCenter(-FDocAngle);
  RefreshAll();
  Changed();
}

void TdtpShape::SetMirrored(bool value) {
  if (value == FMirrored) return;
  FMirrored = value;
  RotateAroundCenter(-FDocAngle);
  RefreshAll();
  Changed();
}

// --- constraints ---

bool TdtpShape::ConstrainSize(float& width, float& height) const {
  // The request is overwritten with the current size, so callers can go on using width and height
  // whatever the return value.
  if (!FAllowResize) {
    width = FDocWidth;
    height = FDocHeight;
    return false;
  }
  const TFloatSizeConstraint& c = FConstraints;
  // A limit of 0 or below means no limit. The maximum is applied after the minimum and wins if
  // they contradict: minimum 50 with maximum 30 gives 30.
  if (c.MinWidth > 0) width = std::max(width, c.MinWidth);
  if (c.MaxWidth > 0) width = std::min(width, c.MaxWidth);
  if (c.MinHeight > 0) height = std::max(height, c.MinHeight);
  if (c.MaxHeight > 0) height = std::min(height, c.MaxHeight);
  // The floor of 0.1 also keeps the division by height below away from zero.
  if (width <= 0.1f) width = 0.1f;
  if (height <= 0.1f) height = 0.1f;
  // Without a ratio (a shape stored at height 0) there is no aspect to keep.
  if (FPreserveAspect && FAspectRatio > 0) {
    // Shrinks whichever side is too long, so the result stays within the size clamped above. At
    // ratio 2, both 100 x 20 and 40 x 40 become 40 x 20.
    if (width / height > FAspectRatio)
      width = height * FAspectRatio;
    else
      height = width / FAspectRatio;
    // Shrinking can undercut a minimum. The minimum is then restored and the other side follows
    // the ratio, so here minimums have the last word over maximums.
    if (width < c.MinWidth) {
      width = c.MinWidth;
      height = c.MinWidth / FAspectRatio;
    }
    if (height < c.MinHeight) {
      height = c.MinHeight;
      width = c.MinHeight * FAspectRatio;
    }
  }
  return true;
}

bool TdtpShape::ConstrainPosition(float& left, float& top, float& width, float& height) const {
  // The position is pinned only when the size stays the same: resizing from the left or top edge
  // has to shift the position even on a shape that may not be moved.
  if (!FAllowMove && width == FDocWidth && height == FDocHeight) {
    left = FDocLeft;
    top = FDocTop;
  }
  return FAllowMove;
}

void TdtpShape::SetBoundsConstrained(float left, float top, float width, float height) {
  // Size goes first because ConstrainPosition compares the constrained size with the current one.
  // A refused resize thus counts as a plain move.
  ConstrainSize(width, height);
  ConstrainPosition(left, top, width, height);
  SetDocBounds(left, top, width, height);
}

void TdtpShape::SetBoundsRect(const TFloatRect& rect) {
  // Takes a rectangle with its edges in either order: Left 50 and Right 20 give left 20 and width
  // 30.
  SetBoundsConstrained(std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom),
                       std::fabs(rect.Right - rect.Left), std::fabs(rect.Bottom - rect.Top));
}

void TdtpShape::ApplyConstraints() {
  float width = FDocWidth;
  float height = FDocHeight;
  ConstrainSize(width, height);
  SetDocBounds(FDocLeft, FDocTop, width, height);
}

// --- groups ---

void TdtpShape::FitToChildren() {
  if (FShapes.empty()) return;
  // The children's shift and the group's new position cancel out. With the group at 10 and its
  // leftmost child at 3, the child goes to 10 and the group to 3, so the sum stays 13.
  const TFloatRect u = GetChildrenBounds();
  const float left = FDocLeft;
  const float top = FDocTop;
  for (const auto& child : FShapes)
    child->MoveTo(child->DocLeft() + left - u.Left, child->DocTop() + top - u.Top);
  // Switched off so that SetDocBoundsAngle does not lay out again the children just placed. The
  // flag is set again on success and on failure.
  FGrouped = false;
  try {
    SetBoundsConstrained(u.Left, u.Top, u.Width(), u.Height());
  } catch (...) {
    FGrouped = true;
    throw;
  }
  FGrouped = true;
  const bool keepsAspect = std::any_of(FShapes.begin(), FShapes.end(),
                                       [](const auto& c) { return c->PreserveAspect(); });
  // The ratio is stored after the new bounds are in place; a single child that keeps its aspect is
  // enough to ask for it.
  if (keepsAspect) StoreAspectRatio();
  for (const auto& child : FShapes) {
    child->SetSelected(false);
    child->SetAllowSelect(false);
  }
}

void TdtpShape::SnapPoint(TFloatPoint p, TFloatPoint& out) const {
  // The point climbs to the root, converted at each level, and is converted back on the way down.
  // A shape without a parent returns it as it came.
  if (!FParent) {
    out = p;
    return;
  }
  TFloatPoint snapped;
  FParent->SnapPoint(LocalToParent(p), snapped);
  out = ParentToLocal(snapped);
}

}  // namespace engine
