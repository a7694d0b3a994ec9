/*
 * Turns polylines into the area their stroke covers by shifting closed contours sideways.
 * PolyPolylineFS runs the chain: BuildOutline makes closed paths that travel the edges in both
 * directions, Grow shifts them by half the width, and PolyPolygonFS fills the result. As the shift
 * goes to the right of travel, the two directions yield the two sides of the stroke. Grow passes
 * contours through Distinct before TContourGrower sees them. The fixed-point overloads convert to
 * float and back around the float versions.
 */
#include "platform/polygon_offsetter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace platform {
namespace {

struct TVec {
  double X, Y;
};

TVec Sub(TFloatPoint a, TFloatPoint b) { return {double{a.X} - b.X, double{a.Y} - b.Y}; }
double Cross(TVec a, TVec b) { return a.X * b.Y - a.Y * b.X; }
double Dot(TVec a, TVec b) { return a.X * b.X + a.Y * b.Y; }

// v must not be zero: Distinct leaves no equal neighbours, so the edges Join measures have a
// length.
TVec Unit(TVec v) {
  const double len = std::hypot(v.X, v.Y);
  return {v.X / len, v.Y / len};
}

// The right-hand normal of a direction (y pointing down).
TVec RightNormal(TVec dir) { return {-dir.Y, dir.X}; }

// A huge pen may reach past the float range: its points stop at the range's ends.
float SaturatedFloat(double v) {
  // Casting a double beyond the float range is undefined behaviour in C++, hence the clamp before
  // the cast.
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(v, -kMax, kMax));
}

TFloatPoint Offset(TFloatPoint p, TVec v, double d) {
  return {SaturatedFloat(p.X + v.X * d), SaturatedFloat(p.Y + v.Y * d)};
}

// The contour without repeated consecutive points (including the closing repeat).
TArrayOfFloatPoint Distinct(const TArrayOfFloatPoint& c) {
  TArrayOfFloatPoint out;
  for (const TFloatPoint& p : c)
    if (out.empty() || !(out.back() == p)) out.push_back(p);
  while (out.size() > 1 && out.front() == out.back()) out.pop_back();
  return out;
}

class TContourGrower {
 public:
  // The step solves r(1 - cos(step / 2)) = 0.1: for delta 10 it is 2 acos(0.99), about 0.283
  // radians. The miter limit is 1 / (1 - sharpness): 0 gives 1, 0.5 gives 2, and 1 or more gives
  // 1000.
  TContourGrower(double delta, float sharpness)
      : FDelta(delta),
        // Chords of round joins stay within a tenth of a pixel of the arc.
        FArcStep(2 * std::acos(std::max(0.0, 1 - 0.1 / std::fabs(delta)))),
        FMiterLimit(sharpness >= 1 ? 1e3 : 1 / std::max(1e-3, 1 - double{sharpness})) {}

  TArrayOfFloatPoint Run(const TArrayOfFloatPoint& c) const {
    TArrayOfFloatPoint out;
    const size_t n = c.size();
    // Adding n first keeps the unsigned index from wrapping at i = 0. With two points prev equals
    // next, so both corners are reversals and get round ends.
    for (size_t i = 0; i < n; ++i) Join(out, c[(i + n - 1) % n], c[i], c[(i + 1) % n]);
    return out;
  }

 private:
  void Join(TArrayOfFloatPoint& out, TFloatPoint prev, TFloatPoint p, TFloatPoint next) const {
    const TVec e1 = Unit(Sub(p, prev));
    const TVec e2 = Unit(Sub(next, p));
    const TVec n1 = RightNormal(e1);
    const TVec n2 = RightNormal(e2);
    const double side = FDelta > 0 ? 1 : -1;
    const double turn = Cross(e1, e2) * side;
    const double cosine = Dot(n1, n2);
    // Turning towards the offset side is inner. An exact reversal has turn 0 too, but its cosine
    // of -1 keeps it out of here and sends it to Arc.
    if (turn > 1e-12 || (turn >= -1e-12 && cosine > 0)) {
      // Inner side (or straight on): through the pivot, which the non-zero rule fills correctly.
      out.push_back(Offset(p, n1, FDelta));
      if (cosine < 1 - 1e-9) {
        out.push_back(p);
        out.push_back(Offset(p, n2, FDelta));
      }
      return;
    }
    // The miter's length in units of delta, 1 / cos of half the turn. A right angle has cosine 0
    // and ratio 1.41: sharpness 0.5 (limit 2) takes the miter, sharpness 0 (limit 1) the arc.
    const double ratio = std::sqrt(2 / (1 + cosine));
    if (cosine > -1 + 1e-9 && ratio <= FMiterLimit) {
      const TVec m{(n1.X + n2.X) / (1 + cosine), (n1.Y + n2.Y) / (1 + cosine)};
      out.push_back(Offset(p, m, FDelta));
      return;
    }
    Arc(out, p, n1, n2, e1, e2);
  }

  // From n1 to n2 around p on the far side, past the direction e1 - e2.
  void Arc(TArrayOfFloatPoint& out, TFloatPoint p, TVec n1, TVec n2, TVec e1, TVec e2) const {
    double phi = std::atan2(Cross(n1, n2), Dot(n1, n2));
    const double a1 = std::atan2(n1.Y, n1.X);
    const TVec mid{std::cos(a1 + phi / 2), std::sin(a1 + phi / 2)};
    const TVec away{(e1.X - e2.X) * FDelta, (e1.Y - e2.Y) * FDelta};
    // For a reversal atan2 may give the half turn that leads back over the stroke. Going right and
    // back with delta > 0, phi = pi passes mid = (-1, 0) while away is (2 delta, 0), so phi
    // becomes -pi and the arc rounds the tip.
    if (Dot(mid, away) < 0) phi -= 2 * std::numbers::pi * (phi > 0 ? 1 : -1);
    // For a huge delta the step is 0 and the count infinite: clamped before it becomes an int.
    const double wanted = std::ceil(std::fabs(phi) / FArcStep);
    const int steps = wanted > 1 ? static_cast<int>(std::min(wanted, 256.0)) : 1;
    for (int k = 0; k <= steps; ++k) {
      const double a = a1 + phi * k / steps;
      out.push_back(Offset(p, {std::cos(a), std::sin(a)}, FDelta));
    }
  }

  double FDelta;
  double FArcStep;
  double FMiterLimit;
};

TArrayOfArrayOfFloatPoint ToFloat(const TArrayOfArrayOfFixedPoint& contours) {
  TArrayOfArrayOfFloatPoint out;
  for (const TArrayOfFixedPoint& c : contours) {
    TArrayOfFloatPoint& f = out.emplace_back();
    for (const TFixedPoint& p : c)
      f.push_back({static_cast<float>(static_cast<double>(p.X) / FixedOne),
                   static_cast<float>(static_cast<double>(p.Y) / FixedOne)});
  }
  return out;
}

TArrayOfArrayOfFixedPoint ToFixed(const TArrayOfArrayOfFloatPoint& contours) {
  TArrayOfArrayOfFixedPoint out;
  for (const TArrayOfFloatPoint& c : contours) {
    TArrayOfFixedPoint& f = out.emplace_back();
    for (const TFloatPoint& p : c)
      f.push_back({static_cast<TFixed>(std::lround(static_cast<double>(p.X) * FixedOne)),
                   static_cast<TFixed>(std::lround(static_cast<double>(p.Y) * FixedOne))});
  }
  return out;
}

}  // namespace

TArrayOfArrayOfFloatPoint BuildOutline(const TArrayOfArrayOfFloatPoint& contours, bool closed) {
  TArrayOfArrayOfFloatPoint out;
  for (const TArrayOfFloatPoint& raw : contours) {
    const TArrayOfFloatPoint c = Distinct(raw);
    if (c.size() < 2) continue;
    if (closed) {
      out.push_back(c);
      out.emplace_back(c.rbegin(), c.rend());
    } else {
      TArrayOfFloatPoint path = c;
      // Neither end is repeated: A, B, C becomes A, B, C, B, and the closing edge leads back to A.
      path.insert(path.end(), c.rbegin() + 1, c.rend() - 1);
      out.push_back(std::move(path));
    }
  }
  return out;
}

TArrayOfArrayOfFixedPoint BuildOutline(const TArrayOfArrayOfFixedPoint& contours, bool closed) {
  return ToFixed(BuildOutline(ToFloat(contours), closed));
}

TArrayOfArrayOfFloatPoint Grow(const TArrayOfArrayOfFloatPoint& contours, float delta,
                               float edgeSharpness) {
  if (std::fabs(delta) < 1e-4f || !std::isfinite(delta)) return contours;
  const TContourGrower grower(delta, edgeSharpness);
  TArrayOfArrayOfFloatPoint out;
  for (const TArrayOfFloatPoint& raw : contours) {
    const TArrayOfFloatPoint c = Distinct(raw);
    if (c.size() >= 2) out.push_back(grower.Run(c));
  }
  return out;
}

TArrayOfArrayOfFixedPoint Grow(const TArrayOfArrayOfFixedPoint& contours, TFixed delta,
                               float edgeSharpness) {
  return ToFixed(Grow(ToFloat(contours), static_cast<float>(static_cast<double>(delta) / FixedOne),
                      edgeSharpness));
}

void PolyPolylineFS(TBitmap32& bitmap, const TArrayOfArrayOfFloatPoint& contours, TColor32 color,
                    bool closed, float width, float edgeSharpness) {
  // Below a width of 0.0002 Grow returns the outline unshifted; its two directions cancel in the
  // winding count, leaving nothing to fill.
  PolyPolygonFS(bitmap, Grow(BuildOutline(contours, closed), width / 2, edgeSharpness), color,
                pfWinding);
}

}  // namespace platform
