#pragma once

#include <array>
#include <cstdint>

#include "platform/bitmap32.h"

namespace engine {

// Nine weights in row order: top-left, top, top-right, left, centre, right, bottom-left, bottom,
// bottom-right.
using TKernel3x3 = std::array<int32_t, 9>;

// The sharpening of photos, margins and old-style texts: each pixel twice itself minus the mean of
// its eight neighbours, with kSharpenDivisor.
inline constexpr TKernel3x3 kSharpenKernel = {-1, -1, -1, -1, 16, -1, -1, -1, -1};
inline constexpr uint16_t kSharpenDivisor = 8;

// 255 above 254, 0 at or below 0.
int32_t ClampToByte(int32_t value);

// 3 x 3 convolutions, integer-only: each interior channel becomes ClampToByte(sum div divisor)
// (truncating); the outermost rows and columns stay unfiltered. A divisor of 0 raises "Division by
// zero" (when there is anything to filter).

// Red, green and blue in place; alpha unchanged.
void Convolve3x3(const TKernel3x3& kernel, uint16_t divisor, platform::TBitmap32& bitmap);
// All four channels in place.
void Convolve3x3WithAlpha(const TKernel3x3& kernel, uint16_t divisor, platform::TBitmap32& bitmap);
// Red, green and blue of src (border pixels as they are) into dst shifted by (dx, dy); what falls
// outside dst is dropped.
void Convolve3x3Offset(const TKernel3x3& kernel, uint16_t divisor, const platform::TBitmap32& src,
                       platform::TBitmap32& dst, int dx, int dy);

}  // namespace engine
