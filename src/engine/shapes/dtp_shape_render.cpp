// TdtpShape: rendering into 32-bit bitmaps, directly or through the shape's render buffer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>

#include "engine/pixels/bitmap_utils.h"
#include "engine/pixels/canvas32.h"
#include "engine/pixels/round_int.h"
#include "engine/shapes/dtp_shape.h"
#include "engine/shapes/shape_document.h"
#include "platform/affine_transformation.h"
#include "platform/resamplers.h"

namespace engine {

using platform::TBitmap32;
using platform::TFloatRect;
using platform::TRect;

namespace {

bool Overlaps(const TFloatRect& a, const TFloatRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Local millimetres of the view onto the bitmap's pixels.
TdtpAffineTransform MakeViewMatrix(const TBitmap32& bitmap, const TFloatRect& view) {
  TdtpAffineTransform m;
  m.Translate(-view.Left, -view.Top);
  m.Scale(bitmap.Width() / static_cast<double>(view.Width()),
          bitmap.Height() / static_cast<double>(view.Height()));
  return m;
}

int CeilPixels(double millimetres, float s) {
  // Past any bitmap's size (two of them still add up within int); damaged values land here too
  // and the bitmap then refuses the size.
  constexpr double kLimit = 1 << 29;
  const double pixels = std::ceil(millimetres * s);
  return pixels > -kLimit && pixels < kLimit ? static_cast<int>(pixels) : static_cast<int>(kLimit);
}

std::unique_ptr<platform::TCustomResampler> CopyOf(const platform::TCustomResampler* resampler) {
  return resampler ? resampler->Clone() : nullptr;
}

// Draws through a canvas the way the platform's routines do: they leave alpha 0, so the alpha is
// inverted around them and the pixels they wrote end opaque while the others get theirs back.
template <typename Paint>
void PaintWithInvertedAlpha(TBitmap32& bitmap, Paint paint) {
  InvertAlpha(&bitmap);
  try {
    TCanvas32 canvas(bitmap);
    canvas.ClearsAlpha = true;
    paint(canvas);
  } catch (...) {
    InvertAlpha(&bitmap);
    throw;
  }
  InvertAlpha(&bitmap);
}

}  // namespace

bool TdtpShape::HasFlips(const TdtpPaintInfo& /*info*/) const { return FMirrored || FFlipped; }

bool TdtpShape::NeedsBuffer(const TdtpPaintInfo& info) const {
  return FForceBuffer || FDocAngle != 0 || FMasterAlpha != 255 || HasFlips(info);
}

void TdtpShape::ApplyFlips(TBitmap32& bitmap, const TdtpPaintInfo& /*info*/) {
  if (FMirrored) FlipBitmap32Horizontal(bitmap);
  if (FFlipped) FlipBitmap32Vertical(bitmap);
}

void TdtpShape::PaintTo(TBitmap32& target, const TFloatRect& view, bool local,
                        const TdtpPaintInfo& info) {
  if (!Overlaps(local ? GetLocalOuterBounds() : GetBounds(true), view)) return;
  if (NeedsBuffer(info)) {
    PaintBuffered(target, view, local, info);
    return;
  }
  FreeBuffer();
  TFloatRect localView = view;
  if (!local) {
    // Not rotated on this path, so two corners give the whole rectangle.
    const platform::TFloatPoint topLeft = ParentToLocal({view.Left, view.Top});
    const platform::TFloatPoint bottomRight = ParentToLocal({view.Right, view.Bottom});
    localView = {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
  }
  PaintContent(target, localView, info);
  if (info.Mode == dtScreen) PaintScreenExtras(target, view);
}

void TdtpShape::PaintContent(TBitmap32& bitmap, const TFloatRect& view, const TdtpPaintInfo& info) {
  bitmap.SetCombineMode(platform::cmMerge);
  bitmap.SetDrawMode(platform::dmBlend);
  bitmap.SetResampler(CopyOf(info.Resampler));
  if (bitmap.Empty() || view.Width() == 0 || view.Height() == 0) return;
  try {
    SetTransform(MakeViewMatrix(bitmap, view));
  } catch (const std::exception& error) {
    throw EShapePaintError(std::string("SetTransform:") + error.what());
  }
  try {
    PaintDIB(bitmap, info);
  } catch (const std::exception& error) {
    throw EShapePaintError(std::string("dtpshape:paintdib:") + error.what());
  }
  if (HasGdiPaint())
    PaintWithInvertedAlpha(bitmap, [&](TCanvas32& canvas) { PaintGDI(canvas, info); });
  PaintChildren(bitmap, view, info);
  PaintForeground(bitmap, info);
}

void TdtpShape::PaintChildren(TBitmap32& bitmap, const TFloatRect& view,
                              const TdtpPaintInfo& info) {
  for (const auto& child : FShapes) {
    if (!child->Visible()) continue;
    try {
      child->PaintTo(bitmap, view, false, info);
    } catch (...) {
      // Output stops at the error: a page is never printed with a shape missing.
      if (info.Mode != dtScreen || !FDocument || !FDocument->ReportPaintError(*child)) throw;
    }
  }
}

TRect TdtpShape::BufferExtents(float s) const {
  const TFloatRect& c = FEffectiveCurbs;
  return {CeilPixels(c.Left, s), CeilPixels(c.Top, s),
          CeilPixels(static_cast<double>(FDocWidth) + c.Right, s),
          CeilPixels(static_cast<double>(FDocHeight) + c.Bottom, s)};
}

void TdtpShape::RedrawBuffer(const TFloatRect& view, const TdtpPaintInfo& info) {
  if (FDocument) FDocument->ShowBusyCursor();
  const float s = info.Scale;
  // Effects and extras read the scale while the buffer is drawn.
  FBufferScale = s;
  FRotatedBuffer.Invalidate();
  const TRect e = BufferExtents(s);
  if (!FBuffer) FBuffer = std::make_unique<TBitmap32>();
  try {
    // The same size keeps the memory.
    FBuffer->SetSize(std::max(0, e.Left + e.Right), std::max(0, e.Top + e.Bottom));
    FBuffer->Clear(platform::SetAlpha(info.BackgroundColor, 0));
    FBuffer->SetOuterColor(info.BackgroundColor);
    FBuffer->SetCombineMode(platform::cmMerge);
    FBuffer->SetDrawMode(platform::dmBlend);
    PaintContent(*FBuffer, {-e.Left / s, -e.Top / s, e.Right / s, e.Bottom / s}, info);
    ApplyFlips(*FBuffer, info);
    if (info.Mode == dtScreen) PaintScreenExtras(*FBuffer, view);
  } catch (...) {
    // A buffer not drawn whole is not reused.
    FBufferScale = 0;
    throw;
  }
}

void TdtpShape::PaintBuffered(TBitmap32& target, const TFloatRect& view, bool local,
                              const TdtpPaintInfo& info) {
  // No scale, no pixels.
  if (!(info.Scale > 0)) return;
  const bool reusable = BufferValid() && info.Scale <= FBufferScale &&
                        !(info.Scale < FBufferScale && info.ExactScale);
  if (!reusable) RedrawBuffer(view, info);
  TBitmap32& buffer = *FBuffer;
  buffer.SetMasterAlpha(static_cast<uint32_t>(std::clamp(FMasterAlpha, 0, 255)));
  buffer.SetCombineMode(platform::cmBlend);
  // The scale the buffer holds, even when drawing it invalidated it again (a picture loaded
  // while it painted).
  const float s = reusable ? FBufferScale : info.Scale;
  const TRect e = BufferExtents(s);
  if (FDocAngle != 0) {
    buffer.SetResampler(std::make_unique<platform::TLinearResampler>());
    platform::TAffineTransformation t;
    t.Translate(-e.Left, -e.Top);
    t.Scale(1.0 / s, 1.0 / s);
    if (!local) {
      t.Rotate(0, 0, FDocAngle);
      t.Translate(FDocLeft, FDocTop);
    }
    t.Translate(-view.Left, -view.Top);
    t.Scale(target.Width() / static_cast<double>(view.Width()),
            target.Height() / static_cast<double>(view.Height()));
    const TRect& clip = buffer.ClipRect();
    t.SetSrcRect({float(clip.Left), float(clip.Top), float(clip.Right), float(clip.Bottom)});
    FRotatedBuffer.Draw(target, buffer, t);
  } else if (info.Scale == s) {
    double x = -e.Left;
    double y = -e.Top;
    if (!local) {
      x += static_cast<double>(FDocLeft) * s;
      y += static_cast<double>(FDocTop) * s;
    }
    x -= static_cast<double>(view.Left) * s;
    y -= static_cast<double>(view.Top) * s;
    target.Draw(RoundInt(x), RoundInt(y), buffer);
  } else {
    DrawReusedBuffer(target, view, local, s, info.Scale);
  }
  if (info.FreeBufferAfter) FreeBuffer();
}

// A buffer drawn at a larger scale is shrunk to the scale asked for: its place and size follow
// the millimetres it covers, not its pixels.
void TdtpShape::DrawReusedBuffer(TBitmap32& target, const TFloatRect& view, bool local,
                                 float bufferScale, float scale) {
  TBitmap32& buffer = *FBuffer;
  const double s = bufferScale;
  const TRect e = BufferExtents(bufferScale);
  double left = -e.Left / s - view.Left;
  double top = -e.Top / s - view.Top;
  if (!local) {
    left += FDocLeft;
    top += FDocTop;
  }
  const double width = buffer.Width() / s;
  const double height = buffer.Height() / s;
  const TRect place{RoundInt(left * scale), RoundInt(top * scale), RoundInt((left + width) * scale),
                    RoundInt((top + height) * scale)};
  buffer.SetResampler(std::make_unique<platform::TLinearResampler>());
  target.Draw(place, buffer.BoundsRect(), buffer);
}

std::unique_ptr<TBitmap32> TdtpShape::CreateBitmap32(int width, int height, int border,
                                                     TDeviceType mode) {
  // A shape without area has no scale to draw at.
  if (width <= 0 || height <= 0 || border < 0 || !(FDocWidth > 0) || !(FDocHeight > 0))
    return nullptr;
  auto bitmap = std::make_unique<TBitmap32>(width + 2 * border, height + 2 * border);
  bitmap->Clear(0);
  const float s = std::min(height / FDocHeight, width / FDocWidth);
  const float g = border / s;
  const platform::TLinearResampler resampler;
  TdtpPaintInfo info;
  info.Mode = mode;
  info.BackgroundColor = 0;
  info.Scale = s;
  info.Resampler = &resampler;
  PaintTo(*bitmap, {-g, -g, FDocWidth + g, FDocHeight + g}, true, info);
  return bitmap;
}

}  // namespace engine
