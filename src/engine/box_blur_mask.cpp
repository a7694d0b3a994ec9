#include "engine/box_blur_mask.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// Truncating division of window sums by the window length d. Below kFloatLimit a float product
// is exact: (sum + 0.5) / d lies at least 0.5 / d away from the next integer, far more than the
// float error for sums up to 255 d.
class TWindowDivider {
 public:
  static constexpr uint32_t kFloatLimit = 4096;

  explicit TWindowDivider(uint32_t d) : FDivisor(d), FInverse(1.0f / static_cast<float>(d)) {}
  bool UsesFloat() const { return FDivisor < kFloatLimit; }
  float Inverse() const { return FInverse; }
  uint8_t operator()(int32_t sum) const {
    return static_cast<uint8_t>(UsesFloat() ? static_cast<int32_t>((sum + 0.5f) * FInverse)
                                            : sum / static_cast<int32_t>(FDivisor));
  }

 private:
  uint32_t FDivisor;
  float FInverse;
};

// One pass along a row of n pixels (4 bytes each) from src into dst.
void BlurRow(const uint8_t* src, uint8_t* dst, int n, int r, const TWindowDivider& divide) {
  int32_t sums[4] = {};
  for (int i = -r; i <= r; ++i) {
    const uint8_t* p = src + 4 * std::clamp(i, 0, n - 1);
    for (int c = 0; c < 4; ++c) sums[c] += p[c];
  }
#if defined(__SSE2__)
  // The four byte sums of a pixel in one vector: the row's chain of additions is the cost here.
  if (divide.UsesFloat()) {
    const __m128i zero = _mm_setzero_si128();
    const __m128 inverse = _mm_set1_ps(divide.Inverse());
    const __m128 half = _mm_set1_ps(0.5f);
    const auto widen = [&](const uint8_t* p) {
      int32_t v;
      std::memcpy(&v, p, 4);
      return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero), zero);
    };
    __m128i sum = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums));
    for (int x = 0; x < n; ++x) {
      const __m128i q =
          _mm_cvttps_epi32(_mm_mul_ps(_mm_add_ps(_mm_cvtepi32_ps(sum), half), inverse));
      const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(q, zero), zero);
      const int32_t v = _mm_cvtsi128_si32(bytes);
      std::memcpy(dst + 4 * x, &v, 4);
      sum = _mm_add_epi32(sum, _mm_sub_epi32(widen(src + 4 * std::min(x + r + 1, n - 1)),
                                             widen(src + 4 * std::max(x - r, 0))));
    }
    return;
  }
#endif
  for (int x = 0; x < n; ++x) {
    const uint8_t* in = src + 4 * std::min(x + r + 1, n - 1);
    const uint8_t* out = src + 4 * std::max(x - r, 0);
    for (int c = 0; c < 4; ++c) {
      dst[4 * x + c] = divide(sums[c]);
      sums[c] += in[c] - out[c];
    }
  }
}

void BlurRows(uint8_t* bytes, int w, int h, int r, int passes, const TWindowDivider& divide) {
  std::vector<uint8_t> line(4 * static_cast<size_t>(w));
  for (int y = 0; y < h; ++y) {
    uint8_t* row = bytes + 4 * static_cast<size_t>(w) * y;
    for (int pass = 0; pass < passes; ++pass) {
      std::copy(row, row + line.size(), line.begin());
      BlurRow(line.data(), row, w, r, divide);
    }
  }
}

// One pass down n byte lanes of h rows (row stride `stride`) from src into dst. The lanes are
// independent, so the inner loop runs over a row of them.
void BlurLanes(const uint8_t* src, size_t srcStride, uint8_t* dst, size_t dstStride, size_t n,
               int h, int r, const TWindowDivider& divide, std::vector<int32_t>& sums) {
  const auto row = [&](int y) { return src + srcStride * std::clamp(y, 0, h - 1); };
  sums.assign(n, 0);
  for (int i = -r; i <= r; ++i) {
    const uint8_t* s = row(i);
    for (size_t k = 0; k < n; ++k) sums[k] += s[k];
  }
  for (int y = 0; y < h; ++y) {
    uint8_t* d = dst + dstStride * y;
    const uint8_t* in = row(y + r + 1);
    const uint8_t* out = row(y - r);
    for (size_t k = 0; k < n; ++k) {
      d[k] = divide(sums[k]);
      sums[k] += in[k] - out[k];
    }
  }
}

// Columns in strips narrow enough for two copies of a strip to stay in cache while the passes
// run over it.
void BlurColumns(uint8_t* bytes, int w, int h, int r, int passes, const TWindowDivider& divide) {
  constexpr size_t kStripBytes = 256;
  const size_t stride = 4 * static_cast<size_t>(w);
  std::vector<uint8_t> a(kStripBytes * h), b(kStripBytes * h);
  std::vector<int32_t> sums;
  for (size_t left = 0; left < stride; left += kStripBytes) {
    const size_t n = std::min(kStripBytes, stride - left);
    uint8_t* strip = bytes + left;
    // The strip's copy feeds the first pass; the passes alternate between the two copies and the
    // last writes back into the bitmap.
    for (int y = 0; y < h; ++y) std::copy_n(strip + stride * y, n, a.data() + n * y);
    uint8_t* from = a.data();
    uint8_t* spare = b.data();
    for (int pass = 0; pass < passes; ++pass) {
      const bool last = pass == passes - 1;
      BlurLanes(from, n, last ? strip : spare, last ? stride : n, n, h, r, divide, sums);
      std::swap(from, spare);
    }
  }
}

}  // namespace

void BoxBlurMask(platform::TBitmap32& bitmap, int radius, int passes) {
  if (radius <= 0 || passes <= 0 || bitmap.Empty()) return;
  // Window sums of 255 x (2 radius + 1) stay within 32 bits.
  radius = std::min(radius, 1 << 22);
  const TWindowDivider divide(2 * static_cast<uint32_t>(radius) + 1);
  const int w = bitmap.Width(), h = bitmap.Height();
  auto* bytes = reinterpret_cast<uint8_t*>(bitmap.Bits());
  BlurRows(bytes, w, h, radius, passes, divide);
  BlurColumns(bytes, w, h, radius, passes, divide);
}

}  // namespace engine
