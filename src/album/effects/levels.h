#pragma once

#include <array>
#include <cstdint>

#include "platform/bitmap32.h"

namespace album {

// The levels a photo frame applies to its picture after resampling, and the production export
// to its high-resolution image. Channels in the order red, green, blue.
struct TLevelsParams {
  std::array<int32_t, 3> BlackPoint{};  // levels 0..254
  std::array<double, 3> Scale{1, 1, 1};
  double Strength = 1;
  std::array<double, 3> LowPercentage{};
  std::array<double, 3> HighPercentage{};
};

// Stretches each channel so that its darkest 1 % of pixels become 0 and its brightest 1 % 255.
// A picture without pixels gives black points 0 and scales 1: the levels change nothing.
void ComputeAutoLevels(const platform::TBitmap32& bitmap, TLevelsParams& levels);

// A new bitmap in which each channel c becomes scale x (c - black point), rounded halves to
// even and clamped; alpha stays.
platform::TBitmap32 ApplyLevels(const platform::TBitmap32& bitmap, const TLevelsParams& levels);
void ApplyLevelsInPlace(platform::TBitmap32& bitmap, const TLevelsParams& levels);

}  // namespace album
