#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/geometry.h"
#include "platform/polygon32.h"
#include "platform/polygon_filler.h"

namespace engine {

// Contours in device pixels on their way to the filler.

// A point in double precision, for device coordinates that may lie far outside any bitmap.
struct TPointD {
  double X = 0;
  double Y = 0;
};

// Appends to out the indices of pointAt(0) .. pointAt(count - 1) but those of the points that lie
// within tolerance of the chord from the last point kept onwards: outlines flattened for print
// are far finer than a screen needs. The first and the last point stay.
//
// A point is dropped when both it and the point halfway back to the last point kept lie within
// tolerance of the chord from that point to the next one: the point next to the chord's end
// catches corners, the halfway point the bulge of a curve, whose deviation peaks in the middle.
template <typename PointAt>
void AddUnflatIndices(size_t count, PointAt pointAt, double tolerance, std::vector<uint32_t>& out) {
  if (count == 0) return;
  size_t keptIndex = 0;
  TPointD kept = pointAt(0);
  out.push_back(0);
  if (count == 1) return;
  const double tolerance2 = tolerance * tolerance;
  for (size_t i = 1; i + 1 < count; ++i) {
    const TPointD p = pointAt(i), next = pointAt(i + 1), half = pointAt((keptIndex + i + 1) / 2);
    const double cx = next.X - kept.X, cy = next.Y - kept.Y;
    const double crossP = cx * (p.Y - kept.Y) - cy * (p.X - kept.X);
    const double crossHalf = cx * (half.Y - kept.Y) - cy * (half.X - kept.X);
    if (std::max(crossP * crossP, crossHalf * crossHalf) <= tolerance2 * (cx * cx + cy * cy))
      continue;
    out.push_back(static_cast<uint32_t>(i));
    kept = p;
    keptIndex = i;
  }
  out.push_back(static_cast<uint32_t>(count - 1));
}

// Contours ThinContours thinned on their own, their points and the indices each kept, for the
// next outline thinned at the same tolerance: a text laid out again repeats most of its glyphs.
struct TThinnedContours {
  struct TEntry {
    size_t FirstPoint = 0;
    size_t PointCount = 0;
    size_t FirstKept = 0;
    size_t KeptCount = 0;
  };
  double Tolerance = 0;
  std::vector<platform::TFixedPoint> Points;
  std::vector<uint32_t> Kept;
  std::vector<TEntry> Entries;
};

// The contours (16.16 millimetres) in doubles, each without the points AddUnflatIndices drops at
// tolerance (millimetres); empty contours are left out. Texts repeat their glyphs: a contour that
// repeats an earlier one moved (up to the rounding of the layout), of this outline or of the last
// one thinned at this tolerance with the same memory, keeps the points that one kept. Into out, its
// vectors reused, or returned.
void ThinContours(const platform::TPolygon32& contours, double tolerance, TThinnedContours& memory,
                  std::vector<std::vector<TPointD>>& out);
std::vector<std::vector<TPointD>> ThinContours(const platform::TPolygon32& contours,
                                               double tolerance, TThinnedContours& memory);
std::vector<std::vector<TPointD>> ThinContours(const platform::TPolygon32& contours,
                                               double tolerance);

// The closed contour cut to the rectangle (Sutherland-Hodgman). Every contour of a polygon cut
// to the same rectangle keeps its winding at each point inside it, so the filled result is the
// same there for either fill rule.
std::vector<TPointD> ClipDeviceContour(const std::vector<TPointD>& contour,
                                       const platform::TFloatRect& rect);
// The same in single precision.
platform::TArrayOfFloatPoint ClipContour(const std::vector<TPointD>& contour,
                                         const platform::TFloatRect& rect);
// The open polyline cut to the rectangle: each run of it inside is a polyline of its own.
std::vector<std::vector<TPointD>> ClipDevicePolyline(const std::vector<TPointD>& polyline,
                                                     const platform::TFloatRect& rect);
// Whether every point lies within the rectangle, borders included.
bool ContourInside(const std::vector<TPointD>& contour, const platform::TFloatRect& rect);
platform::TArrayOfFloatPoint ToFloatPoints(const std::vector<TPointD>& contour);

// Fills the contours as platform::PolyPolygonFS does, in groups that share no pixel column: no
// pixel takes coverage from two groups, so the result is the same, and many narrow fills are
// cheaper than one wide one. The contours come back as they were (in their order), so that a
// caller may keep their storage for the next fill.
void PolyPolygonByColumns(platform::TBitmap32& bitmap,
                          platform::TArrayOfArrayOfFloatPoint& contours, platform::TColor32 color,
                          platform::TPolyFillMode mode);

}  // namespace engine
