#include "platform/polygon32.h"

namespace platform {

void TPolygon32::Add(TFixedPoint p) {
  if (FPoints.empty()) NewLine();
  FPoints.back().push_back(p);
}

void TPolygon32::Draw(TBitmap32& bitmap, TColor32 color) const {
  TArrayOfArrayOfFloatPoint contours;
  contours.reserve(FPoints.size());
  for (const TArrayOfFixedPoint& contour : FPoints) {
    TArrayOfFloatPoint& out = contours.emplace_back();
    out.reserve(contour.size());
    for (const TFixedPoint& p : contour) {
      out.push_back({static_cast<float>(p.X) / FixedOne, static_cast<float>(p.Y) / FixedOne});
    }
  }
  PolyPolygonFS(bitmap, contours, color, FFillMode);
}

}  // namespace platform
