#pragma once

#include <cstdint>
#include <vector>

#include "platform/bitmap32.h"
#include "platform/color32.h"
#include "platform/geometry.h"
#include "platform/resamplers.h"

namespace engine {

// Plain routines over 32-bit bitmaps shared by the engine and the album model. They work in place
// on the bitmap given; a nullptr bitmap is ignored where noted.

int32_t PointDistanceSqr(platform::TPoint p, platform::TPoint q);
double PointToSegmentDistanceSqr(platform::TPoint p, platform::TPoint a, platform::TPoint b);

// Quarter turns (counter-clockwise and clockwise), half turn and flips.
void RotateBitmap32Left(platform::TBitmap32& bitmap);
void RotateBitmap32Right(platform::TBitmap32& bitmap);
void RotateBitmap32By180(platform::TBitmap32& bitmap);
void FlipBitmap32Horizontal(platform::TBitmap32& bitmap);
void FlipBitmap32Vertical(platform::TBitmap32& bitmap);

// Drop-shadow stages, in this order: alpha to mask values, shift, colourise, blend.
void AlphaToShadowMask(platform::TBitmap32* bitmap, float intensity);
void ShiftBitmap32(platform::TBitmap32& bitmap, int dx, int dy);
void ColorizeShadowMask(platform::TBitmap32* bitmap, platform::TColor32 color);
void BlendBitmap32OverBackground(platform::TBitmap32& bitmap, const platform::TBitmap32& background,
                                 uint32_t masterAlpha);

// The same stages with the mask in a separate plane of the bitmap's size, for the drop shadow:
// alpha to mask and shift in one pass from the bitmap into the plane; colourise and blend (master
// alpha 255) in one pass over `count` pixels and their mask values. The plane holds the 32-bit
// mask pixels' values; 16-bit values serve when ShadowMaskFitsWords (intensity) holds, which
// halves the bytes to blur.
bool ShadowMaskFitsWords(float intensity);
void AlphaToShiftedShadowMask(const platform::TBitmap32& bitmap, float intensity, int dx, int dy,
                              uint16_t* mask);
void AlphaToShiftedShadowMask(const platform::TBitmap32& bitmap, float intensity, int dx, int dy,
                              uint32_t* mask);
void BlendPixelsOverShadowMask(platform::TColor32* pixels, const uint16_t* mask, size_t count,
                               platform::TColor32 color);
void BlendPixelsOverShadowMask(platform::TColor32* pixels, const uint32_t* mask, size_t count,
                               platform::TColor32 color);

// F composed over B with master alpha M, in the engine's own 8-bit arithmetic.
platform::TColor32 BlendPixelOver(platform::TColor32 F, platform::TColor32 B, uint32_t M);

void InvertAlpha(platform::TBitmap32* bitmap);
bool IsBitmap32Uniform(const platform::TBitmap32* bitmap, platform::TColor32 color);

// Splits length into count consecutive spans that differ by at most one; nothing for a count of
// 0 or below.
void DistributeEvenly(int length, int count, std::vector<int>& starts, std::vector<int>& lengths);

// Box-average downscale of srcRect of src into dstRect of dst; for a target not larger than the
// source in either direction; an empty target does nothing.
void BoxDownsample32(platform::TBitmap32& dst, const platform::TRect& dstRect,
                     const platform::TBitmap32& src, const platform::TRect& srcRect);

// Box downscale when that is what the linear resampler would do without blending, the platform's
// stretch transfer otherwise (clipped to dst).
void StretchBitmap32(platform::TBitmap32& dst, const platform::TRect& dstRect,
                     const platform::TBitmap32& src, const platform::TRect& srcRect,
                     const platform::TCustomResampler& resampler, platform::TDrawMode combineMode,
                     const platform::TPixelCombineEvent& combine);

}  // namespace engine
