#include "engine/pixels/device_polygons.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/pixels/device_contour.h"
#include "engine/pixels/fixed_math.h"
#include "engine/pixels/round_int.h"
#include "platform/polygon_offsetter.h"

namespace engine {

using platform::FixedOne;
using platform::TArrayOfArrayOfFloatPoint;
using platform::TArrayOfFixedPoint;
using platform::TArrayOfFloatPoint;
using TDeviceContour = std::vector<TPointD>;

namespace {

// Pixels by which a cut lies outside the area, so that the anti-aliased edges along it touch no
// pixel inside.
constexpr double kClipMargin = 2;
// Cuts stay this far inside the 16.16 range, and inside the float range.
constexpr double kFixedLimit = 32000;
constexpr double kFloatLimit = 1e30;
// How far a band reaches from its contour, in half widths: its miters (at the sharpness drawn)
// stay within two.
constexpr double kBandReach = 3;

platform::TFloatRect Inflated(const platform::TRect& r, double by, double limit) {
  auto within = [limit](double v) { return static_cast<float>(std::clamp(v, -limit, limit)); };
  return {within(r.Left - by), within(r.Top - by), within(r.Right + by), within(r.Bottom + by)};
}

TDeviceContour ToDevice(const TArrayOfFloatPoint& contour, const TdtpAffineTransform& m) {
  TDeviceContour out;
  out.reserve(contour.size());
  for (const platform::TFloatPoint& p : contour)
    out.push_back({m.a * p.X + m.c * p.Y + m.e, m.b * p.X + m.d * p.Y + m.f});
  return out;
}

TDeviceContour ToDouble(const TArrayOfFloatPoint& contour) {
  TDeviceContour out;
  out.reserve(contour.size());
  for (const platform::TFloatPoint& p : contour) out.push_back({p.X, p.Y});
  return out;
}

TArrayOfFixedPoint ToFixed(const TDeviceContour& contour) {
  TArrayOfFixedPoint out;
  out.reserve(contour.size());
  for (const TPointD& p : contour)
    out.push_back({RoundFixed(p.X * FixedOne), RoundFixed(p.Y * FixedOne)});
  return out;
}

TArrayOfFloatPoint ToFloat(std::span<const platform::TFixedPoint> contour) {
  TArrayOfFloatPoint out;
  out.reserve(contour.size());
  for (const platform::TFixedPoint& p : contour)
    out.push_back({static_cast<float>(FixedToDouble(p.X)), static_cast<float>(FixedToDouble(p.Y))});
  return out;
}

// The contour as it is drawn within the window: a closed one cut to it, an open one as the runs
// of it inside.
void AddClipped(TArrayOfArrayOfFloatPoint& out, const TDeviceContour& contour, bool closed,
                const platform::TFloatRect& window) {
  if (closed) {
    out.push_back(ToFloatPoints(ClipDeviceContour(contour, window)));
    return;
  }
  for (const TDeviceContour& run : ClipDevicePolyline(contour, window))
    out.push_back(ToFloatPoints(run));
}

// The band around the contours, half a width to either side: contours that leave the window
// are cut, where the band of the cut's own edges stays outside the area, before they are grown,
// and the grown ones are cut to the window.
platform::TPolygon32 BandContours(const std::vector<TDeviceContour>& device,
                                  const std::vector<bool>& inside, const platform::TPolygon32& fill,
                                  bool closed, double halfWidth, const platform::TRect& area,
                                  const platform::TFloatRect& window) {
  const platform::TFloatRect reach =
      Inflated(area, kClipMargin + kBandReach * std::fabs(halfWidth), kFloatLimit);
  TArrayOfArrayOfFloatPoint sources;
  for (size_t i = 0; i < device.size(); ++i) {
    if (inside[i])
      sources.push_back(ToFloat(fill.Contour(i)));
    else
      AddClipped(sources, device[i], closed, reach);
  }
  platform::TPolygon32 bands;
  for (const TArrayOfFloatPoint& band : platform::Grow(platform::BuildOutline(sources, closed),
                                                       static_cast<float>(halfWidth), 0.5f)) {
    const TDeviceContour contour = ToDouble(band);
    bands.AddContour(
        ToFixed(ContourInside(contour, window) ? contour : ClipDeviceContour(contour, window)));
  }
  return bands;
}

}  // namespace

void TDevicePolygons::Build(const TArrayOfArrayOfFloatPoint& points, const TdtpAffineTransform& m,
                            bool closed, float outlineWidth, const platform::TRect& area) {
  FClosed = closed;
  FFill.Clear();
  FFill.SetFillMode(platform::pfAlternate);
  FEdges.clear();
  FOutline.reset();
  const platform::TFloatRect window = Inflated(area, kClipMargin, kFixedLimit);
  std::vector<TDeviceContour> device;
  device.reserve(points.size());
  std::vector<bool> inside;
  inside.reserve(points.size());
  for (const TArrayOfFloatPoint& contour : points) {
    device.push_back(ToDevice(contour, m));
    inside.push_back(ContourInside(device.back(), window));
  }
  // The filler closes every contour, open or not; open edges are the runs inside.
  for (size_t i = 0; i < device.size(); ++i) {
    FFill.AddContour(ToFixed(inside[i] ? device[i] : ClipDeviceContour(device[i], window)));
    if (closed || inside[i])
      FEdges.push_back(ToFloat(FFill.Contour(i)));
    else
      AddClipped(FEdges, device[i], false, window);
  }
  if (outlineWidth <= 0) return;
  FOutline = BandContours(device, inside, FFill, closed, outlineWidth * m.a * 0.5, area, window);
  FOutline->SetFillMode(platform::pfWinding);
}

void TDevicePolygons::DrawFill(platform::TBitmap32& bitmap, platform::TColor32 color) const {
  FFill.Draw(bitmap, color);
}

void TDevicePolygons::DrawOutline(platform::TBitmap32& bitmap, platform::TColor32 color) const {
  if (FOutline) FOutline->Draw(bitmap, color);
}

void TDevicePolygons::DrawEdges(platform::TBitmap32& bitmap, platform::TColor32 color) const {
  for (const TArrayOfFloatPoint& contour : FEdges) bitmap.PolylineFS(contour, color, FClosed);
}

void TDevicePolygons::DrawStippledEdges(platform::TBitmap32& bitmap) const {
  for (const TArrayOfFloatPoint& contour : FEdges) {
    if (FClosed && contour.size() == 1)
      bitmap.SetPixelTS(RoundInt(contour[0].X), RoundInt(contour[0].Y), bitmap.GetStippleColor());
    else
      bitmap.PolylineFSP(contour, FClosed);
  }
}

}  // namespace engine
