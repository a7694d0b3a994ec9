/*
 * Stretches bitmaps and samples single colours with interchangeable filters. The nearest resampler
 * picks source pixels itself; the others pass a kernel to KernelStretch, which differs between
 * them only in the kernel chosen. The draft resampler decides per call between a box kernel and
 * its linear base, whose single-colour sampling it inherits. Stretched rows reach the destination
 * through the caller's combine function.
 */
#include "platform/resamplers.h"

#include <cmath>
#include <vector>

#include "platform/kernel_stretch.h"

namespace platform {
namespace {

// Both axes must shrink or stay equal; a stretch that enlarges either one counts as not minifying.
bool Minifies(const TRect& dstRect, const TRect& srcRect) {
  return srcRect.Width() >= dstRect.Width() && srcRect.Height() >= dstRect.Height();
}

// Source index of a target index when a span of dstLen maps onto srcLen: the pixel under the
// target pixel's centre.
int NearestIndex(int i, int dstLen, int srcStart, int srcLen) {
  // With dstLen 4 and srcLen 10, i = 0 gives 10 / 8 = 1 and i = 3 gives 70 / 8 = 8. For i below
  // dstLen the result stays below srcLen; 64 bits keep the product from overflowing.
  const int64_t j = (2 * int64_t{i} + 1) * srcLen / (2 * int64_t{dstLen});
  return srcStart + static_cast<int>(j);
}

}  // namespace

std::unique_ptr<TCustomResampler> TNearestResampler::Clone() const {
  return std::make_unique<TNearestResampler>(*this);
}

TColor32 TNearestResampler::GetSampleFloat(const TBitmap32& src, float x, float y) const {
  // floor, as a bare cast rounds towards zero: x = -0.7 must give -1, outside the bitmap, not
  // column 0.
  return src.PixelS(static_cast<int>(std::floor(x + 0.5f)), static_cast<int>(std::floor(y + 0.5f)));
}

void TNearestResampler::Resample(TBitmap32& dst, const TRect& dstRect, const TRect& dstClip,
                                 const TBitmap32& src, const TRect& srcRect,
                                 const TRowCombiner& combine) const {
  if (dstClip.IsEmpty() || srcRect.IsEmpty()) return;
  std::vector<int> columns(static_cast<size_t>(dstClip.Width()));
  // Positions count from dstRect, not from the clip, so a partial redraw picks the same source
  // pixels as a full one. The columns are computed once and serve all rows.
  for (int x = dstClip.Left; x < dstClip.Right; ++x)
    columns[static_cast<size_t>(x - dstClip.Left)] =
        NearestIndex(x - dstRect.Left, dstRect.Width(), srcRect.Left, srcRect.Width());
  std::vector<TColor32> row(columns.size());
  for (int y = dstClip.Top; y < dstClip.Bottom; ++y) {
    const TColor32* s = src.ScanLine(
        NearestIndex(y - dstRect.Top, dstRect.Height(), srcRect.Top, srcRect.Height()));
    for (size_t i = 0; i < columns.size(); ++i) row[i] = s[columns[i]];
    combine(row.data(), dst.PixelPtr(dstClip.Left, y), dstClip.Width());
  }
}

std::unique_ptr<TCustomResampler> TLinearResampler::Clone() const {
  return std::make_unique<TLinearResampler>(*this);
}

TColor32 TLinearResampler::GetSampleFloat(const TBitmap32& src, float x, float y) const {
  return BilinearSample(src, x, y);
}

void TLinearResampler::Resample(TBitmap32& dst, const TRect& dstRect, const TRect& dstClip,
                                const TBitmap32& src, const TRect& srcRect,
                                const TRowCombiner& combine) const {
  KernelStretch(dst, dstRect, dstClip, src, srcRect, TLinearKernel(), true, combine);
}

std::unique_ptr<TCustomResampler> TDraftResampler::Clone() const {
  return std::make_unique<TDraftResampler>(*this);
}

void TDraftResampler::Resample(TBitmap32& dst, const TRect& dstRect, const TRect& dstClip,
                               const TBitmap32& src, const TRect& srcRect,
                               const TRowCombiner& combine) const {
  if (Minifies(dstRect, srcRect))
    KernelStretch(dst, dstRect, dstClip, src, srcRect, TBoxKernel(), true, combine);
  else
    TLinearResampler::Resample(dst, dstRect, dstClip, src, srcRect, combine);
}

TKernelResampler::TKernelResampler() : FKernel(std::make_unique<TLinearKernel>()) {}

TKernelResampler::TKernelResampler(std::unique_ptr<TCustomKernel> kernel, TKernelMode mode)
    : FKernelMode(mode) {
  SetKernel(std::move(kernel));
}

// The kernel is cloned, so changing one resampler's kernel leaves its copy alone.
TKernelResampler::TKernelResampler(const TKernelResampler& other)
    : TCustomResampler(other), FKernel(other.FKernel->Clone()), FKernelMode(other.FKernelMode) {}

std::unique_ptr<TCustomResampler> TKernelResampler::Clone() const {
  return std::make_unique<TKernelResampler>(*this);
}

void TKernelResampler::SetKernel(std::unique_ptr<TCustomKernel> kernel) {
  // FKernel is never null after this, which the copy constructor and the sampling methods rely on
  // when they dereference it.
  FKernel = kernel ? std::move(kernel) : std::make_unique<TLinearKernel>();
}

TColor32 TKernelResampler::GetSampleFloat(const TBitmap32& src, float x, float y) const {
  return KernelSample(src, x, y, *FKernel);
}

void TKernelResampler::Resample(TBitmap32& dst, const TRect& dstRect, const TRect& dstClip,
                                const TBitmap32& src, const TRect& srcRect,
                                const TRowCombiner& combine) const {
  KernelStretch(dst, dstRect, dstClip, src, srcRect, *FKernel, true, combine);
}

}  // namespace platform
