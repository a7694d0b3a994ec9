#include "platform/affine_transformation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "platform/resamplers.h"
#include "platform/stretch_transfer.h"

namespace platform {

void TAffineTransformation::Apply(double a, double b, double c, double d, double e, double f) {
  // New map = (a b c d e f) after the current one.
  const TAffineTransformation old = *this;
  A = a * old.A + c * old.B;
  B = b * old.A + d * old.B;
  C = a * old.C + c * old.D;
  D = b * old.C + d * old.D;
  E = a * old.E + c * old.F + e;
  F = b * old.E + d * old.F + f;
}

void TAffineTransformation::Translate(double dx, double dy) { Apply(1, 0, 0, 1, dx, dy); }

void TAffineTransformation::Scale(double sx, double sy) { Apply(sx, 0, 0, sy, 0, 0); }

void TAffineTransformation::Rotate(double cx, double cy, double alpha) {
  const double r = alpha * std::numbers::pi / 180;
  const double cs = std::cos(r);
  const double sn = std::sin(r);
  Translate(-cx, -cy);
  Apply(cs, -sn, sn, cs, 0, 0);
  Translate(cx, cy);
}

TFloatPoint TAffineTransformation::Transform(TFloatPoint p) const {
  return {static_cast<float>(A * p.X + C * p.Y + E), static_cast<float>(B * p.X + D * p.Y + F)};
}

namespace {

struct TInverse {
  double A, B, C, D, E, F;
};

TInverse Invert(const TAffineTransformation& t) {
  const double det = t.A * t.D - t.B * t.C;
  if (det == 0 || !std::isfinite(det)) throw std::runtime_error("Singular transformation matrix");
  return {t.D / det,
          -t.B / det,
          -t.C / det,
          t.A / det,
          (t.C * t.F - t.D * t.E) / det,
          (t.B * t.E - t.A * t.F) / det};
}

}  // namespace

TFloatPoint TAffineTransformation::ReverseTransform(TFloatPoint p) const {
  const TInverse i = Invert(*this);
  return {static_cast<float>(i.A * p.X + i.C * p.Y + i.E),
          static_cast<float>(i.B * p.X + i.D * p.Y + i.F)};
}

TFloatRect TAffineTransformation::GetTransformedBounds() const {
  const TFloatPoint corners[4] = {
      Transform({FSrcRect.Left, FSrcRect.Top}), Transform({FSrcRect.Right, FSrcRect.Top}),
      Transform({FSrcRect.Left, FSrcRect.Bottom}), Transform({FSrcRect.Right, FSrcRect.Bottom})};
  TFloatRect r{corners[0].X, corners[0].Y, corners[0].X, corners[0].Y};
  for (const TFloatPoint& c : corners) {
    r.Left = std::min(r.Left, c.X);
    r.Top = std::min(r.Top, c.Y);
    r.Right = std::max(r.Right, c.X);
    r.Bottom = std::max(r.Bottom, c.Y);
  }
  return r;
}

void Transform(TBitmap32& dst, const TBitmap32& src, const TAffineTransformation& t) {
  const TFloatRect bounds = t.GetTransformedBounds();
  const TRect outer{
      static_cast<int>(std::floor(bounds.Left)), static_cast<int>(std::floor(bounds.Top)),
      static_cast<int>(std::ceil(bounds.Right)), static_cast<int>(std::ceil(bounds.Bottom))};
  const TRect area = IntersectRect(outer, dst.ClipRect());
  if (area.IsEmpty()) return;
  const TInverse inv = Invert(t);
  const TFloatRect& s = t.SrcRect();
  const TCustomResampler& resampler = src.Resampler();
  const TRowCombiner combine = MakeRowCombiner(src, src.DrawMode(), {});
  std::vector<TColor32> run(static_cast<size_t>(area.Width()));
  for (int y = area.Top; y < area.Bottom; ++y) {
    int runStart = -1;
    auto flush = [&](int x) {
      if (runStart >= 0) combine(run.data(), dst.PixelPtr(runStart, y), x - runStart);
      runStart = -1;
    };
    const double cy = y + 0.5;
    for (int x = area.Left; x < area.Right; ++x) {
      const double cx = x + 0.5;
      const double u = inv.A * cx + inv.C * cy + inv.E;
      const double v = inv.B * cx + inv.D * cy + inv.F;
      if (u < s.Left || u >= s.Right || v < s.Top || v >= s.Bottom) {
        flush(x);
        continue;
      }
      if (runStart < 0) runStart = x;
      run[static_cast<size_t>(x - runStart)] =
          resampler.GetSampleFloat(src, static_cast<float>(u - 0.5), static_cast<float>(v - 0.5));
    }
    flush(area.Right);
  }
}

}  // namespace platform
