/*
 * Maps points through six double coefficients that each operation updates in place. Translate,
 * Scale and Rotate all go through Multiply, which adds its step after the earlier ones, so call
 * order matters: moving by 10 and then doubling leaves an offset of 20, the reverse 10.
 */
#include "engine/pixels/dtp_affine_transform.h"

#include <cmath>

namespace engine {

namespace {
constexpr double kDegToRad = 0.017453292519943295769;
}

void TdtpAffineTransform::Invert() {
  const double det = a * d - b * c;
  // Needs a non-zero determinant. Scales 2 and 4 with offsets 6 and 8 give det 8, hence scales 0.5
  // and 0.25, offsets -3 and -2.
  const TdtpAffineTransform m(d / det, -b / det, -c / det, a / det, (c * f - d * e) / det,
                              (b * e - a * f) / det);
  *this = m;
}

void TdtpAffineTransform::TransformPoint(float& x, float& y) const {
  const double px = x;
  const double py = y;
  x = static_cast<float>(a * px + c * py + e);
  y = static_cast<float>(b * px + d * py + f);
}

void TdtpAffineTransform::Multiply(const TdtpAffineTransform& m) {
  // The copy keeps the old coefficients readable: b still needs t.a after a is overwritten.
  const TdtpAffineTransform t = *this;
  a = m.a * t.a + m.c * t.b;
  b = m.b * t.a + m.d * t.b;
  c = m.a * t.c + m.c * t.d;
  d = m.b * t.c + m.d * t.d;
  e = m.a * t.e + m.c * t.f + m.e;
  f = m.b * t.e + m.d * t.f + m.f;
}

void TdtpAffineTransform::Translate(double dx, double dy) { Multiply({1, 0, 0, 1, dx, dy}); }

void TdtpAffineTransform::Scale(double sx, double sy) { Multiply({sx, 0, 0, sy, 0, 0}); }

void TdtpAffineTransform::Rotate(double angle, double cx, double cy) {
  const bool centred = cx != 0 || cy != 0;
  if (centred) Translate(-cx, -cy);
  const double rad = angle * kDegToRad;
  const double cs = std::cos(rad);
  const double sn = std::sin(rad);
  Multiply({cs, sn, -sn, cs, 0, 0});
  if (centred) Translate(cx, cy);
}

}  // namespace engine
