/*
 * Puts page bands onto a bitmap, copying rows when the size is unchanged and resampling linearly
 * otherwise.
 */
#include "engine/document/bitmap32_page_canvas.h"

#include <algorithm>
#include <cstring>

#include "engine/pixels/bitmap_utils.h"
#include "platform/resamplers.h"

namespace engine {

namespace {

// Unscaled: the band's rows replace the target's inside the target.
void CopyRows(platform::TBitmap32& target, const platform::TBitmap32& band, int left, int top) {
  // With left = -3 and a band 10 wide, x0 is 0 and x1 at most 7, and reading starts at band column
  // 3.
  const int x0 = std::max(left, 0);
  const int x1 = std::min(left + band.Width(), target.Width());
  const int y0 = std::max(top, 0);
  const int y1 = std::min(top + band.Height(), target.Height());
  // A band wholly beside the target would give a negative width, which turns huge as size_t.
  if (x0 >= x1) return;
  for (int y = y0; y < y1; ++y)
    std::memcpy(target.PixelPtr(x0, y), band.PixelPtr(x0 - left, y - top),
                static_cast<size_t>(x1 - x0) * sizeof(platform::TColor32));
}

}  // namespace

void TBitmap32PageCanvas::StretchBand(const platform::TBitmap32& band,
                                      const platform::TRect& dest) {
  if (dest.Width() == band.Width() && dest.Height() == band.Height()) {
    CopyRows(FTarget, band, dest.Left, dest.Top);
    return;
  }
  const platform::TLinearResampler resampler;
  StretchBitmap32(FTarget, dest, band, band.BoundsRect(), resampler, platform::dmOpaque, {});
}

}  // namespace engine
