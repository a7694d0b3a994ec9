/*
 * Evaluates the weight curves of the resampling kernels. Each is symmetric, so most fold x to its
 * absolute value first and return 0 outside their reach.
 */
#include "platform/kernels.h"

#include <cmath>
#include <numbers>

namespace platform {
namespace {

float Sinc(float x) {
  // The limit at zero, where the quotient would be 0 / 0.
  if (x == 0) return 1;
  const float px = std::numbers::pi_v<float> * x;
  return std::sin(px) / px;
}

}  // namespace

// Both ends count, so a point exactly midway between two pixels gets both.
float TBoxKernel::Filter(float x) const { return std::fabs(x) <= 0.5f ? 1.0f : 0.0f; }

float TLinearKernel::Filter(float x) const {
  x = std::fabs(x);
  return x < 1 ? 1 - x : 0;
}

float TCosineKernel::Filter(float x) const {
  x = std::fabs(x);
  return x < 1 ? (std::cos(std::numbers::pi_v<float> * x) + 1) * 0.5f : 0;
}

float TSplineKernel::Filter(float x) const {
  x = std::fabs(x);
  // The two cubic pieces meet at x = 1, where each gives 1/6.
  if (x < 1) return 2.0f / 3.0f - x * x + 0.5f * x * x * x;
  if (x < 2) {
    const float t = 2 - x;
    return t * t * t / 6.0f;
  }
  return 0;
}

float TMitchellKernel::Filter(float x) const {
  constexpr float B = 1.0f / 3.0f;
  constexpr float C = 1.0f / 3.0f;
  x = std::fabs(x);
  const float x2 = x * x;
  const float x3 = x2 * x;
  if (x < 1) return ((12 - 9 * B - 6 * C) * x3 + (-18 + 12 * B + 6 * C) * x2 + (6 - 2 * B)) / 6.0f;
  if (x < 2)
    return ((-B - 6 * C) * x3 + (6 * B + 30 * C) * x2 + (-12 * B - 48 * C) * x + (8 * B + 24 * C)) /
           6.0f;
  return 0;
}

float TLanczosKernel::Filter(float x) const {
  x = std::fabs(x);
  // The second, wider sinc is the window that fades the first to zero at 3.
  return x < 3 ? Sinc(x) * Sinc(x / 3) : 0;
}

}  // namespace platform
