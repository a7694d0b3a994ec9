#pragma once

#include <array>
#include <cstdint>

#include "platform/bitmap32.h"

namespace album {

// The colour routines the album effects share. Each works in place; a master alpha of 255
// replaces the colour, a lower one blends the new colour with that alpha over the old pixel.
// A nil bitmap is left alone.

using TLut = std::array<uint8_t, 256>;

void ApplyChannelLuts(platform::TBitmap32* bitmap, const TLut& red, const TLut& green,
                      const TLut& blue, uint32_t masterAlpha);
void ApplyLut(platform::TBitmap32* bitmap, const TLut& table, uint32_t masterAlpha);
void AdjustBrightness(platform::TBitmap32* bitmap, int amount, uint32_t masterAlpha);
// Nothing for an amount beyond -254..254. A negative amount raises the black point to -amount, a
// positive one lowers the white point to 255 - amount.
void AdjustContrast(platform::TBitmap32* bitmap, int amount, uint32_t masterAlpha);
void OffsetChannels(platform::TBitmap32* bitmap, float red, float green, float blue,
                    uint32_t masterAlpha);
// The intensity (61 R + 174 G + 21 B) div 256 as grey.
void GreyscaleBitmap(platform::TBitmap32* bitmap, uint32_t masterAlpha);
// s is a percentage: each channel moves away from (or towards) the pixel's mid value
// (max + min) div 2 by the factor 1 + s / 100; every pixel becomes opaque.
void AdjustSaturation(platform::TBitmap32* bitmap, int8_t s);

// The tables behind the routines above, for their tests.
TLut ContrastLut(int amount);
TLut OffsetLut(float offset);

}  // namespace album
