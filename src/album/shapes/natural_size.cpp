/*
 * Divides the longer side by the shorter side's pixels per millimetre.
 */
#include "album/shapes/natural_size.h"

namespace album {
namespace {

constexpr float kShorterSide = 50;

}  // namespace

platform::TFloatPoint NaturalPictureSize(int width, int height) {
  if (width <= 0 || height <= 0 || width == height) return {kShorterSide, kShorterSide};
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // For 100 x 200 pixels, w / 50 is 2, giving 50 x 100.
  if (width < height) return {kShorterSide, h / (w / kShorterSide)};
  return {w / (h / kShorterSide), kShorterSide};
}

}  // namespace album
