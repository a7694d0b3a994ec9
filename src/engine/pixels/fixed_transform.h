#pragma once

#include <array>

#include "engine/pixels/fixed_math.h"
#include "platform/polygon32.h"

namespace engine {

// A 3 x 3 matrix of 16.16 numbers, row by row (m0 m1 m2 / m3 m4 m5 / m6 m7 m8), for moving
// outline points without leaving fixed point. Each operation applies after what the matrix did
// before. Products go through 64 bits and results saturate, so no step overflows.
class TFixedTransform {
 public:
  using TMatrix = std::array<platform::TFixed, 9>;

  TFixedTransform() { Reset(); }
  virtual ~TFixedTransform() = default;

  const TMatrix& Matrix() const { return FMatrix; }
  void SetMatrix(const TMatrix& m) { FMatrix = m; }

  // The identity.
  void Reset();
  // (m0 x + m1 y + m2, m3 x + m4 y + m5).
  virtual platform::TFixedPoint Transform(platform::TFixedPoint p) const;
  // The same in 64 bits, unsaturated.
  TWideFixedPoint TransformWide(platform::TFixedPoint p) const;
  void Translate(platform::TFixed dx, platform::TFixed dy);
  // By angle radians about (cx, cy); with y pointing down a positive angle turns
  // counter-clockwise on the page.
  void Rotate(platform::TFixed cx, platform::TFixed cy, double angle);

 private:
  // Matrix := m x Matrix.
  void Premultiply(const TMatrix& m);

  TMatrix FMatrix{};
};

}  // namespace engine
