#include "platform/polygon32.h"

namespace platform {

void TPolygon32::Add(TFixedPoint p) {
  if (FPoints.empty()) NewLine();
  FPoints.back().push_back(p);
}

TArrayOfFixedPoint& TPolygon32::AddContour(size_t n) {
  if (FSpare.empty()) return FPoints.emplace_back(n);
  TArrayOfFixedPoint& contour = FPoints.emplace_back(std::move(FSpare.back()));
  FSpare.pop_back();
  contour.resize(n);
  return contour;
}

void TPolygon32::Clear() {
  // Kept with their points: AddContour then only sizes them, without writing each point twice.
  for (TArrayOfFixedPoint& contour : FPoints) FSpare.push_back(std::move(contour));
  FPoints.clear();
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
