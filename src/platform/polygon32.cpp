/*
 * Stores and edits outlines as one run of points plus the end index of each contour, and draws
 * them through the polygon filler. Additions all take their room from Extend, after which the
 * caller records the new end in FEnds. Extend may move the store, so spans handed out earlier must
 * not be used after a further addition.
 */
#include "platform/polygon32.h"

#include <algorithm>

namespace platform {

std::span<const TFixedPoint> TPolygon32::Contour(size_t i) const {
  const size_t start = ContourStart(i);
  // With ends {3, 7}, contour 1 starts at 3 and has 4 points.
  return {FStore.data() + start, FEnds[i] - start};
}

std::span<TFixedPoint> TPolygon32::Contour(size_t i) {
  const size_t start = ContourStart(i);
  return {FStore.data() + start, FEnds[i] - start};
}

std::span<TFixedPoint> TPolygon32::Extend(size_t n) {
  const size_t start = FCount;
  // Doubling keeps texts appended line by line to one polygon linear.
  if (start + n > FStore.size()) FStore.resize(std::max(start + n, 2 * FStore.size()));
  FCount += n;
  return {FStore.data() + start, n};
}

void TPolygon32::Add(TFixedPoint p) {
  // After Clear there is no contour, and FEnds.back() needs one.
  if (FEnds.empty()) NewLine();
  Extend(1)[0] = p;
  FEnds.back() = FCount;
}

void TPolygon32::AddContour(std::span<const TFixedPoint> points) {
  // The points must not lie in this polygon, since making room may move them before the copy.
  std::ranges::copy(points, AddContour(points.size()).begin());
}

std::span<TFixedPoint> TPolygon32::AddContour(size_t n) {
  const std::span<TFixedPoint> points = Extend(n);
  FEnds.push_back(FCount);
  return points;
}

std::span<TFixedPoint> TPolygon32::AddContoursLike(const TPolygon32& source) {
  const size_t base = FCount;
  const std::span<TFixedPoint> points = Extend(source.FCount);
  // The source's ends shift by the points already here: ends {3, 7} added after 10 points become
  // {13, 17}. The source must be another polygon, as this loop grows FEnds.
  for (const size_t end : source.FEnds) FEnds.push_back(base + end);
  return points;
}

std::span<TFixedPoint> TPolygon32::ResizeLastContour(size_t n) {
  const size_t start = ContourStart(FEnds.size() - 1);
  // Stepping back to the start and extending again keeps the old points, because Extend never
  // overwrites what the store holds.
  FCount = start;
  Extend(n);
  FEnds.back() = FCount;
  return {FStore.data() + start, n};
}

void TPolygon32::Clear() {
  FCount = 0;
  FEnds.clear();
}

TArrayOfArrayOfFixedPoint TPolygon32::Contours() const {
  TArrayOfArrayOfFixedPoint contours;
  contours.reserve(FEnds.size());
  for (size_t c = 0; c < FEnds.size(); ++c) {
    const std::span<const TFixedPoint> points = Contour(c);
    contours.emplace_back(points.begin(), points.end());
  }
  return contours;
}

void TPolygon32::Assign(const TArrayOfArrayOfFixedPoint& contours) {
  Clear();
  for (const TArrayOfFixedPoint& contour : contours) AddContour(contour);
}

void TPolygon32::Draw(TBitmap32& bitmap, TColor32 color) const {
  TArrayOfArrayOfFloatPoint contours;
  contours.reserve(FEnds.size());
  for (size_t c = 0; c < FEnds.size(); ++c) {
    TArrayOfFloatPoint& out = contours.emplace_back();
    out.reserve(FEnds[c] - ContourStart(c));
    for (const TFixedPoint& p : Contour(c)) {
      // Dividing by FixedOne gives pixels: 0x18000 becomes 1.5.
      out.push_back({static_cast<float>(p.X) / FixedOne, static_cast<float>(p.Y) / FixedOne});
    }
  }
  PolyPolygonFS(bitmap, contours, color, FFillMode);
}

bool operator==(const TPolygon32& a, const TPolygon32& b) {
  // Only points in use are compared, so leftovers kept in the store by Clear do not matter.
  return a.FFillMode == b.FFillMode && a.FEnds == b.FEnds &&
         std::ranges::equal(a.Points(), b.Points());
}

}  // namespace platform
