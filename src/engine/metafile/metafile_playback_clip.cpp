// Playback of the clipping records.
#include "engine/metafile/metafile_playback.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

using platform::TArrayOfArrayOfFloatPoint;
using platform::TFloatPoint;

}  // namespace

// A logical rectangle in destination pixels, on whole pixels as the device clips.
platform::TRect TMetafilePlayback::DestRect(double l, double t, double r, double b) const {
  // Two opposite corners are enough only while the mapping does not turn. An axis that is flipped,
  // as y is in the fixed modes, swaps them, so min and max restore the order.
  const TFloatPoint a = ToDest(l, t), c = ToDest(r, b);
  return {static_cast<int>(std::lround(std::min(a.X, c.X))),
          static_cast<int>(std::lround(std::min(a.Y, c.Y))),
          static_cast<int>(std::lround(std::max(a.X, c.X))),
          static_cast<int>(std::lround(std::max(a.Y, c.Y)))};
}

// Rectangles stay rectangles unless the mapping turns them.
void TMetafilePlayback::ClipRect(const TEmfRecord& r, TClipCombine mode) {
  const double l = r.I32(8), t = r.I32(12), rr = r.I32(16), b = r.I32(20);
  const TXform m = Mapping();
  // The test is exact: the smallest off-diagonal term sends the corners on as a polygon, without
  // rounding to whole pixels.
  if (m.M12 == 0 && m.M21 == 0) {
    FDc.Clip = TMetafileClip::CombineRect(FDc.Clip, mode, DestRect(l, t, rr, b));
    return;
  }
  FDc.Clip = TMetafileClip::Combine(FDc.Clip, mode,
                                    {{ToDest(l, t), ToDest(rr, t), ToDest(rr, b), ToDest(l, b)}},
                                    platform::pfWinding);
}

void TMetafilePlayback::SelectClipPath(uint32_t mode) {
  const TClipCombine combine = ClipMode(mode);
  TArrayOfArrayOfFloatPoint area;
  // The points were mapped to destination pixels when they were added, so a later change of
  // mapping does not move them. A figure of one point, as a lone MoveTo leaves, encloses nothing
  // and is dropped.
  for (TFigure& figure : FPath)
    if (figure.Points.size() >= 2) area.push_back(std::move(figure.Points));
  FPath.clear();
  FInPath = false;
  FDc.Clip = TMetafileClip::Combine(FDc.Clip, combine, std::move(area), FDc.FillMode);
}

// A region of rectangles; copying no region at all ends clipping.
void TMetafilePlayback::SelectClipRegion(const TEmfRecord& r) {
  const uint32_t size = r.U32(8);
  const TClipCombine mode = ClipMode(r.U32(12));
  if (size == 0) {
    if (mode == ccCopy) FDc.Clip.reset();
    return;
  }
  r.Need(16, size);
  const uint32_t header = r.U32(16), count = r.U32(24);
  // The header is checked against size before the subtraction, which is unsigned and would wrap.
  // Dividing avoids an overflow in count * 16: size 64 with header 32 allows two rectangles.
  if (size < 32 || header < 32 || header > size || count > (size - header) / 16)
    InvalidMetafile("region");
  TArrayOfArrayOfFloatPoint area;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = 16 + size_t{header} + size_t{i} * 16;
    const TFloatPoint a = DeviceToDest(r.I32(at), r.I32(at + 4));
    const TFloatPoint c = DeviceToDest(r.I32(at + 8), r.I32(at + 12));
    area.push_back({a, {c.X, a.Y}, c, {a.X, c.Y}});
  }
  // A lone rectangle takes the whole-pixel route. A region with a header but no rectangles goes on
  // with an empty area, unlike size 0 above.
  if (count == 1) {
    const TFloatPoint a = area[0][0], c = area[0][2];
    FDc.Clip = TMetafileClip::CombineRect(FDc.Clip, mode,
                                          {static_cast<int>(std::lround(std::min(a.X, c.X))),
                                           static_cast<int>(std::lround(std::min(a.Y, c.Y))),
                                           static_cast<int>(std::lround(std::max(a.X, c.X))),
                                           static_cast<int>(std::lround(std::max(a.Y, c.Y)))});
    return;
  }
  // Under the winding rule, overlapping rectangles that run the same way join instead of
  // cancelling.
  FDc.Clip = TMetafileClip::Combine(FDc.Clip, mode, std::move(area), platform::pfWinding);
}

}  // namespace engine
