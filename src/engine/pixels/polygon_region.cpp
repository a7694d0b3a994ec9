/*
 * Answers pixel and rectangle queries on an even-odd polygon. The pixel test counts edge crossings
 * of a ray from the pixel's centre, while the rectangle test clips a copy of the outline against
 * the four sides in turn and looks at the area left. Both treat fewer than three points as an
 * empty region.
 */
#include "engine/pixels/polygon_region.h"

#include <cmath>

namespace engine {

namespace {

struct TDoublePoint {
  double X;
  double Y;
};

// One Sutherland-Hodgman step: keeps the part of the polygon where inside(p) holds.
template <typename Inside, typename Cut>
std::vector<TDoublePoint> ClipBy(const std::vector<TDoublePoint>& poly, Inside inside, Cut cut) {
  std::vector<TDoublePoint> out;
  for (size_t i = 0; i < poly.size(); ++i) {
    const TDoublePoint& a = poly[i];
    const TDoublePoint& b = poly[(i + 1) % poly.size()];
    const bool ina = inside(a);
    const bool inb = inside(b);
    if (ina) out.push_back(a);
    // The cut divides by the difference of a and b along the clipped axis. It is not zero here,
    // because the two ends lie on different sides of the line.
    if (ina != inb) out.push_back(cut(a, b));
  }
  return out;
}

std::vector<TDoublePoint> ClipToRect(std::vector<TDoublePoint> poly, const platform::TRect& r) {
  auto cutX = [](double x) {
    return [x](TDoublePoint a, TDoublePoint b) {
      return TDoublePoint{x, a.Y + (b.Y - a.Y) * (x - a.X) / (b.X - a.X)};
    };
  };
  auto cutY = [](double y) {
    return [y](TDoublePoint a, TDoublePoint b) {
      return TDoublePoint{a.X + (b.X - a.X) * (y - a.Y) / (b.Y - a.Y), y};
    };
  };
  poly = ClipBy(
      poly, [&](TDoublePoint p) { return p.X >= r.Left; }, cutX(r.Left));
  poly = ClipBy(
      poly, [&](TDoublePoint p) { return p.X <= r.Right; }, cutX(r.Right));
  poly = ClipBy(
      poly, [&](TDoublePoint p) { return p.Y >= r.Top; }, cutY(r.Top));
  return ClipBy(
      poly, [&](TDoublePoint p) { return p.Y <= r.Bottom; }, cutY(r.Bottom));
}

double Area(const std::vector<TDoublePoint>& poly) {
  double twice = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const TDoublePoint& a = poly[i];
    const TDoublePoint& b = poly[(i + 1) % poly.size()];
    // Shoelace sum: the sign depends on the winding direction, so the caller gets the absolute
    // value.
    twice += a.X * b.Y - b.X * a.Y;
  }
  return std::fabs(twice) / 2;
}

}  // namespace

bool TPolygonRegion::ContainsCentre(double x, double y) const {
  bool inside = false;
  const size_t n = FPoints.size();
  // j trails i and starts at the last point, so the closing edge is tested too.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const double xi = FPoints[i].X, yi = FPoints[i].Y;
    const double xj = FPoints[j].X, yj = FPoints[j].Y;
    // The strict comparison on both ends counts a vertex shared by two edges once and skips
    // horizontal edges, which would divide by zero.
    if ((yi > y) != (yj > y) && x < xj + (xi - xj) * (y - yj) / (yi - yj)) inside = !inside;
  }
  return inside;
}

bool TPolygonRegion::Contains(platform::TPoint p) const {
  return !IsEmpty() && ContainsCentre(p.X + 0.5, p.Y + 0.5);
}

bool TPolygonRegion::IntersectsRect(const platform::TRect& rect) const {
  if (IsEmpty() || rect.IsEmpty()) return false;
  std::vector<TDoublePoint> poly;
  poly.reserve(FPoints.size());
  for (const platform::TPoint& p : FPoints) poly.push_back({double(p.X), double(p.Y)});
  const std::vector<TDoublePoint> clipped = ClipToRect(std::move(poly), rect);
  // An outline that merely touches a side clips to a line of zero area and does not count.
  return clipped.size() >= 3 && Area(clipped) > 0;
}

}  // namespace engine
