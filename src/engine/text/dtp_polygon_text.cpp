/*
 * Turns a text into one outline and fills it. A layout reaches BuildOutline through UpdateLayout,
 * which also sets the extent that GetTextExtent then reports to the base for auto-size and
 * alignment. PaintDIB thins the outline to what the current zoom can show, maps it to device
 * points, cuts it to the bitmap and fills it. FPaintTolerance ties the two halves together: 0
 * marks the thinned contours as out of date.
 */
#include "engine/text/dtp_polygon_text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/fonts/dtp_font_manager.h"
#include "engine/fonts/dtp_font_renderer.h"
#include "engine/pixels/device_contour.h"
#include "engine/pixels/fixed_math.h"
#include "engine/shapes/dtp_command.h"
#include "engine/shapes/shape_document.h"
#include "engine/storage/xml_values.h"
#include "platform/name_case.h"
#include "platform/number_text.h"

namespace engine {

using platform::FixedOne;
using platform::TFixedPoint;

namespace {

// Bending works on edges split into pieces of about this many millimetres.
constexpr double kSubdivisionLength = 1;
// Pixels by which painting may straighten the outline, which is flattened finely enough for
// print: at screen sizes most of its points lie on straight lines.
constexpr double kFlatPointTolerance = 0.05;

// The most the matrix lengthens any distance: its largest singular value.
double MaxStretch(const TdtpAffineTransform& m) {
  // With singular values s1 and s2, t is s1² + s2² and det is s1 * s2, so the larger square is a
  // root of x² - t * x + det². For a = 3, d = 2, b = c = 0: t = 13, det = 6, the inner root is 5
  // and the result is sqrt(18 / 2) = 3. The max guards against rounding below zero when both
  // values are equal.
  const double t = m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d;
  const double det = m.a * m.d - m.b * m.c;
  return std::sqrt((t + std::sqrt(std::max(0.0, t * t - 4 * det * det))) / 2);
}

}  // namespace

TdtpPolygonText::TdtpPolygonText() { FOutline.SetFillMode(platform::pfWinding); }

// --- font ---

void TdtpPolygonText::FindFont() {
  TdtpFontManager* manager = Document() ? Document()->FontManager() : nullptr;
  if (manager) FFont = manager->AcquireFont(GetFontName(), GetFontStyle(), FFont);
}

bool TdtpPolygonText::HasFont() {
  if (!FFont) FindFont();
  return FFont != nullptr;
}

// --- building ---

void TdtpPolygonText::BuildOutline() {
  // Without a font the previous outline, placements and extent stay as they are.
  if (!FFont) return;
  // The non-const accessor is used on purpose here, as it resets FPaintTolerance; the later steps
  // can then write to FOutline directly.
  Outline().Clear();
  TdtpFontRenderer renderer(FFont.get());
  renderer.SetSize(GetFontHeight());
  renderer.SetPlacements(&FPlacements);
  renderer.SetMaxSegmentLength(FSubdivideEdges ? kSubdivisionLength : 0);
  renderer.SetCharacterSpacing(CharacterSpacing());
  renderer.SetWordSpacing(WordSpacing());
  renderer.SetUseKerning(UseKerning());
  // The baseline lies at the ascent, so the top of the line is at y = 0, and scale 1 keeps the
  // outline in millimetres.
  renderer.AddTextOutline(Text(), FOutline, 0, renderer.GetAscent(), 1);
  renderer.MeasureText(Text(), FTextWidth, FTextHeight);
  // The deformation needs the straight extent just measured, in 16.16: 10 mm is passed as 655360.
  // The move to the origin has to follow it, since bending changes the box.
  TransformOutline(RoundFixed(FTextWidth * FixedOne), RoundFixed(FTextHeight * FixedOne));
  if (FAutoOrigin) MoveOutlineToOrigin();
}

void TdtpPolygonText::MoveOutlineToOrigin() {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  // The limits start crossed, so left > right afterwards means there was no point. The sums are
  // 64-bit, so a wide outline cannot overflow before SaturateFixed narrows it.
  int64_t left = kMax, top = kMax, right = -kMax, bottom = -kMax;
  for (const TFixedPoint& p : FOutline.Points()) {
    left = std::min<int64_t>(left, p.X);
    top = std::min<int64_t>(top, p.Y);
    right = std::max<int64_t>(right, p.X);
    bottom = std::max<int64_t>(bottom, p.Y);
  }
  // Without points (an empty text, only spaces) the measured extent stays.
  if (left > right) return;
  if (left != 0 || top != 0)
    for (TFixedPoint& p : FOutline.Points())
      p = {SaturateFixed(p.X - left), SaturateFixed(p.Y - top)};
  // Points from x = -65536 to 131072 are 196608 apart, which makes a width of 3 mm.
  FTextWidth = static_cast<double>(right - left) / FixedOne;
  FTextHeight = static_cast<double>(bottom - top) / FixedOne;
}

void TdtpPolygonText::GetTextExtent(int32_t, int32_t, float& width, float& height) {
  width = static_cast<float>(FTextWidth);
  height = static_cast<float>(FTextHeight);
}

void TdtpPolygonText::UpdateCharPositions(TdtpTextSpan& span, float) {
  if (span.CharCount <= 0) return;
  const int first = span.CharPos - 1;
  const int last = first + span.CharCount - 1;
  // The placements come from the last build, which may not cover the span, for example when no
  // font was held.
  if (first < 0 || last >= FPlacements.Count()) return;
  std::span<platform::TFloatPoint> positions = SpanCharPositions(span);
  for (int i = 0; i < span.CharCount; ++i)
    positions[i].X = static_cast<float>(FixedToDouble(FPlacements.GetItem(first + i).Left));
  // One slot more than there are characters: for "abc" slots 0 to 2 take the left edges and slot 3
  // the right ink edge of "c".
  positions[span.CharCount].X =
      static_cast<float>(FixedToDouble(FPlacements.GetItem(last).InkRight));
}

// --- painting ---

const std::vector<std::vector<TPointD>>& TdtpPolygonText::PaintContours(double tolerance) {
  if (tolerance == FPaintTolerance) return FPaintContours;
  ThinContours(FOutline, tolerance, FThinned, FPaintContours);
  FPaintTolerance = tolerance;
  return FPaintContours;
}

void TdtpPolygonText::PaintDIB(platform::TBitmap32& bitmap, const TdtpPaintInfo&) {
  // The device points are taken in doubles and cut to the bitmap before they are narrowed, so a
  // text zoomed far beyond the 16.16 range neither wraps around nor loses precision.
  const TdtpAffineTransform m = Transform();
  const double stretch = MaxStretch(m);
  // Written as a negation so that NaN also leaves here, as does a matrix that collapses everything
  // to a point.
  if (!(stretch > 0)) return;
  // The pixel tolerance is turned into millimetres: at 4 pixels per millimetre, 0.05 becomes
  // 0.0125.
  const std::vector<std::vector<TPointD>>& source = PaintContours(kFlatPointTolerance / stretch);
  const platform::TRect& clip = bitmap.ClipRect();
  // The window is one pixel larger on each side, so edges made by cutting along it fall outside
  // the clip rectangle.
  const platform::TFloatRect window{
      static_cast<float>(clip.Left - 1), static_cast<float>(clip.Top - 1),
      static_cast<float>(clip.Right + 1), static_cast<float>(clip.Bottom + 1)};
  auto toDevice = [&m](const TPointD& p) {
    return TPointD{m.a * p.X + m.c * p.Y + m.e, m.b * p.X + m.d * p.Y + m.f};
  };
  // Each thread keeps the storage of the device contours from one paint to the next.
  thread_local platform::TArrayOfArrayOfFloatPoint contours;
  contours.resize(source.size());
  for (size_t c = 0; c < source.size(); ++c) {
    const std::vector<TPointD>& contour = source[c];
    platform::TArrayOfFloatPoint& out = contours[c];
    out.resize(contour.size());
    bool inside = true;
    for (size_t i = 0; i < contour.size(); ++i) {
      const TPointD d = toDevice(contour[i]);
      inside &=
          d.X >= window.Left && d.X <= window.Right && d.Y >= window.Top && d.Y <= window.Bottom;
      out[i] = {static_cast<float>(d.X), static_cast<float>(d.Y)};
    }
    // Contours wholly inside are already complete. The others are mapped again in doubles, and the
    // cut result replaces the narrowed points.
    if (inside) continue;
    std::vector<TPointD> device(contour.size());
    std::transform(contour.begin(), contour.end(), device.begin(), toDevice);
    out = ClipContour(device, window);
  }
  PolyPolygonByColumns(bitmap, contours, platform::Color32FromColor(GetFontColor()),
                       platform::pfWinding);
}

// --- lifecycle ---

void TdtpPolygonText::Loaded() {
  TdtpTextBaseShape::Loaded();
  FindFont();
  // This builds the outline alone; unlike Relayout it neither fits the box nor places the spans.
  BuildOutline();
}

void TdtpPolygonText::Relayout() {
  // The font must be there before the base lays out, because BuildOutline does nothing without
  // one.
  FindFont();
  TdtpTextBaseShape::Relayout();
}

void TdtpPolygonText::SetDocument(IShapeDocument* document) {
  TdtpTextBaseShape::SetDocument(document);
  // A shape being read takes its font once its own font name is read (Loaded).
  if (!document || !document->IsLoading()) Relayout();
}

// --- properties ---

void TdtpPolygonText::SetTransformMethod(uint8_t value) {
  if (value == FTransformMethod) return;
  StoreUndoInteger(ckProperty, "TransformMethod", FTransformMethod);
  FTransformMethod = value;
  // Set before Relayout, as BuildOutline reads it to choose the segment length.
  FSubdivideEdges = value == 0;
  Relayout();
}

void TdtpPolygonText::SetPropertyByName(const std::string& name, const std::string& value) {
  TdtpTextBaseShape::SetPropertyByName(name, value);
  if (platform::SameNameNoCase(name, "TransformMethod"))
    SetTransformMethod(static_cast<uint8_t>(platform::ParseInt(value)));
}

void TdtpPolygonText::LoadFromXml(pugi::xml_node node) {
  TdtpTextBaseShape::LoadFromXml(node);
  SetTransformMethod(static_cast<uint8_t>(ReadInteger(node, "TransformMethod", 0)));
}

void TdtpPolygonText::SaveToXml(pugi::xml_node node) {
  TdtpTextBaseShape::SaveToXml(node);
  // The default 0 matches the one LoadFromXml reads with, so the two must change together.
  WriteInteger(node, "TransformMethod", FTransformMethod, 0);
}

}  // namespace engine
