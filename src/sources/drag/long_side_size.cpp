/*
 * Fits a picture's proportions to a given longer side.
 */
#include "sources/drag/long_side_size.h"

#include <algorithm>

namespace sources {

std::optional<platform::TFloatPoint> LongSideSize(float width, float height, float longSide) {
  if (width <= 0 || height <= 0) return std::nullopt;
  // k is the shorter side over the longer, at most 1: 200 x 100 with longSide 50 gives 0.5, so 50
  // x 25.
  const float k = std::min(height / width, width / height);
  if (height < width) return platform::TFloatPoint{longSide, longSide * k};
  return platform::TFloatPoint{longSide * k, longSide};
}

}  // namespace sources
