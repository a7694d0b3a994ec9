#pragma once

#include <functional>
#include <memory>

#include "platform/bitmap32.h"
#include "platform/kernels.h"

namespace platform {

// Puts one finished row of resampled source colours onto the destination row.
using TRowCombiner = std::function<void(const TColor32* src, TColor32* dst, int count)>;

// How a kernel resampler evaluates its kernel; kept for callers that set it, all modes give the
// exact kernel values here.
enum TKernelMode { kmDynamic, kmTableNearest, kmTableLinear };

class TCustomResampler {
 public:
  virtual ~TCustomResampler() = default;
  virtual std::unique_ptr<TCustomResampler> Clone() const = 0;

  // The colour at the source position (x, y), pixel centres at integer coordinates. Neighbours
  // outside the bitmap count as its OuterColor, so edges fade into it.
  virtual TColor32 GetSampleFloat(const TBitmap32& src, float x, float y) const = 0;

  // Stretches srcRect of src onto dstRect of dst; only pixels inside dstClip (a part of dstRect
  // within dst) are written, one row at a time through combine.
  virtual void Resample(TBitmap32& dst, const TRect& dstRect, const TRect& dstClip,
                        const TBitmap32& src, const TRect& srcRect,
                        const TRowCombiner& combine) const = 0;
};

class TNearestResampler : public TCustomResampler {
 public:
  std::unique_ptr<TCustomResampler> Clone() const override;
  TColor32 GetSampleFloat(const TBitmap32& src, float x, float y) const override;
  void Resample(TBitmap32& dst, const TRect& dstRect, const TRect& dstClip, const TBitmap32& src,
                const TRect& srcRect, const TRowCombiner& combine) const override;
};

// Bilinear sampling; stretching uses a triangle filter that widens when minifying.
class TLinearResampler : public TCustomResampler {
 public:
  std::unique_ptr<TCustomResampler> Clone() const override;
  TColor32 GetSampleFloat(const TBitmap32& src, float x, float y) const override;
  void Resample(TBitmap32& dst, const TRect& dstRect, const TRect& dstClip, const TBitmap32& src,
                const TRect& srcRect, const TRowCombiner& combine) const override;
};

// Fast preview quality: box averages when minifying, linear otherwise.
class TDraftResampler : public TLinearResampler {
 public:
  std::unique_ptr<TCustomResampler> Clone() const override;
  void Resample(TBitmap32& dst, const TRect& dstRect, const TRect& dstClip, const TBitmap32& src,
                const TRect& srcRect, const TRowCombiner& combine) const override;
};

// Resampling through a kernel (Lanczos, Mitchell, cosine, spline, ...); linear by default.
class TKernelResampler : public TCustomResampler {
 public:
  TKernelResampler();
  explicit TKernelResampler(std::unique_ptr<TCustomKernel> kernel, TKernelMode mode = kmDynamic);
  TKernelResampler(const TKernelResampler& other);
  std::unique_ptr<TCustomResampler> Clone() const override;

  const TCustomKernel& Kernel() const { return *FKernel; }
  // Takes ownership; nullptr restores the linear kernel.
  void SetKernel(std::unique_ptr<TCustomKernel> kernel);
  TKernelMode KernelMode() const { return FKernelMode; }
  void SetKernelMode(TKernelMode mode) { FKernelMode = mode; }

  TColor32 GetSampleFloat(const TBitmap32& src, float x, float y) const override;
  void Resample(TBitmap32& dst, const TRect& dstRect, const TRect& dstClip, const TBitmap32& src,
                const TRect& srcRect, const TRowCombiner& combine) const override;

 private:
  std::unique_ptr<TCustomKernel> FKernel;
  TKernelMode FKernelMode = kmDynamic;
};

}  // namespace platform
