#pragma once

#include "platform/bitmap32.h"
#include "platform/resamplers.h"

namespace platform {

// How rows of src's pixels go onto the destination for a draw mode: dmOpaque copies, dmBlend
// combines with src's combine mode and master alpha, dmTransparent skips pixels equal to src's
// OuterColor, dmCustom calls custom (or src's OnPixelCombine when custom is empty).
TRowCombiner MakeRowCombiner(const TBitmap32& src, TDrawMode mode,
                             const TPixelCombineEvent& custom);

// Puts srcRect of src onto dst with its top-left corner at (dstX, dstY), unscaled, writing only
// inside dstClip.
void BlockTransfer(TBitmap32& dst, int dstX, int dstY, const TRect& dstClip, const TBitmap32& src,
                   TRect srcRect, TDrawMode mode, const TPixelCombineEvent& custom = {});

// Stretches srcRect of src onto dstRect of dst through resampler, writing only inside dstClip.
// A source rectangle reaching outside src is cut to it, and dstRect with it in proportion.
void StretchTransfer(TBitmap32& dst, TRect dstRect, const TRect& dstClip, const TBitmap32& src,
                     TRect srcRect, const TCustomResampler& resampler, TDrawMode mode,
                     const TPixelCombineEvent& custom = {});

}  // namespace platform
