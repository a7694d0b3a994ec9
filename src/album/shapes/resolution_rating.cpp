/*
 * Rates a picture by its total pixels first and then by the larger of its two side quotients. Rate
 * chooses the size to compare with and settles the early cases; RateRatio applies the thresholds.
 */
#include "album/shapes/resolution_rating.h"

#include <algorithm>
#include <cstdint>

namespace album {

namespace {

double LargerQuotient(int sourceWidth, int sourceHeight, int width, int height) {
  return std::max(static_cast<double>(sourceWidth) / width,
                  static_cast<double>(sourceHeight) / height);
}

}  // namespace

int TResolutionRating::Rate(const TSizes& sizes, bool stretched, bool empty, float& ratio) const {
  const int width = stretched ? sizes.NeededWidth : sizes.ScaledWidth;
  const int height = stretched ? sizes.NeededHeight : sizes.ScaledHeight;
  // Both sizes must be non-zero although just one is compared, so the divisions below never meet a
  // 0.
  if (sizes.ScaledWidth == 0 || sizes.ScaledHeight == 0 || sizes.NeededWidth == 0 ||
      sizes.NeededHeight == 0)
    return rrGood;
  const int sw = sizes.SourceWidth, sh = sizes.SourceHeight;
  if (!empty)
    ratio = sw == 0 || sh == 0 ? 0 : static_cast<float>(LargerQuotient(sw, sh, width, height));
  // A picture with as many pixels in all as the frame needs is acceptable, whatever its shape.
  if (int64_t{sw} * sh >= int64_t{width} * height) return rrGood;
  return RateRatio(sw, sh, width, height);
}

int TResolutionRating::RateRatio(int sourceWidth, int sourceHeight, int width, int height) const {
  if (width == 0 || height == 0) return rrBad;
  const double quotient = LargerQuotient(sourceWidth, sourceHeight, width, height);
  // A quotient equal to a threshold takes the worse rating.
  if (quotient <= FBadRatio) return rrBad;
  if (quotient <= FLowRatio) return rrLow;
  return rrGood;
}

}  // namespace album
