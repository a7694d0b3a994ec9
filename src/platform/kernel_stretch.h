#pragma once

#include "platform/bitmap32.h"
#include "platform/kernels.h"
#include "platform/resamplers.h"

namespace platform {

// Separable stretch of srcRect onto dstRect through kernel (columns first, then rows), writing the
// rows of dstClip through combine. With widen the kernel is stretched by the scale factor when
// minifying, so every source pixel contributes.
void KernelStretch(TBitmap32& dst, const TRect& dstRect, const TRect& dstClip, const TBitmap32& src,
                   const TRect& srcRect, const TCustomKernel& kernel, bool widen,
                   const TRowCombiner& combine);

// A weighted sum of colours in which each colour counts by its alpha too, so transparent pixels
// add no colour.
class TWeightedColor {
 public:
  void Add(TColor32 c, float weight);
  TColor32 Result() const;

 private:
  float FSum[4] = {0, 0, 0, 0};  // alpha-weighted blue, green, red, and the alpha itself
  float FWeights = 0;
};

// The kernel-weighted colour around (x, y) (pixel centres at integers), weighted by alpha so
// transparent neighbours add no colour; neighbours outside src count as its OuterColor.
TColor32 KernelSample(const TBitmap32& src, float x, float y, const TCustomKernel& kernel);
// The same with the linear kernel, from the four neighbours.
TColor32 BilinearSample(const TBitmap32& src, float x, float y);

}  // namespace platform
