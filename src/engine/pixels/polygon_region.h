#pragma once

#include <vector>

#include "platform/geometry.h"

namespace engine {

// A polygon region on integer pixel coordinates with the alternate (even-odd) fill rule. A pixel
// belongs to it when the pixel's centre lies inside the outline.
class TPolygonRegion {
 public:
  TPolygonRegion() = default;
  explicit TPolygonRegion(std::vector<platform::TPoint> points) : FPoints(std::move(points)) {}

  bool IsEmpty() const { return FPoints.size() < 3; }
  const std::vector<platform::TPoint>& Points() const { return FPoints; }
  bool Contains(platform::TPoint p) const;
  // The region and the rectangle have a pixel in common.
  bool IntersectsRect(const platform::TRect& rect) const;

 private:
  bool ContainsCentre(double x, double y) const;
  std::vector<platform::TPoint> FPoints;
};

}  // namespace engine
