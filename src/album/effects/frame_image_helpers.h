#pragma once

#include "platform/bitmap32.h"
#include "platform/resamplers.h"

namespace album {

// The picture routines of the masks, frames and margins.

// Resampled in place to width x height with the linear resampler.
void ResizeBitmap32(platform::TBitmap32& bitmap, int width, int height);
// Becomes (width - dw) x (height - dh), keeping the part that starts at (dw div 2, dh div 2).
void CropCentered(platform::TBitmap32& bitmap, int dw, int dh);
// Scaled to cover targetWidth x targetHeight with its aspect ratio kept, the excess cut away
// centred, and drawn into dest at (x, y); dest takes the size drawn. Nothing for a target side 0.
void FitCover(const platform::TBitmap32& source, int x, int y, platform::TBitmap32& dest,
              int targetHeight, int targetWidth, const platform::TCustomResampler* resampler);
// Sharpens the colour channels with a 3 x 3 kernel (centre 16, neighbours -1, divisor 8); the
// border pixels and alpha stay, and a failure leaves the bitmap as it is.
void SharpenBitmap(platform::TBitmap32& bitmap);
// The target takes the source's size when it differs, then each pixel the source pixel's alpha.
void CopyAlphaChannel(const platform::TBitmap32& source, platform::TBitmap32& target);
// Each target pixel's alpha becomes the intensity of the source pixel (sizes as above).
void IntensityToAlpha(const platform::TBitmap32& source, platform::TBitmap32& target);
// Each pixel of bitmap from (x, y) takes the alpha of alpha's pixel at the same offset; what
// falls outside the bitmap is dropped.
void CopyAlphaAt(platform::TBitmap32& bitmap, int x, int y, const platform::TBitmap32& alpha);
// Blends piece over bitmap at (x, y).
void BlendAt(platform::TBitmap32& bitmap, int x, int y, const platform::TBitmap32& piece);
// The picture resampled (linear) into a new bitmap of that size.
platform::TBitmap32 StretchedTo(const platform::TBitmap32& picture, int width, int height);
// A landscape picture for a portrait place or the other way round; a square never turns.
bool NeedsQuarterTurn(int pictureWidth, int pictureHeight, int width, int height);
// Resampled (linear) so that the longer side is exactly longSide, the aspect ratio kept.
void ResampleToLongSide(platform::TBitmap32& bitmap, int longSide);
// The part of place (a rectangle of bitmap's coordinates) that lies inside bitmap, and the
// picture stretched with its own resampler over the whole place as that part shows it.
struct TVisiblePart {
  platform::TRect Rect;
  platform::TBitmap32 Pixels;
};
TVisiblePart StretchVisible(const platform::TBitmap32& picture, const platform::TRect& place,
                            const platform::TBitmap32& bitmap);
// The colour layer blended over place and the alpha layer's alpha taken inside it, both turned a
// quarter clockwise first when their orientation and the place's differ.
void PaintDoubleLayers(platform::TBitmap32& bitmap, const platform::TRect& place,
                       platform::TBitmap32 colour, platform::TBitmap32 alpha);
// Every byte b of every pixel becomes 255 - b.
void InvertAllChannels(platform::TBitmap32& bitmap);

}  // namespace album
