#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/geometry.h"
#include "platform/polygon_filler.h"

namespace engine {

// How a region record combines its area with the clipping region (the RGN_ values).
enum TClipCombine : uint32_t { ccAnd = 1, ccOr = 2, ccXor = 3, ccDiff = 4, ccCopy = 5 };

// A metafile's clipping region in destination pixels, built step by step as its records build
// it: each step combines the region before it (none: nothing is clipped) with an area. It stays
// geometry and is rasterised only over the part of the picture being drawn.
class TMetafileClip {
 public:
  static constexpr int kMaxSteps = 256;

  // The region after one more step; raises EMetafileError past kMaxSteps.
  static std::shared_ptr<const TMetafileClip> Combine(std::shared_ptr<const TMetafileClip> before,
                                                      TClipCombine mode,
                                                      platform::TArrayOfArrayOfFloatPoint area,
                                                      platform::TPolyFillMode fillMode);
  // The region of pixels inside rect (axis-parallel, in pixels) combined with before.
  static std::shared_ptr<const TMetafileClip> CombineRect(
      std::shared_ptr<const TMetafileClip> before, TClipCombine mode, const platform::TRect& rect);

  // The region as one pixel rectangle, when it is one: then no mask is needed.
  const std::optional<platform::TRect>& Rect() const { return FRect; }
  // No pixel outside lies in the region.
  const platform::TRect& Bounds() const { return FBounds; }
  // How much of each pixel of area lies in the region (0 .. 255), row by row.
  void Rasterize(const platform::TRect& area, std::vector<uint8_t>& mask) const;

 private:
  static std::shared_ptr<TMetafileClip> Make(std::shared_ptr<const TMetafileClip> before,
                                             TClipCombine mode,
                                             platform::TArrayOfArrayOfFloatPoint area,
                                             platform::TPolyFillMode fillMode);

  std::shared_ptr<const TMetafileClip> FBefore;
  TClipCombine FMode = ccCopy;
  platform::TArrayOfArrayOfFloatPoint FArea;
  platform::TPolyFillMode FFillMode = platform::pfWinding;
  std::optional<platform::TRect> FRect;
  platform::TRect FBounds;
  int FSteps = 1;
};

}  // namespace engine
