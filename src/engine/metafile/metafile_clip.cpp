/*
 * Builds a clipping region as a chain of immutable steps and turns it into a coverage mask on
 * demand. Combine and CombineRect both go through Make, which links the new step to the one before
 * it and works out conservative bounds; Rasterize then replays the chain from the oldest step to
 * the newest. Chains share their earlier steps, so a finished step must not change. Regions that
 * are plain rectangles are collapsed to a single step and carry FRect.
 */
#include "engine/metafile/metafile_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/metafile/metafile_error.h"
#include "platform/blend.h"

namespace engine {

namespace {

using platform::TRect;

// The bounds of "nothing clipped": far beyond any destination.
constexpr int kFar = 1 << 24;
constexpr TRect kEverything{-kFar, -kFar, kFar, kFar};

// Smallest whole-pixel rectangle around the points, or an empty one when there are none: l then
// stays at +infinity and r at -infinity, so l <= r fails.
TRect BoundsOf(const platform::TArrayOfArrayOfFloatPoint& area) {
  float l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
  for (const auto& contour : area)
    for (const platform::TFloatPoint& p : contour) {
      l = std::min(l, p.X), t = std::min(t, p.Y);
      r = std::max(r, p.X), b = std::max(b, p.Y);
    }
  if (!(l <= r) || !(t <= b)) return {};
  // Converting a float outside int's range is undefined, so values are held to the range of
  // kEverything first.
  auto clamp = [](float v) { return static_cast<int>(std::clamp(v, -1.0f * kFar, 1.0f * kFar)); };
  return {clamp(std::floor(l)), clamp(std::floor(t)), clamp(std::ceil(r)), clamp(std::ceil(b))};
}

// Treats coverage as a fraction of 255, so partly covered edge pixels combine smoothly. With
// region 255 and area 128, both is 128: and gives 128, or 255, xor 127, diff 127.
uint8_t CombineCoverage(TClipCombine mode, uint32_t region, uint32_t area) {
  const uint32_t both = platform::Div255(region * area);
  switch (mode) {
    case ccAnd:
      return static_cast<uint8_t>(both);
    case ccOr:
      return static_cast<uint8_t>(region + area - both);
    case ccXor:
      return static_cast<uint8_t>(region + area - 2 * both);
    case ccDiff:
      return static_cast<uint8_t>(region - both);
    case ccCopy:
      break;
  }
  return static_cast<uint8_t>(area);
}

}  // namespace

std::shared_ptr<TMetafileClip> TMetafileClip::Make(std::shared_ptr<const TMetafileClip> before,
                                                   TClipCombine mode,
                                                   platform::TArrayOfArrayOfFloatPoint area,
                                                   platform::TPolyFillMode fillMode) {
  auto clip = std::make_shared<TMetafileClip>();
  // Must be read before the move into FBefore below. Without an earlier step the region is
  // unlimited.
  const TRect region = before ? before->FBounds : kEverything;
  const TRect bounds = BoundsOf(area);
  switch (mode) {
    case ccAnd:
      clip->FBounds = platform::IntersectRect(region, bounds);
      break;
    case ccOr:
    case ccXor:
      clip->FBounds = platform::UnionRect(region, bounds);
      break;
    case ccDiff:
      // Taking an area away can only shrink the region, so the old bounds still hold.
      clip->FBounds = region;
      break;
    case ccCopy:
      clip->FBounds = bounds;
      break;
  }
  clip->FMode = mode;
  clip->FArea = std::move(area);
  clip->FFillMode = fillMode;
  // A copy ignores what came before, so it starts a new chain of one step. The step limit bounds
  // the work in Rasterize and the depth of the recursive release of a chain.
  if (mode != ccCopy && before) {
    clip->FSteps = before->FSteps + 1;
    if (clip->FSteps > kMaxSteps) throw EMetafileError("Invalid metafile: clipping too deep");
    clip->FBefore = std::move(before);
  }
  return clip;
}

std::shared_ptr<const TMetafileClip> TMetafileClip::Combine(
    std::shared_ptr<const TMetafileClip> before, TClipCombine mode,
    platform::TArrayOfArrayOfFloatPoint area, platform::TPolyFillMode fillMode) {
  return Make(std::move(before), mode, std::move(area), fillMode);
}

std::shared_ptr<const TMetafileClip> TMetafileClip::CombineRect(
    std::shared_ptr<const TMetafileClip> before, TClipCombine mode, const TRect& rect) {
  // Filled only when the outcome is again one rectangle: a copy, an intersection with no region,
  // or an intersection of two rectangles. Or, xor, diff and an intersection with a shaped region
  // stay ordinary steps.
  std::optional<TRect> result;
  if (mode == ccCopy || (mode == ccAnd && !before))
    result = rect;
  else if (mode == ccAnd && before->FRect)
    result = platform::IntersectRect(*before->FRect, rect);
  if (result) {
    // One rectangle replaces the steps that made it.
    before.reset();
    mode = ccCopy;
  }
  const TRect r = result.value_or(rect);
  const float l = static_cast<float>(r.Left), t = static_cast<float>(r.Top);
  const float rr = static_cast<float>(r.Right), b = static_cast<float>(r.Bottom);
  auto clip =
      Make(std::move(before), mode, {{{l, t}, {rr, t}, {rr, b}, {l, b}}}, platform::pfWinding);
  clip->FRect = result;
  // Takes the exact integers, because the bounds Make derives went through float and were clamped
  // to kFar.
  if (result) clip->FBounds = *result;
  return clip;
}

void TMetafileClip::Rasterize(const TRect& area, std::vector<uint8_t>& mask) const {
  const size_t width = static_cast<size_t>(std::max(0, area.Width()));
  const size_t size = width * static_cast<size_t>(std::max(0, area.Height()));
  // Full coverage stands for "nothing clipped", the state that the oldest step combines with.
  mask.assign(size, 255);
  std::vector<const TMetafileClip*> steps;
  // The links lead from newest to oldest, but xor and diff depend on order, hence the reverse walk
  // below.
  for (const TMetafileClip* step = this; step; step = step->FBefore.get()) steps.push_back(step);
  std::vector<uint8_t> cover(size);
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    const TMetafileClip& step = **it;
    // The callback writes only the runs it is given, so coverage left from the previous step has
    // to be cleared.
    std::fill(cover.begin(), cover.end(), 0);
    platform::RasterizePolyPolygon(step.FArea, step.FFillMode, area,
                                   [&](int x, int y, int count, const uint8_t* c) {
                                     std::memcpy(&cover[static_cast<size_t>(y - area.Top) * width +
                                                        static_cast<size_t>(x - area.Left)],
                                                 c, static_cast<size_t>(count));
                                   });
    for (size_t i = 0; i < size; ++i) mask[i] = CombineCoverage(step.FMode, mask[i], cover[i]);
  }
}

}  // namespace engine
