#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/blend.h"

// The per-pixel formulas of blending and merging, inline for the row loops that the compiler
// vectorises (blend.cpp, the fused resampling in affine_transformation.cpp): one definition, so
// that every row form gives the pixels of the scalar one.
namespace platform::lanes {

// F's alpha scaled by the master alpha (exact for M = 255); no branch, for the vectorised rows.
inline uint32_t EffectiveAlpha(TColor32 F, uint32_t M) {
  return Div255(AlphaComponent(F) * std::min(M, 255u));
}

// x's share of a mix: x w plus the rounding, red and blue in RB, alpha and green in AG. A row
// whose source and weight are known beforehand keeps these and finishes each pixel with y.
struct TLaneTerms {
  uint32_t RB, AG;
};
inline TLaneTerms WeightedLanes(TColor32 x, uint32_t w) {
  return {(x & 0x00FF00FFu) * w + 0x00800080u, ((x >> 8) & 0x00FF00FFu) * w + 0x00800080u};
}
// The mix of x's terms with y weighted 255 - w.
inline TColor32 MixWithLanes(TLaneTerms x, TColor32 y, uint32_t w) {
  const uint32_t iw = 255 - w;
  uint32_t rb = x.RB + (y & 0x00FF00FFu) * iw;
  uint32_t ag = x.AG + ((y >> 8) & 0x00FF00FFu) * iw;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}

// (x w + y (255 - w)) / 255 rounded, for all four channels: red and blue, then alpha and green,
// each pair in the two 16-bit lanes of one word. Exact at w = 0 and w = 255.
inline TColor32 MixLanes(TColor32 x, TColor32 y, uint32_t w) {
  return MixWithLanes(WeightedLanes(x, w), y, w);
}

// The share (0..255) of a source of alpha a in "a over b", a / (a + b (1 - a)), with the same
// single-precision steps in the scalar and the vector form (all operands are exact floats).
inline uint32_t MergeWeight(uint32_t a, uint32_t ba) {
  const uint32_t total = a * 255 + ba * (255 - a);
  return static_cast<uint32_t>(
      static_cast<float>(a) * 65025.0f / static_cast<float>(std::max(total, 1u)) + 0.5f);
}

inline TColor32 Merge(TColor32 F, TColor32 B, uint32_t a) {
  const uint32_t ba = AlphaComponent(B);
  const uint32_t ra = a + ba - Div255(a * ba);
  return (MixLanes(F, B, MergeWeight(a, ba)) & 0x00FFFFFFu) | (ra << 24);
}

// F over B (BlendRegEx) and F merged onto B (MergeRegEx), F's alpha scaled by M.
inline TColor32 BlendLane(TColor32 F, TColor32 B, uint32_t M) {
  // The alpha channel mixed with 255 gives Ba + (255 - Ba) a / 255.
  return MixLanes(F | 0xFF000000u, B, EffectiveAlpha(F, M));
}
inline TColor32 MergeLane(TColor32 F, TColor32 B, uint32_t M) {
  return Merge(F, B, EffectiveAlpha(F, M));
}

}  // namespace platform::lanes
