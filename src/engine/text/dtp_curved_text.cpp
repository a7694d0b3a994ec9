/*
 * Bends laid-out text along a circular arc whose radius follows from the text's width and angle,
 * so the text keeps its length on the circle. TransformOutline passes the outline and the curve
 * settings to BendOutline, which copies the points to 64 bits, turns whole glyphs or moves single
 * points, then narrows the result back in place. Y grows downwards and the circle is centred on
 * (0, 0). The angle is the state added to the base class, and setting a new one lays the text out
 * again.
 */
#include "engine/text/dtp_curved_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <span>
#include <vector>

#include "engine/pixels/fixed_math.h"
#include "engine/pixels/fixed_transform.h"
#include "engine/shapes/dtp_command.h"
#include "engine/storage/xml_values.h"
#include "platform/name_case.h"

namespace engine {

using platform::FixedOne;
using platform::TFixed;
using platform::TFixedPoint;

namespace {

using TWideContours = std::vector<std::vector<TWideFixedPoint>>;

// Keeps the contour and point counts of the outline, because the bending and Narrow index both
// with the same subscripts.
TWideContours Widen(const platform::TPolygon32& outline) {
  TWideContours wide;
  wide.reserve(outline.ContourCount());
  for (size_t c = 0; c < outline.ContourCount(); ++c) {
    const std::span<const TFixedPoint> contour = outline.Contour(c);
    auto& out = wide.emplace_back();
    out.reserve(contour.size());
    for (const TFixedPoint& p : contour) out.push_back({p.X, p.Y});
  }
  return wide;
}

// Back into the outline, saturated; with toOrigin first moved so that the box starts at (0, 0),
// which keeps the huge coordinates of a nearly straight text's circle in range.
void Narrow(const TWideContours& wide, bool toOrigin, platform::TPolygon32& outline) {
  int64_t left = 0, top = 0;
  if (toOrigin) {
    // With no points at all these stay at the maximum, but then the loop below has nothing to
    // subtract them from.
    left = top = std::numeric_limits<int64_t>::max();
    for (const auto& contour : wide)
      for (const TWideFixedPoint& p : contour) {
        left = std::min(left, p.X);
        top = std::min(top, p.Y);
      }
  }
  for (size_t c = 0; c < wide.size(); ++c) {
    const std::span<TFixedPoint> contour = outline.Contour(c);
    for (size_t i = 0; i < wide[c].size(); ++i)
      contour[i] = {SaturateFixed(wide[c][i].X - left), SaturateFixed(wide[c][i].Y - top)};
  }
}

// Each glyph turned as a whole about its pivot, the pivot carried onto the circle of the radius
// about (0, 0).
void BendGlyphs(const platform::TPolygon32& outline, const TdtpGlyphPlacementList& placements,
                TFixed width, TFixed height, double angle, double radius, TWideContours& wide) {
  const TFixed pivotY = RoundFixed(height * (angle > 0 ? 0.7 : 0.3));
  for (int i = 0; i < placements.Count(); ++i) {
    const TdtpGlyphPlacement& glyph = placements.GetItem(i);
    const auto centre = static_cast<TFixed>((int64_t{glyph.Left} + glyph.InkRight) / 2);
    // The radius carries the angle's sign, so one formula serves both directions. Width 100 at 45
    // degrees gives radius 63.66; a glyph centred at 75 gets phi = -25 / 63.66 = -0.393, and its
    // pivot lands at (24.4, -58.8). At -45 degrees it lands at (24.4, 58.8).
    const double phi = -static_cast<double>(int64_t{centre} - width / 2) / FixedOne / radius;
    TFixedTransform m;
    m.Rotate(centre, pivotY, phi);
    // The rotation leaves the pivot in place, so this shift is the pivot's target on the circle
    // minus its old position.
    const int64_t dx = -RoundWide(std::sin(phi) * radius * FixedOne) - centre;
    const int64_t dy = -RoundWide(std::cos(phi) * radius * FixedOne) - pivotY;
    // Contours that no placement covers keep the unbent coordinates they got from Widen.
    const int first = std::max(glyph.FirstContour, 0);
    const auto end =
        static_cast<int>(std::min<int64_t>(int64_t{glyph.FirstContour} + glyph.ContourCount,
                                           static_cast<int64_t>(outline.ContourCount())));
    for (int c = first; c < end; ++c) {
      const std::span<const TFixedPoint> contour = outline.Contour(static_cast<size_t>(c));
      for (size_t k = 0; k < contour.size(); ++k) {
        const TWideFixedPoint p = m.TransformWide(contour[k]);
        wide[c][k] = {p.X + dx, p.Y + dy};
      }
    }
  }
}

// Every point moved onto its own radius about (0, 0): the text's bottom (arch) or top (hanging)
// on the circle.
void BendPoints(const platform::TPolygon32& outline, TFixed width, TFixed height, double angle,
                double radius, TWideContours& wide) {
  const bool arch = angle > 0;
  const int64_t offsetX = width / 2;
  const int64_t offsetY = arch ? height : 0;
  const double r0 = std::abs(radius);
  for (size_t c = 0; c < outline.ContourCount(); ++c) {
    const std::span<const TFixedPoint> contour = outline.Contour(c);
    for (size_t k = 0; k < contour.size(); ++k) {
      const double x = static_cast<double>(contour[k].X - offsetX) / FixedOne;
      const double y = static_cast<double>(contour[k].Y - offsetY) / FixedOne;
      // Here the radius is unsigned and the branches supply the direction. In an arch, y is
      // negative above the bottom line, so subtracting it puts higher points further out; in a
      // hanging text, lower points lie further out.
      const double r = arch ? r0 - y : r0 + y;
      const double phi = -x / r0;
      const double bentY = std::cos(phi) * r * FixedOne;
      wide[c][k] = {-RoundWide(std::sin(phi) * r * FixedOne),
                    arch ? -RoundWide(bentY) : RoundWide(bentY)};
    }
  }
}

}  // namespace

TdtpCurvedText::TdtpCurvedText() {
  // A method other than 0 makes BendOutline turn glyphs whole, so their shapes stay undistorted.
  InitTransformMethod(1);
  SetAutoOrigin(true);
  SetSubdivideEdges(true);
}

void TdtpCurvedText::BendOutline(platform::TPolygon32& outline,
                                 const TdtpGlyphPlacementList& placements, TFixed width,
                                 TFixed height, double angle, uint8_t method, bool toOrigin) {
  // Written as a negated comparison so that a NaN angle also leaves the outline alone. A zero
  // width would give a zero radius to divide by.
  if (!(std::abs(angle) >= kMinCurveAngle) || width == 0 || height == 0) return;
  // The arc spans twice the angle, so radius = width / (2 * angle in radians). Width 100 at 90
  // degrees gives 31.83, a half circle; width 1000 at 0.05 degrees gives about 572958, far beyond
  // 16.16.
  const double radius = FixedToDouble(width) * 180 / (angle * 2 * std::numbers::pi);
  TWideContours wide = Widen(outline);
  if (method != 0)
    BendGlyphs(outline, placements, width, height, angle, radius, wide);
  else
    BendPoints(outline, width, height, angle, radius, wide);
  Narrow(wide, toOrigin, outline);
}

void TdtpCurvedText::TransformOutline(TFixed width, TFixed height) {
  BendOutline(Outline(), Placements(), width, height, FCurveAngle, TransformMethod(), AutoOrigin());
}

void TdtpCurvedText::SetCurveAngle(float value) {
  if (value == FCurveAngle) return;
  // Must come before the assignment, so that undo gets the old angle.
  StoreUndoFloat(ckProperty, "CurveAngle", FCurveAngle);
  FCurveAngle = value;
  Relayout();
}

void TdtpCurvedText::SetPropertyByName(const std::string& name, const std::string& value) {
  TdtpPolygonText::SetPropertyByName(name, value);
  // Goes through the setter, so a change by name is undoable and lays the text out again, unlike
  // loading, which assigns the field directly.
  if (platform::SameNameNoCase(name, "CurveAngle"))
    SetCurveAngle(static_cast<float>(TextToFloat(value)));
}

void TdtpCurvedText::LoadFromXml(pugi::xml_node node) {
  // The angle first: the base lays the text out.
  FCurveAngle = static_cast<float>(ReadFloat(node, "CurveAngle", FCurveAngle));
  TdtpPolygonText::LoadFromXml(node);
}

void TdtpCurvedText::SaveToXml(pugi::xml_node node) {
  TdtpPolygonText::SaveToXml(node);
  WriteFloat(node, "CurveAngle", FCurveAngle, 0);
}

}  // namespace engine
