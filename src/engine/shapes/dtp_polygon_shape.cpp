/*
 * Turns contours of points into device polygons and paints them into a 32-bit bitmap as a fill, an
 * outline or stippled edges. The points come from BuildPolygon, which works from the size, or,
 * with FStorePoints, are kept, scaled, saved and loaded as data. Changes to the points, the matrix
 * or the outline's geometry set FPolygonsStale, and PaintDIB rebuilds the device polygons when it
 * next runs. Colours and alpha are read at drawing time and need no rebuild.
 */
#include "engine/shapes/dtp_polygon_shape.h"

#include <pugixml.hpp>

#include <algorithm>

#include "engine/pixels/round_int.h"
#include "engine/shapes/dtp_command.h"
#include "engine/storage/xml_values.h"
#include "platform/color.h"
#include "platform/name_case.h"
#include "platform/number_text.h"

namespace engine {

using platform::TArrayOfFloatPoint;
using platform::TFloatPoint;
using platform::TFloatRect;

namespace {

// Both SaveToXml and LoadFromXml pass this as the default for StippleSize, so the two agree on
// what a missing value means.
constexpr float kDefaultStippleSize = 2;

// Half the width with a floor of 0.1: a width of 0.5 gives 0.25, a width of 0 gives 0.1.
float OutlineCurb(float width) { return std::max(width * 0.5f, 0.1f); }

}  // namespace

TdtpPolygonShape::TdtpPolygonShape() {
  FPoints.emplace_back();
  // During construction the virtual BuildPolygon resolves to the empty one of this class, so a
  // derived kind has no points until a later rebuild asks for them.
  SetDocSize(40, 30);
}

// --- points ---

TFloatRect TdtpPolygonShape::GetPointsBounds() const {
  TFloatRect bounds;
  if (FPoints.empty() || FPoints.front().empty()) return bounds;
  const TFloatPoint first = FPoints.front().front();
  // Seeded from a real point, not from zeros, or the origin would be drawn into the bounds: (5, 5)
  // and (9, 7) must give 5, 5, 9, 7.
  bounds = {first.X, first.Y, first.X, first.Y};
  for (const TArrayOfFloatPoint& contour : FPoints)
    for (const TFloatPoint& p : contour) {
      bounds.Left = std::min(bounds.Left, p.X);
      bounds.Top = std::min(bounds.Top, p.Y);
      bounds.Right = std::max(bounds.Right, p.X);
      bounds.Bottom = std::max(bounds.Bottom, p.Y);
    }
  return bounds;
}

void TdtpPolygonShape::FitPointsToRect(const TFloatRect& rect) {
  const TFloatRect b = GetPointsBounds();
  // ScalePoints multiplies about the origin, so the points are moved there first. Bounds of 10 to
  // 30 fitted to 100 to 140 become 0 to 20, then 0 to 40 at factor 2, then 100 to 140.
  OffsetPoints(-b.Left, -b.Top);
  const float bw = b.Right - b.Left, bh = b.Bottom - b.Top;
  const float rw = rect.Right - rect.Left, rh = rect.Bottom - rect.Top;
  // A flat box on either side would divide by zero or collapse the points, so they are then only
  // moved, on both axes.
  if (bw > 0 && bh > 0 && rw > 0 && rh > 0) ScalePoints(rw / bw, rh / bh);
  OffsetPoints(rect.Left, rect.Top);
}

void TdtpPolygonShape::OffsetPoints(float dx, float dy) {
  if (dx == 0 && dy == 0) return;
  for (TArrayOfFloatPoint& contour : FPoints)
    for (TFloatPoint& p : contour) p = {p.X + dx, p.Y + dy};
  FPolygonsStale = true;
}

void TdtpPolygonShape::ScalePoints(float sx, float sy) {
  for (TArrayOfFloatPoint& contour : FPoints)
    for (TFloatPoint& p : contour) p = {p.X * sx, p.Y * sy};
  FPolygonsStale = true;
}

void TdtpPolygonShape::AddFloatPoint(TFloatPoint p) {
  // SetPoints may have left no contour at all, and back() on an empty vector is undefined.
  if (FPoints.empty()) FPoints.emplace_back();
  FPoints.back().push_back(p);
  FPolygonsStale = true;
}

void TdtpPolygonShape::ClearPoints() {
  FPoints.assign(1, {});
  FPolygonsStale = true;
}

// An empty contour draws nothing, so the stale flag waits for AddFloatPoint. ClearPoints already
// provides the first contour; call this between contours, because GetPointsBounds takes its
// starting point from the first one.
void TdtpPolygonShape::NewContour() { FPoints.emplace_back(); }

bool TdtpPolygonShape::IsEmpty() const {
  return FPoints.empty() || (FPoints.size() == 1 && FPoints.front().empty());
}

float TdtpPolygonShape::GetDeviceScale() const { return DeviceScaleOf(Transform()); }

// --- painting ---

void TdtpPolygonShape::SetTransform(const TdtpAffineTransform& matrix) {
  TdtpEffectShape::SetTransform(matrix);
  // The points stay as they are, but the device polygons were built through the old matrix.
  FPolygonsStale = true;
}

void TdtpPolygonShape::RebuildPolygons(const platform::TRect& area) {
  // Generated points are made again on each rebuild, because they may depend on the device scale
  // as well as the size.
  if (!FStorePoints) BuildPolygon();
  FPolygons.Build(FPoints, Transform(), FIsClosed, FUseOutline ? FOutlineWidth : 0, area);
  FPolygonsArea = area;
  // Has to come after BuildPolygon, whose overrides go through SetPoints and so set the flag
  // again.
  FPolygonsStale = false;
}

void TdtpPolygonShape::PaintDIB(platform::TBitmap32& bitmap, const TdtpPaintInfo&) {
  // The polygons are built for one clip rectangle, so painting into another area needs a rebuild
  // even when nothing in the shape has changed.
  if (FPolygonsStale || bitmap.ClipRect() != FPolygonsArea) RebuildPolygons(bitmap.ClipRect());
  // Tested after the rebuild, since generated points may not exist before it.
  if (IsEmpty()) return;
  if (FUseFill) {
    // Neither the setter nor loading limits the alpha. Without the clamp, 300 would wrap to 44 in
    // the cast instead of becoming 255.
    const auto alpha = static_cast<uint8_t>(std::clamp(FFillAlpha, 0, 255));
    // System colours (a bubble's clInfoBk) are drawn in their RGB value.
    const platform::TColor32 fill = platform::Color32FromColor(platform::ColorToRGB(FFillColor));
    FPolygons.DrawFill(bitmap, platform::SetAlpha(fill, alpha));
  }
  const platform::TColor32 outline =
      platform::Color32FromColor(platform::ColorToRGB(FOutlineColor));
  // A positive width draws the outline polygon. A width of zero or less falls back to plain edges,
  // unless the stipple is going to draw along those edges anyway.
  if (FUseOutline) {
    if (FOutlineWidth > 0)
      FPolygons.DrawOutline(bitmap, outline);
    else if (!FUseStipple)
      FPolygons.DrawEdges(bitmap, outline);
  }
  // Independent of FUseOutline, and last so that the pattern lies on top of the fill and the
  // outline.
  if (FUseStipple) PaintStipple(bitmap);
}

void TdtpPolygonShape::PaintStipple(platform::TBitmap32& bitmap) const {
  std::vector<platform::TColor32> pattern(4, platform::clWhite32);
  // resize fills just the new entries, which gives four white ones followed by four black ones.
  pattern.resize(8, platform::clBlack32);
  bitmap.SetStipple(std::move(pattern));
  // A period of zero or less (from a file) has no step; the default period stands in.
  const float period = FStippleSize > 0 ? FStippleSize : kDefaultStippleSize;
  // Spreads the eight pattern entries over one period in device pixels: scale 4 and period 2 cover
  // 8 pixels, a step of 1; at scale 8 the step is 0.5. GetDeviceScale gives 1 in place of 0, which
  // keeps the divisor above zero for a positive scale.
  bitmap.SetStippleStep(8 / (GetDeviceScale() * period));
  bitmap.SetStippleCounter(0);
  FPolygons.DrawStippledEdges(bitmap);
}

// --- size and curbs ---

void TdtpPolygonShape::SetDocSize(float width, float height) {
  if (width == DocWidth() && height == DocHeight()) return;
  const float oldWidth = DocWidth(), oldHeight = DocHeight();
  TdtpEffectShape::SetDocSize(width, height);
  // Read back because the base class decides which size is really stored; the ratios below must
  // use that one.
  width = DocWidth();
  height = DocHeight();
  // Without a positive old and new size there is no usable ratio, and scaling by 0 would destroy
  // stored points for good.
  if (width <= 0 || height <= 0 || oldWidth <= 0 || oldHeight <= 0) return;
  // Generated points are made anew; stored ones are stretched, so going from 40 to 60 wide
  // multiplies each X by 1.5. While the shape is being edited, its stored points stay where they
  // are.
  if (!FStorePoints)
    BuildPolygon();
  else if (!IsEditing())
    ScalePoints(width / oldWidth, height / oldHeight);
  FPolygonsStale = true;
}

void TdtpPolygonShape::RefreshGeneratedPoints() const {
  // Lets const queries such as AdjustCurbs see current points. It replaces the contents of FPoints
  // behind a const method, so references to single contours or points do not survive the call.
  if (!FStorePoints) const_cast<TdtpPolygonShape*>(this)->BuildPolygon();
}

void TdtpPolygonShape::AdjustCurbs(float& left, float& top, float& right, float& bottom) const {
  RefreshGeneratedPoints();
  TFloatRect b = GetPointsBounds();
  if (FUseOutline) {
    // Takes the full width, not half, and at least 0.5, so that edges drawn at width 0 get some
    // room too.
    const float w = std::max(FOutlineWidth, 0.5f);
    b = {b.Left - w, b.Top - w, b.Right + w, b.Bottom + w};
  }
  // Each curb is how far the drawing reaches beyond the box, and max lets it only grow. With a box
  // 40 wide, points from 0 to 43 and an outline of 1, left becomes at least 1 and right at least
  // 4.
  left = std::max(left, -b.Left);
  top = std::max(top, -b.Top);
  right = std::max(right, b.Right - DocWidth());
  bottom = std::max(bottom, b.Bottom - DocHeight());
  TdtpEffectShape::AdjustCurbs(left, top, right, bottom);
}

TPolygonRegion TdtpPolygonShape::GetScreenRegion() const {
  // toScreen dereferences the result of LocalToScreen without a test, so a shape with no document
  // leaves here.
  if (!Document()) return {};
  RefreshGeneratedPoints();
  // One outline for all contours: each closes on its first point, and the bridges between the
  // first points run forth and back, so that they cancel under the even-odd rule.
  std::vector<platform::TPoint> points;
  std::vector<platform::TPoint> firsts;
  const auto toScreen = [&](TFloatPoint p) {
    const TFloatPoint s = *LocalToScreen(p);
    return platform::TPoint{RoundInt(s.X), RoundInt(s.Y)};
  };
  for (const TArrayOfFloatPoint& contour : FPoints) {
    // front() needs a point, and an empty contour has nothing to bridge to.
    if (contour.empty()) continue;
    for (const TFloatPoint& p : contour) points.push_back(toScreen(p));
    firsts.push_back(toScreen(contour.front()));
    points.push_back(firsts.back());
  }
  // The last contour's first point already ends the list, so the way back starts one before it.
  // Contours a, b and c give a..a, b..b, c..c, then b, a.
  if (!firsts.empty()) points.insert(points.end(), firsts.rbegin() + 1, firsts.rend());
  return TPolygonRegion(std::move(points));
}

void TdtpPolygonShape::ClearShapes() {
  ClearPoints();
  TdtpEffectShape::ClearShapes();
}

// --- properties ---

void TdtpPolygonShape::SetFillColor(platform::TColor value) {
  if (value == FFillColor) return;
  // Stored before the assignment because the record holds the old value, under a name that
  // SetPropertyByName accepts.
  StoreUndoInteger(0, "FillColor", static_cast<int>(FFillColor));
  FFillColor = value;
  Refresh();
  Changed();
}

void TdtpPolygonShape::SetOutlineColor(platform::TColor value) {
  if (value == FOutlineColor) return;
  StoreUndoInteger(0, "OutlineColor", static_cast<int>(FOutlineColor));
  FOutlineColor = value;
  Refresh();
  Changed();
}

void TdtpPolygonShape::SetFillAlpha(int32_t value) {
  if (value == FFillAlpha) return;
  StoreUndoFloat(0, "FillAlpha", FFillAlpha);
  FFillAlpha = value;
  Refresh();
  Changed();
}

void TdtpPolygonShape::SetIsClosed(bool value) {
  if (value == FIsClosed) return;
  StoreUndoBoolean(0, "IsClosed", FIsClosed);
  FIsClosed = value;
  // Unlike the colours, this flag is an input of FPolygons.Build.
  FPolygonsStale = true;
  Refresh();
  Changed();
}

void TdtpPolygonShape::SetOutlineWidth(float value) {
  // Comes before the equality test, so the curb is set even when the width already has this value,
  // as the initial 0.5 of a new shape may.
  SetCurb(OutlineCurb(value));
  if (value == FOutlineWidth) return;
  StoreUndoFloat(0, "OutlineWidth", FOutlineWidth);
  Repaint();
  FOutlineWidth = value;
  SetCurb(OutlineCurb(value));
  FPolygonsStale = true;
  Refresh();
  Changed();
}

void TdtpPolygonShape::SetUseFill(bool value) {
  if (value == FUseFill) return;
  StoreUndoBoolean(0, "UseFill", FUseFill);
  FUseFill = value;
  Refresh();
  Changed();
}

void TdtpPolygonShape::SetUseOutline(bool value) {
  if (value == FUseOutline) return;
  StoreUndoBoolean(0, "UseOutline", FUseOutline);
  // Requested while the outline still counts in AdjustCurbs, because switching it off shrinks the
  // extent; Refresh then handles the new state.
  Repaint();
  FUseOutline = value;
  FPolygonsStale = true;
  Refresh();
  Changed();
}

void TdtpPolygonShape::SetUseStipple(bool value) {
  if (value == FUseStipple) return;
  FUseStipple = value;
  Refresh();
  Changed();
}

// Goes through the setters, so a change by name has the same side effects as a direct call. A name
// that matches nothing here has only the base class's effect.
void TdtpPolygonShape::SetPropertyByName(const std::string& name, const std::string& value) {
  TdtpEffectShape::SetPropertyByName(name, value);
  using platform::SameNameNoCase;
  const auto toFloat = [&] { return static_cast<float>(TextToFloat(value)); };
  if (SameNameNoCase(name, "IsClosed")) SetIsClosed(TextToBoolean(value));
  if (SameNameNoCase(name, "OutlineWidth")) SetOutlineWidth(toFloat());
  if (SameNameNoCase(name, "FillAlpha")) SetFillAlpha(platform::ParseInt(value));
  if (SameNameNoCase(name, "FillColor")) SetFillColor(platform::ParseInt(value));
  if (SameNameNoCase(name, "OutlineColor")) SetOutlineColor(platform::ParseInt(value));
  if (SameNameNoCase(name, "UseFill")) SetUseFill(TextToBoolean(value));
  if (SameNameNoCase(name, "UseOutline")) SetUseOutline(TextToBoolean(value));
  if (SameNameNoCase(name, "UseStipple")) SetUseStipple(TextToBoolean(value));
}

// --- XML ---

void TdtpPolygonShape::SaveToXml(pugi::xml_node node) {
  TdtpEffectShape::SaveToXml(node);
  // The defaults here must equal those in LoadFromXml. They are not the initial member values:
  // FUseFill starts as true, but a node without UseFill loads as false.
  WriteFloat(node, "OutlineWidth", FOutlineWidth, 0);
  WriteInteger(node, "FillAlpha", FFillAlpha, 0);
  WriteColor(node, "FillColor", FFillColor, 0);
  WriteColor(node, "OutlineColor", FOutlineColor, 0);
  WriteBool(node, "UseFill", FUseFill, false);
  WriteBool(node, "UseOutline", FUseOutline, false);
  WriteBool(node, "UseStipple", FUseStipple, false);
  WriteFloat(node, "StippleSize", FStippleSize, kDefaultStippleSize);
  WriteBool(node, "IsClosed", FIsClosed, true);
  WriteBool(node, "StorePoints", FStorePoints, false);
  // Generated points are left out, since LoadFromXml makes them again through BuildPolygon.
  if (FStorePoints) SavePoints(node);
}

void TdtpPolygonShape::SavePoints(pugi::xml_node node) const {
  pugi::xml_node polygon = AddNode(node, "Polygon");
  for (const TArrayOfFloatPoint& contour : FPoints) {
    // An empty contour still gets its Line element, so the number of contours survives saving and
    // loading.
    pugi::xml_node line = AddNode(polygon, "Line");
    for (const TFloatPoint& p : contour) {
      pugi::xml_node point = AddNode(line, "Point");
      WriteFloat(point, "X", p.X, 0);
      WriteFloat(point, "Y", p.Y, 0);
    }
  }
}

void TdtpPolygonShape::LoadFromXml(pugi::xml_node node) {
  TdtpEffectShape::LoadFromXml(node);
  // Assigned directly, not through the setters, so that reading these values records no undo steps
  // and sends no change notifications.
  FOutlineWidth = static_cast<float>(ReadFloat(node, "OutlineWidth", 0));
  FFillAlpha = ReadInteger(node, "FillAlpha", 0);
  FFillColor = ReadColor(node, "FillColor", 0);
  FOutlineColor = ReadColor(node, "OutlineColor", 0);
  FUseFill = ReadBool(node, "UseFill", false);
  FUseOutline = ReadBool(node, "UseOutline", false);
  FUseStipple = ReadBool(node, "UseStipple", false);
  FStippleSize = static_cast<float>(ReadFloat(node, "StippleSize", kDefaultStippleSize));
  FIsClosed = ReadBool(node, "IsClosed", true);
  FStorePoints = ReadBool(node, "StorePoints", false);
  if (FStorePoints)
    LoadPoints(node);
  else
    BuildPolygon();
  FPolygonsStale = true;
  UpdateCurbs();  // the outline and the points may reach further now
}

void TdtpPolygonShape::LoadPoints(pugi::xml_node node) {
  ClearPoints();
  bool first = true;
  for (pugi::xml_node line : FindNode(node, "Polygon").children()) {
    if (!platform::SameNameNoCase(line.name(), "Line")) continue;
    // ClearPoints has left one empty contour, which the first Line fills; adding one for it too
    // would turn two lines into three contours. With a null Polygon node the loop does not run and
    // the single empty contour remains.
    if (!first) FPoints.emplace_back();
    first = false;
    for (pugi::xml_node point : line.children()) {
      if (!platform::SameNameNoCase(point.name(), "Point")) continue;
      FPoints.back().push_back({static_cast<float>(ReadFloat(point, "X", 0)),
                                static_cast<float>(ReadFloat(point, "Y", 0))});
    }
  }
}

}  // namespace engine
