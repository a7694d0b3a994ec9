#include "engine/pixels/device_polygons.h"

#include "engine/pixels/round_int.h"
#include "platform/polygon_offsetter.h"

namespace engine {

using platform::FixedOne;
using platform::TArrayOfArrayOfFloatPoint;

namespace {

platform::TFixed ToFixed(double v) { return static_cast<platform::TFixed>(RoundInt(v * FixedOne)); }

}  // namespace

void TDevicePolygons::Build(const TArrayOfArrayOfFloatPoint& points, const TdtpAffineTransform& m,
                            bool closed, float outlineWidth) {
  FClosed = closed;
  FFill.Clear();
  FFill.SetFillMode(platform::pfAlternate);
  for (const platform::TArrayOfFloatPoint& contour : points) {
    platform::TArrayOfFixedPoint& out = FFill.Points().emplace_back();
    out.reserve(contour.size());
    for (const platform::TFloatPoint& p : contour)
      out.push_back({ToFixed(m.a * p.X + m.c * p.Y + m.e), ToFixed(m.b * p.X + m.d * p.Y + m.f)});
  }
  FOutline.reset();
  if (outlineWidth <= 0) return;
  const platform::TFixed delta = ToFixed(outlineWidth * m.a * 0.5);
  FOutline.emplace();
  FOutline->SetFillMode(platform::pfWinding);
  FOutline->Points() = platform::Grow(platform::BuildOutline(FFill.Points(), closed), delta, 0.5f);
}

void TDevicePolygons::DrawFill(platform::TBitmap32& bitmap, platform::TColor32 color) const {
  FFill.Draw(bitmap, color);
}

void TDevicePolygons::DrawOutline(platform::TBitmap32& bitmap, platform::TColor32 color) const {
  if (FOutline) FOutline->Draw(bitmap, color);
}

TArrayOfArrayOfFloatPoint TDevicePolygons::FloatContours() const {
  TArrayOfArrayOfFloatPoint contours;
  contours.reserve(FFill.Points().size());
  for (const platform::TArrayOfFixedPoint& contour : FFill.Points()) {
    platform::TArrayOfFloatPoint& out = contours.emplace_back();
    out.reserve(contour.size());
    for (const platform::TFixedPoint& p : contour)
      out.push_back({static_cast<float>(p.X) / FixedOne, static_cast<float>(p.Y) / FixedOne});
  }
  return contours;
}

void TDevicePolygons::DrawEdges(platform::TBitmap32& bitmap, platform::TColor32 color) const {
  for (const platform::TArrayOfFloatPoint& contour : FloatContours())
    bitmap.PolylineFS(contour, color, FClosed);
}

void TDevicePolygons::DrawStippledEdges(platform::TBitmap32& bitmap) const {
  for (const platform::TArrayOfFloatPoint& contour : FloatContours()) {
    if (FClosed && contour.size() == 1)
      bitmap.SetPixelTS(RoundInt(contour[0].X), RoundInt(contour[0].Y), bitmap.GetStippleColor());
    else
      bitmap.PolylineFSP(contour, FClosed);
  }
}

}  // namespace engine
