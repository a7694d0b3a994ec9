#include "engine/pixels/resampled_buffer.h"

#include <cmath>
#include <limits>

#include "platform/stretch_transfer.h"

namespace engine {

namespace {

using platform::TRect;

TRect OuterBounds(const platform::TAffineTransformation& t) {
  const platform::TFloatRect b = t.GetTransformedBounds();
  return {static_cast<int>(std::floor(b.Left)), static_cast<int>(std::floor(b.Top)),
          static_cast<int>(std::ceil(b.Right)), static_cast<int>(std::ceil(b.Bottom))};
}

TRect Shifted(const TRect& r, int dx, int dy) {
  return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

bool Covers(const TRect& outer, const TRect& inner) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
         inner.Bottom <= outer.Bottom;
}

// Translations within the range where target coordinates are ints.
bool FitsInt(double v) {
  return std::abs(v) < static_cast<double>(std::numeric_limits<int>::max() / 4);
}

// A translation as whole pixels and a fraction on a grid of 2^-20 pixels: a pan by whole pixels
// then finds the same fraction, though the view's arithmetic leaves other rounding in it.
struct TSplit {
  int Whole;
  double Fraction;
};
TSplit Split(double v) {
  constexpr double kGrid = 1 << 20;
  const double snapped = std::round(v * kGrid) / kGrid;
  const double whole = std::floor(snapped);
  return {static_cast<int>(whole), snapped - whole};
}

}  // namespace

void TResampledBuffer::Clear() {
  FValid = false;
  FPixels.Delete();
}

void TResampledBuffer::Draw(platform::TBitmap32& target, const platform::TBitmap32& source,
                            const platform::TAffineTransformation& t) {
  if (source.DrawMode() != platform::dmBlend || !FitsInt(t.E) || !FitsInt(t.F)) {
    platform::Transform(target, source, t);
    return;
  }
  const TSplit x = Split(t.E);
  const TSplit y = Split(t.F);
  platform::TAffineTransformation fraction = t;
  fraction.E = x.Fraction;
  fraction.F = y.Fraction;
  const int dx = x.Whole;
  const int dy = y.Whole;
  const TRect outer = OuterBounds(fraction);
  const TRect needed = IntersectRect(outer, Shifted(target.ClipRect(), -dx, -dy));
  if (needed.IsEmpty()) return;

  const TKey key{fraction.A, fraction.B, fraction.C, fraction.D,
                 fraction.E, fraction.F, t.SrcRect()};
  if (!FValid || !(key == FKey) || !Covers(FArea, needed)) {
    // An eighth of the target more on every side: a pan stays inside for a while, and a shape
    // that covers the view keeps at most about one and a half times the view's pixels.
    const int marginX = target.Width() / 8;
    const int marginY = target.Height() / 8;
    const TRect wanted{needed.Left - marginX, needed.Top - marginY, needed.Right + marginX,
                       needed.Bottom + marginY};
    Resample(source, fraction, IntersectRect(outer, wanted));
    FKey = key;
  }
  FPixels.SetMasterAlpha(source.MasterAlpha());
  FPixels.SetCombineMode(source.CombineMode());
  platform::BlockTransfer(target, FArea.Left + dx, FArea.Top + dy, target.ClipRect(), FPixels,
                          FPixels.BoundsRect(), platform::dmBlend, {});
}

void TResampledBuffer::Resample(const platform::TBitmap32& source,
                                const platform::TAffineTransformation& fraction,
                                const TRect& area) {
  FValid = false;
  FPixels.SetSize(area.Width(), area.Height());
  FPixels.Clear(0);
  platform::TAffineTransformation local = fraction;
  local.Translate(-area.Left, -area.Top);
  platform::Transform(FPixels, source, local, platform::dmOpaque);
  FArea = area;
  FValid = true;
}

}  // namespace engine
