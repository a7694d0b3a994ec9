/*
 * Moves 16.16 points through a 3 x 3 matrix built up step by step. Translate and Rotate hand their
 * step to Premultiply, which saturates each element, while points are computed in 64 bits and
 * saturated only by Transform.
 */
#include "engine/pixels/fixed_transform.h"

#include <cmath>

#include "engine/pixels/fixed_math.h"

namespace engine {

using platform::FixedOne;
using platform::TFixed;
using platform::TFixedPoint;

void TFixedTransform::Reset() { FMatrix = {FixedOne, 0, 0, 0, FixedOne, 0, 0, 0, FixedOne}; }

TFixedPoint TFixedTransform::Transform(TFixedPoint p) const {
  const TWideFixedPoint w = TransformWide(p);
  return {SaturateFixed(w.X), SaturateFixed(w.Y)};
}

TWideFixedPoint TFixedTransform::TransformWide(TFixedPoint p) const {
  const TMatrix& m = FMatrix;
  // The offsets are already 16.16 and are added unshifted. The bottom row is not read here.
  return {FixedMul64(m[0], p.X) + FixedMul64(m[1], p.Y) + m[2],
          FixedMul64(m[3], p.X) + FixedMul64(m[4], p.Y) + m[5]};
}

void TFixedTransform::Premultiply(const TMatrix& m) {
  TMatrix r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      int64_t sum = 0;
      // With a bottom row of 0, 0, FixedOne a translation adds exactly dx and dy to the offsets.
      for (int k = 0; k < 3; ++k) sum += FixedMul64(m[i * 3 + k], FMatrix[k * 3 + j]);
      r[i * 3 + j] = SaturateFixed(sum);
    }
  FMatrix = r;
}

void TFixedTransform::Translate(TFixed dx, TFixed dy) {
  Premultiply({FixedOne, 0, dx, 0, FixedOne, dy, 0, 0, FixedOne});
}

void TFixedTransform::Rotate(TFixed cx, TFixed cy, double angle) {
  const bool aboutCentre = cx != 0 || cy != 0;
  // Negated in 64 bits because the lowest 32-bit value has no positive counterpart; it saturates
  // to the highest.
  if (aboutCentre) Translate(SaturateFixed(-int64_t{cx}), SaturateFixed(-int64_t{cy}));
  const TFixed c = RoundFixed(std::cos(angle) * FixedOne);
  const TFixed s = RoundFixed(std::sin(angle) * FixedOne);
  Premultiply({c, s, 0, -s, c, 0, 0, 0, FixedOne});
  if (aboutCentre) Translate(cx, cy);
}

}  // namespace engine
