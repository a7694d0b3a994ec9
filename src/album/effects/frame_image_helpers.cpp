/*
 * Scales, crops, blends and masks bitmaps. Resizing and cropping build a new bitmap and swap its
 * pixels in, while pasting clips the place to the target first and then works row by row.
 * PaintDoubleLayers joins these steps: it turns a colour picture and its mask to suit the place,
 * stretches the visible part of each, blends the colour and then writes the mask's alpha.
 */
#include "album/effects/frame_image_helpers.h"

#include <cstring>
#include <exception>
#include <memory>

#include "album/effects/effect_rects.h"
#include "engine/pixels/bitmap_utils.h"
#include "engine/pixels/convolution.h"
#include "platform/blend.h"
#include "platform/delphi_math.h"
#include "platform/stretch_transfer.h"

namespace album {

namespace {

int Rounded(double value) { return static_cast<int>(platform::DelphiRound(value)); }

// A null resampler means nearest neighbour; a given one is cloned, as the bitmap takes ownership
// of its resampler.
std::unique_ptr<platform::TCustomResampler> CopyOf(const platform::TCustomResampler* resampler) {
  if (!resampler) return std::make_unique<platform::TNearestResampler>();
  return resampler->Clone();
}

// Calls change(target pixel, source pixel) after the target took the source's size.
template <class Change>
void ForEachPixelPair(const platform::TBitmap32& source, platform::TBitmap32& target,
                      Change change) {
  // The change also reads the target's old pixels, so a target of the right size is not resized
  // and keeps them.
  if (target.Width() != source.Width() || target.Height() != source.Height())
    target.SetSize(source.Width(), source.Height());
  const size_t count = static_cast<size_t>(source.Width()) * source.Height();
  platform::TColor32* t = target.Bits();
  const platform::TColor32* s = source.Bits();
  for (size_t i = 0; i < count; ++i) t[i] = change(t[i], s[i]);
}

constexpr platform::TColor32 kRgbMask = 0x00FFFFFF;

}  // namespace

platform::TBitmap32 StretchedTo(const platform::TBitmap32& picture, int width, int height) {
  platform::TBitmap32 result(width, height);
  if (!picture.Empty() && !result.Empty())
    platform::StretchTransfer(result, result.BoundsRect(), result.BoundsRect(), picture,
                              picture.BoundsRect(), platform::TLinearResampler(),
                              platform::dmOpaque);
  return result;
}

void ResizeBitmap32(platform::TBitmap32& bitmap, int width, int height) {
  platform::TBitmap32 resized = StretchedTo(bitmap, width, height);
  bitmap.SwapPixels(resized);
}

void CropCentered(platform::TBitmap32& bitmap, int dw, int dh) {
  // An odd excess cuts one pixel more on the right or bottom: dw = 5 on a width of 100 keeps
  // columns 2 to 96, which is 95 of them.
  platform::TBitmap32 kept = CopyRect(
      bitmap, {dw / 2, dh / 2, dw / 2 + bitmap.Width() - dw, dh / 2 + bitmap.Height() - dh});
  bitmap.SwapPixels(kept);
}

void FitCover(const platform::TBitmap32& source, int x, int y, platform::TBitmap32& dest,
              int targetHeight, int targetWidth, const platform::TCustomResampler* resampler) {
  if (targetHeight == 0 || targetWidth == 0 || source.Empty()) return;
  platform::TBitmap32 work(source);
  // This resampler is meant for the final Draw; ResizeBitmap32 scales linearly whatever is given.
  work.SetResampler(CopyOf(resampler));
  const int w = source.Width(), h = source.Height();
  // e is the width at the target's height and f the height at the target's width; the size that
  // covers the target wins. A 400 by 300 source for 200 by 200 gives e = 267 and f = 150, so it
  // becomes 267 by 200 with l = 33.
  const int e = Rounded(static_cast<double>(targetHeight) / h * w);
  const int f = Rounded(static_cast<double>(targetWidth) / w * h);
  int width = targetWidth, height = f;
  if (w < h) {
    width = e;
    height = targetHeight;
    if (e < targetWidth) width = targetWidth, height = f;
  } else if (f < targetHeight) {
    width = e;
    height = targetHeight;
  }
  ResizeBitmap32(work, width, height);
  const int l = (width - targetWidth) / 2, t = (height - targetHeight) / 2;
  if (l > 0 || t > 0) {
    // Twice the halved margin may leave one pixel too many, as 267 - 66 = 201; the Draw below fits
    // that into the target's 200.
    if (l > 0) CropCentered(work, 2 * l, 0);
    if (t > 0) CropCentered(work, 0, 2 * t);
    dest.SetSize(targetWidth, targetHeight);
    dest.Draw({x, y, x + targetWidth, y + targetHeight}, work.BoundsRect(), work);
    return;
  }
  // Here the scaled picture exceeds the target by at most one pixel, and dest takes its size
  // uncut.
  dest.SetSize(work.Width(), work.Height());
  dest.Draw(x + l, y + t, work);
}

void SharpenBitmap(platform::TBitmap32& bitmap) {
  try {
    engine::Convolve3x3(engine::kSharpenKernel, engine::kSharpenDivisor, bitmap);
  } catch (const std::exception&) {
  }
}

void CopyAlphaChannel(const platform::TBitmap32& source, platform::TBitmap32& target) {
  ForEachPixelPair(source, target, [](platform::TColor32 t, platform::TColor32 s) {
    return (s & ~kRgbMask) | (t & kRgbMask);
  });
}

void IntensityToAlpha(const platform::TBitmap32& source, platform::TBitmap32& target) {
  ForEachPixelPair(source, target, [](platform::TColor32 t, platform::TColor32 s) {
    // An intensity of 128 over the target pixel FF102030 gives 80102030.
    return platform::TColor32{platform::Intensity(s)} << 24 | (t & kRgbMask);
  });
}

void CopyAlphaAt(platform::TBitmap32& bitmap, int x, int y, const platform::TBitmap32& alpha) {
  const platform::TRect r = ClipToBitmap({x, y, x + alpha.Width(), y + alpha.Height()}, bitmap);
  for (int row = r.Top; row < r.Bottom; ++row) {
    platform::TColor32* t = bitmap.PixelPtr(r.Left, row);
    const platform::TColor32* s = alpha.PixelPtr(r.Left - x, row - y);
    for (int i = 0; i < r.Width(); ++i) t[i] = (s[i] & ~kRgbMask) | (t[i] & kRgbMask);
  }
}

void BlendAt(platform::TBitmap32& bitmap, int x, int y, const platform::TBitmap32& piece) {
  const platform::TRect r = ClipToBitmap({x, y, x + piece.Width(), y + piece.Height()}, bitmap);
  for (int row = r.Top; row < r.Bottom; ++row)
    platform::BlendLineEx(piece.PixelPtr(r.Left - x, row - y), bitmap.PixelPtr(r.Left, row),
                          r.Width(), 255);
}

// The comparisons are strict, so a square picture or place asks for no turn; 300 by 200 in a place
// of 100 by 150 does.
bool NeedsQuarterTurn(int pictureWidth, int pictureHeight, int width, int height) {
  return (pictureWidth > pictureHeight && height > width) ||
         (pictureHeight > pictureWidth && width > height);
}

void ResampleToLongSide(platform::TBitmap32& bitmap, int longSide) {
  const int w = bitmap.Width(), h = bitmap.Height();
  if (w == 0 || h == 0) return;
  if (w >= h)
    ResizeBitmap32(bitmap, longSide, Rounded(static_cast<double>(h) * longSide / w));
  else
    ResizeBitmap32(bitmap, Rounded(static_cast<double>(w) * longSide / h), longSide);
}

TVisiblePart StretchVisible(const platform::TBitmap32& picture, const platform::TRect& place,
                            const platform::TBitmap32& bitmap) {
  TVisiblePart part{ClipToBitmap(place, bitmap), {}};
  part.Pixels.SetSize(part.Rect.Width(), part.Rect.Height());
  if (part.Rect.IsEmpty() || picture.Empty()) return part;
  // A place from -50 to 150 in a bitmap 100 wide shows columns 0 to 99; shifted keeps the full 200
  // as the scale, while only the visible 100 are computed.
  const platform::TRect shifted{place.Left - part.Rect.Left, place.Top - part.Rect.Top,
                                place.Right - part.Rect.Left, place.Bottom - part.Rect.Top};
  platform::StretchTransfer(part.Pixels, shifted, part.Pixels.BoundsRect(), picture,
                            picture.BoundsRect(), picture.Resampler(), platform::dmOpaque);
  return part;
}

void PaintDoubleLayers(platform::TBitmap32& bitmap, const platform::TRect& place,
                       platform::TBitmap32 colour, platform::TBitmap32 alpha) {
  // The colour picture alone decides the turn, and both turn together so that the mask still
  // matches it.
  if (NeedsQuarterTurn(colour.Width(), colour.Height(), place.Width(), place.Height())) {
    engine::RotateBitmap32Right(colour);
    engine::RotateBitmap32Right(alpha);
  }
  colour.SetResampler(std::make_unique<platform::TLinearResampler>());
  alpha.SetResampler(std::make_unique<platform::TLinearResampler>());
  const TVisiblePart top = StretchVisible(colour, place, bitmap);
  const TVisiblePart mask = StretchVisible(alpha, place, bitmap);
  BlendAt(bitmap, top.Rect.Left, top.Rect.Top, top.Pixels);
  // The mask comes last, since it must replace whatever alpha the blend left in the area.
  CopyAlphaAt(bitmap, mask.Rect.Left, mask.Rect.Top, mask.Pixels);
}

void InvertAllChannels(platform::TBitmap32& bitmap) {
  const size_t count = static_cast<size_t>(bitmap.Width()) * bitmap.Height();
  platform::TColor32* pixel = bitmap.Bits();
  // The alpha byte flips as well: FF102030 becomes 00EFDFCF, and a second call restores it.
  for (size_t i = 0; i < count; ++i) pixel[i] = ~pixel[i];
}

}  // namespace album
