/*
 * Builds closed outlines of ellipses and rounded rectangles from one quarter arc, mirrored into
 * the four quadrants. QuarterArcSegments picks the number of steps from the size on the device,
 * and QuarterArc supplies the unit points to be scaled. Every second quarter is walked backwards
 * so that the points run round the shape in one direction.
 */
#include "engine/pixels/polygon_outlines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

using platform::TArrayOfFloatPoint;
using platform::TFloatPoint;

// The n + 1 unit points from (1, 0) to (0, 1).
TArrayOfFloatPoint QuarterArc(int n) {
  // n must be at least 1, as the angle is divided by it.
  TArrayOfFloatPoint arc(n + 1);
  for (int i = 0; i <= n; ++i) {
    const double angle = i * std::numbers::pi / (2.0 * n);
    arc[i] = {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
  }
  return arc;
}

}  // namespace

int QuarterArcSegments(double v) {
  // Sizes read from a file may be absurd; past this many segments no curve looks any smoother.
  constexpr double kMaxSegments = 10000;
  const double length = v * std::numbers::pi / 2;
  // Written as a negation so that NaN also ends here, with one segment.
  if (!(length > 0.5)) return 1;
  if (length < 3) return 2;
  if (length < 7) return 3;
  // The cap is applied before the cast, so even an infinite length fits an int. A v of 100 gives
  // length 157 and 16 segments.
  if (length >= 100) return static_cast<int>(std::ceil(std::min(length / 10, kMaxSegments)));
  return static_cast<int>(std::ceil(length / 5));
}

TArrayOfFloatPoint EllipseOutline(float width, float height, float deviceScale) {
  const int n = QuarterArcSegments(deviceScale * std::max(width, height) * 2 * std::numbers::pi);
  TArrayOfFloatPoint arc = QuarterArc(n);
  const float cx = width / 2, cy = height / 2;
  for (TFloatPoint& p : arc) p = {p.X * cx, p.Y * cy};
  TArrayOfFloatPoint points;
  points.reserve(4 * n);
  // Each loop leaves out one end of its quarter, which the next loop supplies, so the four axis
  // points occur once and the total is 4n.
  for (int i = 0; i < n; ++i) points.push_back({cx + arc[i].X, cy + arc[i].Y});
  for (int i = n; i >= 1; --i) points.push_back({cx - arc[i].X, cy + arc[i].Y});
  for (int i = 0; i < n; ++i) points.push_back({cx - arc[i].X, cy - arc[i].Y});
  for (int i = n; i >= 1; --i) points.push_back({cx + arc[i].X, cy - arc[i].Y});
  return points;
}

TArrayOfFloatPoint RoundRectOutline(float left, float top, float width, float height, float rx,
                                    float ry, float deviceScale) {
  const int n = QuarterArcSegments(deviceScale * std::max(rx, ry));
  TArrayOfFloatPoint u = QuarterArc(n);
  // Turns the arc into insets from a corner, running from (0, ry) to (rx, 0). Zero radii make
  // every inset 0, leaving each corner twice.
  for (TFloatPoint& p : u) p = {rx * (1 - p.X), ry * (1 - p.Y)};
  const float right = left + width, bottom = top + height;
  TArrayOfFloatPoint points;
  points.reserve(4 * (n + 1));
  // Both ends of each arc are kept here, because the straight sides run between them. Radii are
  // not limited to half the sides, so that is up to the caller.
  for (int i = 0; i <= n; ++i) points.push_back({left + u[i].X, top + u[i].Y});
  for (int i = n; i >= 0; --i) points.push_back({right - u[i].X, top + u[i].Y});
  for (int i = 0; i <= n; ++i) points.push_back({right - u[i].X, bottom - u[i].Y});
  for (int i = n; i >= 0; --i) points.push_back({left + u[i].X, bottom - u[i].Y});
  return points;
}

}  // namespace engine
