#pragma once

#include "engine/pixels/dtp_transform.h"

namespace engine {

// x' = a x + c y + e, y' = b x + d y + f. Rotate, Scale and Translate apply their step after the
// current matrix (M x T).
class TdtpAffineTransform : public TdtpTransform {
 public:
  TdtpAffineTransform() = default;
  TdtpAffineTransform(double a, double b, double c, double d, double e, double f)
      : a(a), b(b), c(c), d(d), e(e), f(f) {}

  // All six coefficients 0: the state of a shape's matrices before their first use.
  static TdtpAffineTransform Zero() { return {0, 0, 0, 0, 0, 0}; }

  bool IsAffine() const override { return true; }
  void Invert() override;
  void TransformPoint(float& x, float& y) const override;

  void Translate(double dx, double dy);
  void Scale(double sx, double sy);
  // Degrees; about (cx, cy).
  void Rotate(double angle, double cx = 0, double cy = 0);

  bool operator==(const TdtpAffineTransform& o) const {
    return a == o.a && b == o.b && c == o.c && d == o.d && e == o.e && f == o.f;
  }

  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

 private:
  void Multiply(const TdtpAffineTransform& m);
};

}  // namespace engine
