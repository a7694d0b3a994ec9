#include "engine/fonts/point_mapping.h"

#include <immintrin.h>

namespace engine {
namespace {

using platform::TFixedPoint;

void MapScalar(const TFixedPoint* source, TFixedPoint* target, size_t n, double scale, double x,
               double y, bool in_range) {
  if (in_range) {
    for (size_t i = 0; i < n; ++i)
      target[i] = {RoundInRange(source[i].X * scale + x), RoundInRange(source[i].Y * scale + y)};
  } else {
    for (size_t i = 0; i < n; ++i)
      target[i] = {RoundSaturated(source[i].X * scale + x),
                   RoundSaturated(source[i].Y * scale + y)};
  }
}

// Two points, x and y interleaved, in four doubles: multiplied and added apart (no fused step,
// which would round once instead of twice), clamped as RoundSaturated clamps (MAXPD and MINPD
// return their second operand for a NaN, as its comparisons do) and rounded by the default
// rounding mode, to nearest even.
[[gnu::target("avx2")]] __m128i MapPair(__m128i points, __m256d scale, __m256d offset,
                                        bool in_range) {
  __m256d v = _mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(points), scale), offset);
  if (!in_range) {
    v = _mm256_max_pd(v, _mm256_set1_pd(std::numeric_limits<int32_t>::min()));
    v = _mm256_min_pd(v, _mm256_set1_pd(std::numeric_limits<int32_t>::max()));
  }
  return _mm256_cvtpd_epi32(v);
}

[[gnu::target("avx2")]] void MapAvx2(const TFixedPoint* source, TFixedPoint* target, size_t n,
                                     double scale, double x, double y, bool in_range) {
  const __m256d scales = _mm256_set1_pd(scale);
  const __m256d offsets = _mm256_setr_pd(x, y, x, y);
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m256i four = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
    const __m128i low = MapPair(_mm256_castsi256_si128(four), scales, offsets, in_range);
    const __m128i high = MapPair(_mm256_extracti128_si256(four, 1), scales, offsets, in_range);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i), _mm256_set_m128i(high, low));
  }
  MapScalar(source + i, target + i, n - i, scale, x, y, in_range);
}

}  // namespace

void MapFixedPoints(std::span<const TFixedPoint> source, TFixedPoint* target, double scale,
                    double x, double y, bool in_range, platform::TVectorUnit unit) {
  if (unit == platform::TVectorUnit::Avx2)
    MapAvx2(source.data(), target, source.size(), scale, x, y, in_range);
  else
    MapScalar(source.data(), target, source.size(), scale, x, y, in_range);
}

void MapFixedPoints(std::span<const TFixedPoint> source, TFixedPoint* target, double scale,
                    double x, double y, bool in_range) {
  static const platform::TVectorUnit best = platform::CpuHas(platform::TVectorUnit::Avx2)
                                                ? platform::TVectorUnit::Avx2
                                                : platform::TVectorUnit::Baseline;
  MapFixedPoints(source, target, scale, x, y, in_range, best);
}

}  // namespace engine
