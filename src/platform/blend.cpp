#include "platform/blend.h"

#include "platform/blend_lanes.h"

namespace platform {

TColor32 BlendRegEx(TColor32 F, TColor32 B, uint32_t M) { return lanes::BlendLane(F, B, M); }

TColor32 MergeRegEx(TColor32 F, TColor32 B, uint32_t M) { return lanes::MergeLane(F, B, M); }

TColor32 CombineReg(TColor32 X, TColor32 Y, uint32_t W) {
  return lanes::MixLanes(X, Y, W > 255 ? 255 : W);
}

// The rows have no branches, so that the compiler vectorises them; they are compiled for AVX2
// too, where 32-bit products are one instruction.
[[gnu::target_clones("avx2", "default")]] void BlendLineEx(const TColor32* src, TColor32* dst,
                                                           int count, uint32_t M) {
  for (int i = 0; i < count; ++i) dst[i] = lanes::BlendLane(src[i], dst[i], M);
}

[[gnu::target_clones("avx2", "default")]] void MergeLineEx(const TColor32* src, TColor32* dst,
                                                           int count, uint32_t M) {
  for (int i = 0; i < count; ++i) dst[i] = lanes::MergeLane(src[i], dst[i], M);
}

}  // namespace platform
