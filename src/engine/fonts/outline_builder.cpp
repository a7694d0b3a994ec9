/*
 * Turns lines, quadratic splines and cubics into contours of straight segments. BeginContour opens
 * a contour, and the drawing calls then continue from FCurrent, each leaving it at its own end
 * point. Curves are halved recursively until the pieces are short enough. Finish hands over the
 * result and is the last call.
 */
#include "engine/fonts/outline_builder.h"

#include <cstdlib>

namespace engine {
namespace {

using platform::TFixedPoint;

// Horizontal plus vertical distance, never less than the straight one and free of square roots.
int64_t Distance1(TFixedPoint a, TFixedPoint b) {
  return std::llabs(int64_t{a.X} - b.X) + std::llabs(int64_t{a.Y} - b.Y);
}

}  // namespace

TFixedPoint TOutlineBuilder::Mid(TFixedPoint a, TFixedPoint b) {
  // The sum is formed in 64 bits, as two large coordinates would overflow 32. Division rounds
  // towards zero: -3 and 0 give -1.
  return {static_cast<int32_t>((int64_t{a.X} + b.X) / 2),
          static_cast<int32_t>((int64_t{a.Y} + b.Y) / 2)};
}

void TOutlineBuilder::BeginContour(TFixedPoint start) {
  FContours.emplace_back();
  Append(start);
  FCurrent = start;
}

void TOutlineBuilder::LineTo(TFixedPoint p) {
  if (p != FCurrent) Append(p);
  FCurrent = p;
}

void TOutlineBuilder::QSplineTo(std::span<const TFixedPoint> points) {
  if (points.size() < 2) {
    for (const TFixedPoint& p : points) LineTo(p);
    return;
  }
  const size_t n = points.size();
  TFixedPoint start = FCurrent;
  for (size_t i = 0; i + 1 < n; ++i) {
    // Neighbouring controls imply an on-curve point halfway between them. Controls A and B with
    // end E make two curves, one ending at Mid(A, B) and one at E.
    const TFixedPoint end = i + 2 < n ? Mid(points[i], points[i + 1]) : points[i + 1];
    FlattenQuadratic(start, points[i], end);
    start = end;
  }
  FCurrent = start;
}

void TOutlineBuilder::CubicTo(TFixedPoint c1, TFixedPoint c2, TFixedPoint end) {
  FlattenCubic(FCurrent, c1, c2, end);
  FCurrent = end;
}

void TOutlineBuilder::FlattenQuadratic(TFixedPoint p0, TFixedPoint p1, TFixedPoint p2) {
  // With the control on an end point the curve is a straight line and needs no splitting.
  if (p0 == p1 || p1 == p2) {
    Append(p1);
    Append(p2);
    return;
  }
  const TFixedPoint q0 = Mid(p0, p1);
  const TFixedPoint q1 = Mid(p1, p2);
  const TFixedPoint r = Mid(q0, q1);
  // Measures the control polygon of each half, which is at least as long as the curve inside it.
  if (Distance1(p0, q0) + Distance1(q0, r) > kFlatness) {
    FlattenQuadratic(p0, q0, r);
  } else {
    Append(q0);
    Append(r);
  }
  if (Distance1(r, q1) + Distance1(q1, p2) > kFlatness) {
    FlattenQuadratic(r, q1, p2);
  } else {
    Append(q1);
    Append(p2);
  }
}

// The cubic counterpart: each half whose control polygon is longer than the flatness is split
// again, else its end point is appended.
void TOutlineBuilder::FlattenCubic(TFixedPoint p0, TFixedPoint p1, TFixedPoint p2, TFixedPoint p3) {
  const TFixedPoint q0 = Mid(p0, p1);
  const TFixedPoint q1 = Mid(p1, p2);
  const TFixedPoint q2 = Mid(p2, p3);
  const TFixedPoint r0 = Mid(q0, q1);
  const TFixedPoint r1 = Mid(q1, q2);
  const TFixedPoint s = Mid(r0, r1);
  const int64_t left = Distance1(p0, q0) + Distance1(q0, r0) + Distance1(r0, s);
  const int64_t right = Distance1(s, r1) + Distance1(r1, q2) + Distance1(q2, p3);
  // The left half goes first, so points are appended in drawing order.
  if (left > kFlatness) {
    FlattenCubic(p0, q0, r0, s);
  } else {
    Append(s);
  }
  if (right > kFlatness) {
    FlattenCubic(s, r1, q2, p3);
  } else {
    Append(p3);
  }
}

std::vector<TOutlineBuilder::TContour> TOutlineBuilder::Finish() {
  for (TContour& contour : FContours) {
    // Contours close implicitly, so a last point equal to the first would repeat it.
    if (contour.size() > 1 && contour.back() == contour.front()) contour.pop_back();
    for (TFixedPoint& p : contour) p.Y = -p.Y;
  }
  return std::move(FContours);
}

}  // namespace engine
