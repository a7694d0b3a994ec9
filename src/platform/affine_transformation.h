#pragma once

#include "platform/bitmap32.h"
#include "platform/geometry.h"

namespace platform {

// A 2-D affine map x' = A x + C y + E, y' = B x + D y + F, built by applying operations in turn,
// and the part of the source bitmap it carries (SrcRect).
class TAffineTransformation {
 public:
  double A = 1, B = 0, C = 0, D = 1, E = 0, F = 0;

  void Clear() { *this = TAffineTransformation(); }
  // Each operation applies after those before it.
  void Translate(double dx, double dy);
  void Scale(double sx, double sy);
  // Rotation by alpha degrees about (cx, cy); positive angles turn counter-clockwise on screen
  // (y pointing down).
  void Rotate(double cx, double cy, double alpha);

  TFloatPoint Transform(TFloatPoint p) const;
  // The inverse map; raises std::runtime_error for a singular matrix.
  TFloatPoint ReverseTransform(TFloatPoint p) const;
  // The bounding box of the transformed SrcRect.
  TFloatRect GetTransformedBounds() const;

  const TFloatRect& SrcRect() const { return FSrcRect; }
  void SetSrcRect(const TFloatRect& r) { FSrcRect = r; }

 private:
  void Apply(double a, double b, double c, double d, double e, double f);

  TFloatRect FSrcRect;
};

// Draws SrcRect of src, carried by t, onto dst inside dst's ClipRect, with src's resampler, draw
// mode, combine mode and master alpha. Pixel (x, y) is the unit square at (x, y); a target pixel
// is written when its centre maps inside SrcRect.
void Transform(TBitmap32& dst, const TBitmap32& src, const TAffineTransformation& t);
// The same with the draw mode given (dmOpaque: the samples themselves).
void Transform(TBitmap32& dst, const TBitmap32& src, const TAffineTransformation& t,
               TDrawMode mode);

// With the linear resampler in dmOpaque or dmBlend, resampling and drawing run fused over chunks
// of a row, vectorised for the unit: the best one the CPU has is chosen at run time. Every unit
// gives the pixels of the samples drawn one by one; tests draw with each unit the CPU has.
enum class TVectorUnit { Baseline, Avx2 };  // SSE2 on x86-64; AVX2
bool CpuHas(TVectorUnit unit);
void Transform(TBitmap32& dst, const TBitmap32& src, const TAffineTransformation& t, TDrawMode mode,
               TVectorUnit unit);

}  // namespace platform
