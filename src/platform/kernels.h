#pragma once

#include <memory>

namespace platform {

// A resampling kernel: a weight function of the distance in source pixels, zero at and beyond
// GetWidth(). Resamplers widen it by the scale factor when minifying.
class TCustomKernel {
 public:
  virtual ~TCustomKernel() = default;
  virtual std::unique_ptr<TCustomKernel> Clone() const = 0;
  virtual float Filter(float x) const = 0;
  virtual float GetWidth() const = 0;
};

template <typename Derived>
class TKernelBase : public TCustomKernel {
 public:
  std::unique_ptr<TCustomKernel> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

// Averages the pixels a target pixel covers.
class TBoxKernel : public TKernelBase<TBoxKernel> {
 public:
  float Filter(float x) const override;
  float GetWidth() const override { return 0.5f; }
};

class TLinearKernel : public TKernelBase<TLinearKernel> {
 public:
  float Filter(float x) const override;
  float GetWidth() const override { return 1; }
};

class TCosineKernel : public TKernelBase<TCosineKernel> {
 public:
  float Filter(float x) const override;
  float GetWidth() const override { return 1; }
};

// Cubic B-spline: smooth, no ringing, somewhat soft.
class TSplineKernel : public TKernelBase<TSplineKernel> {
 public:
  float Filter(float x) const override;
  float GetWidth() const override { return 2; }
};

// Mitchell-Netravali cubic with B = C = 1/3.
class TMitchellKernel : public TKernelBase<TMitchellKernel> {
 public:
  float Filter(float x) const override;
  float GetWidth() const override { return 2; }
};

// Windowed sinc with three lobes.
class TLanczosKernel : public TKernelBase<TLanczosKernel> {
 public:
  float Filter(float x) const override;
  float GetWidth() const override { return 3; }
};

}  // namespace platform
