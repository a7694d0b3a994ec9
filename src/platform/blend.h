#pragma once

#include <cstdint>

#include "platform/bitmap32.h"
#include "platform/color32.h"

namespace platform {

// x / 255 rounded to the nearest, exact for 0 <= x <= 255 * 255.
constexpr uint32_t Div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// F over an (assumed opaque) B: colours mixed by F's alpha scaled by M; alpha grows towards 255.
// An effective alpha of 255 gives F, of 0 gives B, both exactly.
TColor32 BlendRegEx(TColor32 F, TColor32 B, uint32_t M);
inline TColor32 BlendReg(TColor32 F, TColor32 B) { return BlendRegEx(F, B, 255); }

// F composed "over" a translucent B (non-premultiplied), F's alpha scaled by M.
TColor32 MergeRegEx(TColor32 F, TColor32 B, uint32_t M);
inline TColor32 MergeReg(TColor32 F, TColor32 B) { return MergeRegEx(F, B, 255); }

// X weighted W / 255 plus Y weighted (255 - W) / 255, all four channels.
TColor32 CombineReg(TColor32 X, TColor32 Y, uint32_t W);

inline TColor32 CombinePixel(TCombineMode mode, TColor32 F, TColor32 B, uint32_t M) {
  return mode == cmMerge ? MergeRegEx(F, B, M) : BlendRegEx(F, B, M);
}

// Row forms: dst[i] := combine(src[i], dst[i], M).
void BlendLineEx(const TColor32* src, TColor32* dst, int count, uint32_t M);
void MergeLineEx(const TColor32* src, TColor32* dst, int count, uint32_t M);

}  // namespace platform
