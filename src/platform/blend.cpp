#include "platform/blend.h"

#include <algorithm>

namespace platform {
namespace {

// F's alpha scaled by the master alpha (exact for M = 255); no branch, for the vectorised rows.
inline uint32_t EffectiveAlpha(TColor32 F, uint32_t M) {
  return Div255(AlphaComponent(F) * std::min(M, 255u));
}

// (x w + y (255 - w)) / 255 rounded, for all four channels: red and blue, then alpha and green,
// each pair in the two 16-bit lanes of one word. Exact at w = 0 and w = 255.
inline TColor32 MixLanes(TColor32 x, TColor32 y, uint32_t w) {
  const uint32_t iw = 255 - w;
  uint32_t rb = (x & 0x00FF00FFu) * w + (y & 0x00FF00FFu) * iw + 0x00800080u;
  uint32_t ag = ((x >> 8) & 0x00FF00FFu) * w + ((y >> 8) & 0x00FF00FFu) * iw + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ag;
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

}  // namespace

TColor32 BlendRegEx(TColor32 F, TColor32 B, uint32_t M) {
  // The alpha channel mixed with 255 gives Ba + (255 - Ba) a / 255.
  return MixLanes(F | 0xFF000000u, B, EffectiveAlpha(F, M));
}

TColor32 MergeRegEx(TColor32 F, TColor32 B, uint32_t M) {
  return Merge(F, B, EffectiveAlpha(F, M));
}

TColor32 CombineReg(TColor32 X, TColor32 Y, uint32_t W) {
  return MixLanes(X, Y, W > 255 ? 255 : W);
}

// The rows have no branches, so that the compiler vectorises them; they are compiled for AVX2
// too, where 32-bit products are one instruction.
[[gnu::target_clones("avx2", "default")]] void BlendLineEx(const TColor32* src, TColor32* dst,
                                                           int count, uint32_t M) {
  for (int i = 0; i < count; ++i)
    dst[i] = MixLanes(src[i] | 0xFF000000u, dst[i], EffectiveAlpha(src[i], M));
}

[[gnu::target_clones("avx2", "default")]] void MergeLineEx(const TColor32* src, TColor32* dst,
                                                           int count, uint32_t M) {
  for (int i = 0; i < count; ++i) dst[i] = Merge(src[i], dst[i], EffectiveAlpha(src[i], M));
}

}  // namespace platform
