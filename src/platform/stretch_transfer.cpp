/*
 * Draws a rectangle of one bitmap onto another, scaled or not. StretchTransfer cuts the source to
 * its bitmap and the destination in proportion, then gives equal sizes to BlockTransfer and other
 * sizes to the resampler. Both routes put pixels down through a combiner from MakeRowCombiner, so
 * the draw mode is chosen once per transfer.
 */
#include "platform/stretch_transfer.h"

#include <cmath>
#include <cstring>

#include "platform/blend.h"

namespace platform {

TRowCombiner MakeRowCombiner(const TBitmap32& src, TDrawMode mode,
                             const TPixelCombineEvent& custom) {
  // Captured by value below, so a combiner keeps the alpha src had when it was made.
  const uint32_t master = src.MasterAlpha();
  switch (mode) {
    case dmOpaque:
      return [](const TColor32* s, TColor32* d, int n) {
        std::memcpy(d, s, static_cast<size_t>(n) * sizeof(TColor32));
      };
    case dmBlend:
      if (src.CombineMode() == cmMerge)
        return [master](const TColor32* s, TColor32* d, int n) { MergeLineEx(s, d, n, master); };
      return [master](const TColor32* s, TColor32* d, int n) { BlendLineEx(s, d, n, master); };
    case dmTransparent: {
      const TColor32 key = src.OuterColor();
      // The whole 32-bit value is compared: a pixel with the key's colour but another alpha is
      // still copied.
      return [key](const TColor32* s, TColor32* d, int n) {
        for (int i = 0; i < n; ++i)
          if (s[i] != key) d[i] = s[i];
      };
    }
    case dmCustom:
      break;
  }
  const TPixelCombineEvent callback = custom ? custom : src.OnPixelCombine;
  // With neither callback set, the combiner leaves the destination row as it was, so callers need
  // no check.
  if (!callback) return [](const TColor32*, TColor32*, int) {};
  return [callback, master](const TColor32* s, TColor32* d, int n) {
    for (int i = 0; i < n; ++i) callback(s[i], d[i], master);
  };
}

void BlockTransfer(TBitmap32& dst, int dstX, int dstY, const TRect& dstClip, const TBitmap32& src,
                   TRect srcRect, TDrawMode mode, const TPixelCombineEvent& custom) {
  srcRect = IntersectRect(srcRect, src.BoundsRect());
  // Place the source's (cut) rectangle, then cut it to the clip.
  const TRect placed{dstX, dstY, dstX + srcRect.Width(), dstY + srcRect.Height()};
  const TRect area = IntersectRect(IntersectRect(placed, dstClip), dst.BoundsRect());
  if (area.IsEmpty()) return;
  const TRowCombiner combine = MakeRowCombiner(src, mode, custom);
  // Columns the clip takes off the left are skipped in the source too: with dstX 10, area.Left 14
  // and srcRect.Left 3, reading starts at column 7.
  const int sx = srcRect.Left + (area.Left - dstX);
  for (int y = area.Top; y < area.Bottom; ++y)
    combine(src.PixelPtr(sx, srcRect.Top + (y - dstY)), dst.PixelPtr(area.Left, y), area.Width());
}

namespace {

// Rounds to the nearest pixel, halves away from zero: offset 5 with dstLen 50 and srcLen 20 gives
// 12.5, so from + 13.
int Scaled(int from, int offset, int dstLen, int srcLen) {
  return from + static_cast<int>(std::lround(static_cast<double>(offset) * dstLen / srcLen));
}

}  // namespace

void StretchTransfer(TBitmap32& dst, TRect dstRect, const TRect& dstClip, const TBitmap32& src,
                     TRect srcRect, const TCustomResampler& resampler, TDrawMode mode,
                     const TPixelCombineEvent& custom) {
  if (dstRect.IsEmpty() || srcRect.IsEmpty()) return;
  const TRect cut = IntersectRect(srcRect, src.BoundsRect());
  if (cut.IsEmpty()) return;
  if (cut != srcRect) {
    const int dw = dstRect.Width(), dh = dstRect.Height(), sw = srcRect.Width(),
              sh = srcRect.Height();
    // The braces are evaluated before the assignment, so all four edges are measured from the old
    // Left and Top. Source columns -10 to 30 cut at 0, on destination columns 100 to 180, move the
    // left edge to 100 + 10 * 80 / 40 = 120.
    dstRect = {Scaled(dstRect.Left, cut.Left - srcRect.Left, dw, sw),
               Scaled(dstRect.Top, cut.Top - srcRect.Top, dh, sh),
               Scaled(dstRect.Left, cut.Right - srcRect.Left, dw, sw),
               Scaled(dstRect.Top, cut.Bottom - srcRect.Top, dh, sh)};
    srcRect = cut;
    // Rounding can leave a thin cut with no width or height.
    if (dstRect.IsEmpty()) return;
  }
  if (dstRect.Width() == srcRect.Width() && dstRect.Height() == srcRect.Height()) {
    BlockTransfer(dst, dstRect.Left, dstRect.Top, dstClip, src, srcRect, mode, custom);
    return;
  }
  const TRect area = IntersectRect(IntersectRect(dstRect, dstClip), dst.BoundsRect());
  if (area.IsEmpty()) return;
  // dstRect is passed unclipped beside area, so the resampler still has the full rectangles to
  // take the scale from.
  resampler.Resample(dst, dstRect, area, src, srcRect, MakeRowCombiner(src, mode, custom));
}

}  // namespace platform
