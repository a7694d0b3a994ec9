#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/polygon32.h"

namespace engine {

// Turns a glyph's segments (16.16 glyph units, y up as the rasteriser gives them) into polygon
// contours with y down. Curves are flattened by midpoint subdivision in fixed point.
class TOutlineBuilder {
 public:
  using TContour = std::vector<platform::TFixedPoint>;

  // A curve whose control polygon is longer than this (20 glyph units) is split again.
  static constexpr int64_t kFlatness = 20 * 65536;

  void BeginContour(platform::TFixedPoint start);
  // Skipped when the point equals the current point.
  void LineTo(platform::TFixedPoint p);
  // A quadratic B-spline from the current point: the points but the last are control points, the
  // on-curve points between two controls are their midpoints, the last point ends the run.
  void QSplineTo(std::span<const platform::TFixedPoint> points);
  void CubicTo(platform::TFixedPoint c1, platform::TFixedPoint c2, platform::TFixedPoint end);

  // Integer halving that truncates toward zero, as the rasteriser's fixed-point code does.
  static platform::TFixedPoint Mid(platform::TFixedPoint a, platform::TFixedPoint b);

  // The contours with y negated; a last point repeating the first is dropped (contours close).
  std::vector<TContour> Finish();

 private:
  void Append(platform::TFixedPoint p) { FContours.back().push_back(p); }
  void FlattenQuadratic(platform::TFixedPoint p0, platform::TFixedPoint p1,
                        platform::TFixedPoint p2);
  void FlattenCubic(platform::TFixedPoint p0, platform::TFixedPoint p1, platform::TFixedPoint p2,
                    platform::TFixedPoint p3);

  std::vector<TContour> FContours;
  platform::TFixedPoint FCurrent{};
};

}  // namespace engine
