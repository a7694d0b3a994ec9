/*
 * Bends laid-out text along a circular arc. BendOutline derives a signed radius from the text
 * width and the curve angle, then turns whole glyphs (BendGlyphs) or moves points one by one
 * (BendPoints). Both put the text's middle at x = 0; a positive angle arches the text and a
 * negative one lets it hang. The angle's setter records the old value for undo, then lays the text
 * out again.
 */
#include "engine/dtp_curved_text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/dtp_command.h"
#include "engine/fixed_math.h"
#include "engine/fixed_transform.h"
#include "engine/xml_values.h"
#include "platform/name_case.h"

namespace engine {

using platform::FixedOne;
using platform::TArrayOfFixedPoint;
using platform::TFixed;
using platform::TFixedPoint;

namespace {

// R (1 - cos phi) without the cancellation of a huge radius times a tiny difference.
double Sagitta(double radius, double phi) {
  const double s = std::sin(phi / 2);
  return 2 * radius * s * s;
}

// Each glyph turned as a whole about its pivot, the pivot carried onto the circle.
void BendGlyphs(platform::TPolygon32& outline, const TdtpGlyphPlacementList& placements,
                TFixed width, TFixed height, double angle, double radius) {
  auto& contours = outline.Points();
  const TFixed pivotY = RoundFixed(height * (angle > 0 ? 0.7 : 0.3));
  for (int i = 0; i < placements.Count(); ++i) {
    const TdtpGlyphPlacement& glyph = placements.GetItem(i);
    const auto centre = static_cast<TFixed>((int64_t{glyph.Left} + glyph.InkRight) / 2);
    // With a radius of 50 and a centre 10 right of the middle, phi is -0.2 and the pivot lands
    // near (9.93, 1.00). A negative radius flips the sign of phi and of the sagitta, so the same
    // formulas serve hanging text.
    const double phi = -(static_cast<double>(centre) - width / 2) / FixedOne / radius;
    TFixedTransform m;
    m.Rotate(centre, pivotY, phi);
    m.Translate(SaturateFixed(int64_t{RoundFixed(-std::sin(phi) * radius * FixedOne)} - centre),
                SaturateFixed(int64_t{RoundFixed(Sagitta(radius, phi) * FixedOne)} - pivotY));
    // The range is cut to contours that exist: a start of -1 with a count of 3 bends contours 0
    // and 1. The 64-bit sum cannot overflow.
    const int first = std::max(glyph.FirstContour, 0);
    const auto end = static_cast<int>(std::min<int64_t>(
        int64_t{glyph.FirstContour} + glyph.ContourCount, static_cast<int64_t>(contours.size())));
    for (int c = first; c < end; ++c)
      for (TFixedPoint& p : contours[c]) p = m.Transform(p);
  }
}

// Every point moved onto its own radius: the text's bottom (arch) or top (hanging) on the
// circle.
void BendPoints(platform::TPolygon32& outline, TFixed width, TFixed height, double angle,
                double radius) {
  const double midX = FixedToDouble(width / 2);
  const bool arch = angle > 0;
  const double baseY = arch ? FixedToDouble(height) : 0;
  const double r0 = std::abs(radius);
  for (TArrayOfFixedPoint& contour : outline.Points())
    for (TFixedPoint& p : contour) {
      const double x = FixedToDouble(p.X) - midX;
      const double y = FixedToDouble(p.Y) - baseY;
      // Points farther from the base line get a larger radius in both cases: 20 above the bottom
      // of an arch, y is -20 and a base radius of 50 becomes 70.
      const double r = arch ? r0 - y : r0 + y;
      const double phi = -x / r0;
      const double bentY =
          arch ? Sagitta(r0, phi) + y * std::cos(phi) : y * std::cos(phi) - Sagitta(r0, phi);
      p = {RoundFixed(-std::sin(phi) * r * FixedOne), RoundFixed(bentY * FixedOne)};
    }
}

}  // namespace

TdtpCurvedText::TdtpCurvedText() {
  InitTransformMethod(1);
  SetAutoOrigin(true);
  // BendPoints moves only existing points, so long straight edges need extra ones to follow the
  // arc.
  SetSubdivideEdges(true);
}

void TdtpCurvedText::BendOutline(platform::TPolygon32& outline,
                                 const TdtpGlyphPlacementList& placements, TFixed width,
                                 TFixed height, double angle, uint8_t method) {
  // The negated comparison also turns away NaN. An angle of zero would divide by zero below.
  if (!(std::abs(angle) >= kMinCurveAngle) || width == 0 || height == 0) return;
  // Half the width spans the curve angle in degrees: width 100 at angle 90 gives a radius of about
  // 31.8, a half circle in total.
  const double radius = FixedToDouble(width) * 180 / (angle * 2 * std::numbers::pi);
  if (method != 0)
    BendGlyphs(outline, placements, width, height, angle, radius);
  else
    BendPoints(outline, width, height, angle, radius);
}

void TdtpCurvedText::TransformOutline(TFixed width, TFixed height) {
  BendOutline(Outline(), Placements(), width, height, FCurveAngle, TransformMethod());
}

void TdtpCurvedText::SetCurveAngle(float value) {
  if (value == FCurveAngle) return;
  StoreUndoFloat(ckProperty, "CurveAngle", FCurveAngle);
  FCurveAngle = value;
  Relayout();
}

void TdtpCurvedText::SetPropertyByName(const std::string& name, const std::string& value) {
  TdtpPolygonText::SetPropertyByName(name, value);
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
