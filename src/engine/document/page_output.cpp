/*
 * Renders a page piece by piece and sends each piece to a canvas. Run fits the page, settles the
 * scale and reserves memory, then PaintPageBands halves the destination and pixel rectangles
 * together until a piece is small enough. Each piece is painted upright, turned, and sent to the
 * place Placement computes for it. The later steps depend on FOutput and FInfo.Scale, which Run
 * sets first, and the bands share the memory in FBandPixels.
 */
#include "engine/document/page_output.h"

#include <algorithm>
#include <utility>

#include "engine/pixels/bitmap_utils.h"
#include "engine/pixels/round_int.h"
#include "engine/shapes/dtp_shape.h"

namespace engine {

using platform::TRect;

// Page and canvas are held by reference and must outlive this object; info and options are copied.
TPageOutput::TPageOutput(TdtpShape& page, IPageCanvas& canvas, const TdtpPaintInfo& info,
                         const TOptions& options)
    : FPage(page), FCanvas(canvas), FInfo(info), FOptions(options) {}

void TPageOutput::Run(TRect rect) {
  if (FPage.DocWidth() <= 0 || FPage.DocHeight() <= 0) return;
  // Quarter turns are fitted in upright page coordinates, so a 200 by 100 rectangle is treated as
  // 100 by 200. Placement relies on FOutput being this swapped rectangle when it maps bands back.
  if (FOptions.Orientation == 1 || FOptions.Orientation == 3)
    rect = {rect.Left, rect.Top, rect.Left + rect.Height(), rect.Top + rect.Width()};
  FOutput = rect;
  const double width = FPage.DocWidth();
  const double height = FPage.DocHeight();
  const double fit = std::min(rect.Height() / height, rect.Width() / width);
  if (FInfo.Scale == 0) FInfo.Scale = static_cast<float>(fit);
  const int w = RoundInt(width * fit);
  const int h = RoundInt(height * fit);
  const int left = rect.Left + (rect.Width() - w) / 2;
  const int top = rect.Top + (rect.Height() - h) / 2;
  const double renderWidth = FInfo.Scale * width;
  const double renderHeight = FInfo.Scale * height;
  // Tested in double before the sizes are rounded to int; the negated form also rejects NaN.
  if (!(renderWidth * renderHeight <= kMaxRenderPixels))
    throw EPageOutputError("The page is too large to render at this resolution");
  const TRect p{0, 0, RoundInt(renderWidth), RoundInt(renderHeight)};
  if (w <= 0 || h <= 0 || p.Width() <= 0 || p.Height() <= 0) return;
  ReserveBand(p);
  PaintPageBands({left, top, left + w, top + h}, p, 1, 0);
}

// Each split gives its second half the odd pixel, so the last band is the largest: with room for
// it from the start every band takes the same memory.
void TPageOutput::ReserveBand(TRect p) {
  // Follows the same split rule as PaintPageBands, and the two must stay in step. For 2480 by 3508
  // the second halves are 2480 by 1754, 1240 by 1754 and 1240 by 877, which fits.
  while (static_cast<int64_t>(p.Width()) * p.Height() > kMaxBandPixels) {
    if (p.Height() < p.Width())
      p.Left += p.Width() / 2;
    else
      p.Top += p.Height() / 2;
  }
  FBandPixels.SetSizeForOverwrite(p.Width(), p.Height());
}

void TPageOutput::PaintPageBands(TRect d, TRect p, double upper, double lower) {
  if (static_cast<int64_t>(p.Width()) * p.Height() <= kMaxBandPixels) {
    PaintBand(d, p);
    if (OnBand) OnBand(upper);
    return;
  }
  TRect d2 = d;
  TRect p2 = p;
  if (p.Height() < p.Width()) {
    // Both halves share the cut edge, so the pieces neither overlap nor leave a gap, even when p
    // and d round differently.
    p.Right = p2.Left = p.Left + p.Width() / 2;
    d.Right = d2.Left = d.Left + d.Width() / 2;
  } else {
    p.Bottom = p2.Top = p.Top + p.Height() / 2;
    d.Bottom = d2.Top = d.Top + d.Height() / 2;
  }
  const double middle = (upper + lower) / 2;
  // The first half takes the lower share, so OnBand reports rising values: 0.25, 0.5, 0.75 and 1
  // for four bands.
  PaintPageBands(d, p, middle, lower);
  PaintPageBands(d2, p2, upper, middle);
}

void TPageOutput::PaintBand(const TRect& d, const TRect& p) {
  // A destination much coarser than the rendering can be halved down to nothing; such a band has
  // no pixels to fill.
  if (d.Width() <= 0 || d.Height() <= 0) return;
  platform::TBitmap32 band;  // a new drawing state on the kept memory
  band.SwapPixels(FBandPixels);
  RenderBand(band, d, p);
  FBandPixels.SwapPixels(band);
}

void TPageOutput::RenderBand(platform::TBitmap32& band, const TRect& d, const TRect& p) {
  band.SetSizeForOverwrite(p.Width(), p.Height());
  // The reused memory still holds the previous band, so it has to be cleared.
  band.Clear(0);
  const float s = FInfo.Scale;
  // Dividing by the scale turns the band's pixels back into page units.
  FPage.PaintTo(band, {p.Left / s, p.Top / s, p.Right / s, p.Bottom / s}, true, FInfo);
  if (FOptions.SkipColor != 0 && IsBitmap32Uniform(&band, FOptions.SkipColor)) return;
  TurnBand(band);
  FCanvas.StretchBand(band, Placement(d));
}

void TPageOutput::TurnBand(platform::TBitmap32& band) const {
  switch (FOptions.Orientation) {
    case 1:
      RotateBitmap32Left(band);
      break;
    case 2:
      RotateBitmap32By180(band);
      break;
    case 3:
      RotateBitmap32Right(band);
      break;
    default:
      break;
  }
  // Mirror and flip follow the rotation, so they act along the canvas's axes, not the page's.
  if (FOptions.Mirror) FlipBitmap32Horizontal(band);
  if (FOptions.Flip) FlipBitmap32Vertical(band);
}

TRect TPageOutput::Placement(TRect d) const {
  const TRect& o = FOutput;
  const int w = d.Width();
  const int h = d.Height();
  const bool upright = FOptions.Orientation == 0 || FOptions.Orientation == 2;
  // After a quarter turn the canvas's horizontal axis is the page's vertical one, so Mirror and
  // Flip trade places here.
  const bool moveAcross = upright ? FOptions.Mirror : FOptions.Flip;
  const bool moveDown = upright ? FOptions.Flip : FOptions.Mirror;
  if (moveAcross) {
    // Reflects the band within FOutput: in 0 to 100, a band at 0 to 30 moves to 70 to 100.
    d.Left = o.Left + o.Right - d.Right;
    d.Right = d.Left + w;
  }
  if (moveDown) {
    d.Top = o.Top + o.Bottom - d.Bottom;
    d.Bottom = d.Top + h;
  }
  switch (FOptions.Orientation) {
    // With FOutput 100 by 200 at the origin, the band (0, 0, 100, 50) at the page's top lands at
    // (0, 0, 50, 100), the left edge. Case 3 sends it to (150, 0, 200, 100), the right edge.
    case 1: {
      const int x = o.Left + d.Top - o.Top;
      const int y = o.Top + o.Right - d.Left - w;
      return {x, y, x + h, y + w};
    }
    case 2: {
      const int x = o.Left + o.Right - d.Left - w;
      const int y = o.Top + o.Bottom - d.Top - h;
      return {x, y, x + w, y + h};
    }
    case 3: {
      const int x = o.Left + o.Bottom - d.Top - h;
      const int y = o.Top + d.Left - o.Left;
      return {x, y, x + h, y + w};
    }
    default:
      return d;
  }
}

}  // namespace engine
