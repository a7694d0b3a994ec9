// A text line's outline of 10,000 points mapped onto its four free corners against an affine
// transform of the same points (a multiply and an add per coordinate), and waved against the
// sines its formula needs (one per coordinate) written into the points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "album/shapes/text_shape.h"
#include "engine/text/dtp_wavy_text.h"
#include "engine/text/wave_transform.h"
#include "platform/polygon32.h"
#include "ratio.h"

namespace {

constexpr int kPoints = 10000;
// Sizes are 16.16 fixed point, so 120 << 16 is 120 units, or 7864320.
constexpr platform::TFixed kWidth = 120 << 16, kHeight = 15 << 16;

// Points spread over the outline's extent, a hundred to a contour.
platform::TPolygon32 Outline() {
  std::vector<platform::TFixedPoint> points(kPoints);
  // 997 and 101 share no factor, so an (x, y) pair would only repeat after 100697 points and all
  // 10,000 differ. Point 1000 has remainders 3 and 91, giving x = 23664 and y = 885709. The
  // product with kWidth reaches about 7.8e9, hence the 64-bit arithmetic before the division.
  for (int i = 0; i < kPoints; ++i)
    points[i] = {static_cast<platform::TFixed>(int64_t{kWidth} * (i % 997) / 997),
                 static_cast<platform::TFixed>(int64_t{kHeight} * (i % 101) / 101)};
  platform::TPolygon32 outline;
  // kPoints has to stay a multiple of 100, or the last subspan would run past the end of the
  // points.
  for (int i = 0; i < kPoints; i += 100)
    outline.AddContour(std::span<const platform::TFixedPoint>(points).subspan(i, 100));
  return outline;
}

void BM_CornerMapping10k(benchmark::State& state) {
  const platform::TPolygon32 source = Outline();
  // An affine map would put the fourth corner at (130 - 6, 8 + 20) = (124, 28); with (118, 31) the
  // quadrilateral is no parallelogram, so the mapping cannot reduce to one.
  const album::TTextShape::TCorners corners = {{{0, 0}, {130, 8}, {-6, 20}, {118, 31}}};
  platform::TPolygon32 outline;
  for (auto _ : state) {
    // The mapping works in place, so each pass starts from a fresh copy; otherwise it would
    // distort the previous result further. The reference loop pays for the same copy.
    outline = source;
    album::TTextShape::ApplyCornerMapping(outline, corners, kWidth, kHeight);
    benchmark::DoNotOptimize(outline.Points().data());
  }
}
BENCHMARK(BM_CornerMapping10k)->Unit(benchmark::kMicrosecond);

void BM_Wave10k(benchmark::State& state) {
  const platform::TPolygon32 source = Outline();
  engine::TWaveTransform waveX(nullptr), waveY(nullptr);
  // Wavelength 10 and amplitude 1 match the constants in BM_Sine10k; change them together.
  waveX.SetWaveLength(10);
  waveX.SetAmplitude(1);
  waveY.SetWaveLength(10);
  waveY.SetAmplitude(1);
  platform::TPolygon32 outline;
  for (auto _ : state) {
    outline = source;
    engine::TdtpWavyText::WaveOutline(outline, waveX, waveY);
    benchmark::DoNotOptimize(outline.Points().data());
  }
}
BENCHMARK(BM_Wave10k)->Unit(benchmark::kMicrosecond);

void BM_Affine10k(benchmark::State& state) {
  const platform::TPolygon32 source = Outline();
  // e and f are offsets in whole units, scaled by 65536 below, while a to d are plain factors. The
  // point (65536, 0) becomes (265421, 268698).
  const double a = 1.05, b = 0.1, c = -0.2, d = 0.95, e = 3, f = 4;
  platform::TPolygon32 outline;
  for (auto _ : state) {
    outline = source;
    for (platform::TFixedPoint& p : outline.Points()) {
      const double x = p.X, y = p.Y;
      p = {static_cast<platform::TFixed>(std::nearbyint(a * x + c * y + e * 65536)),
           static_cast<platform::TFixed>(std::nearbyint(b * x + d * y + f * 65536))};
    }
    benchmark::DoNotOptimize(outline.Points().data());
  }
}
BENCHMARK(BM_Affine10k)->Unit(benchmark::kMicrosecond);

void BM_Sine10k(benchmark::State& state) {
  const platform::TPolygon32 source = Outline();
  // Radians per unit for a wavelength of 10: at y = 2.5 the sine is 1 and x moves by 65536, one
  // whole unit.
  const double k = 2 * 3.141592653589793 / 10;
  platform::TPolygon32 outline;
  for (auto _ : state) {
    outline = source;
    for (platform::TFixedPoint& p : outline.Points()) {
      const double x = p.X / 65536.0, y = p.Y / 65536.0;
      p = {static_cast<platform::TFixed>(p.X - std::nearbyint(std::sin(k * y) * 65536)),
           static_cast<platform::TFixed>(p.Y - std::nearbyint(std::sin(k * x) * 65536))};
    }
    benchmark::DoNotOptimize(outline.Points().data());
  }
}
BENCHMARK(BM_Sine10k)->Unit(benchmark::kMicrosecond);

}  // namespace

// The last number is the highest allowed quotient of the two times, and the strings must match the
// registered benchmark names.
PB_RATIO(corner_mapping_vs_affine, "BM_CornerMapping10k", "BM_Affine10k", 3.0);
PB_RATIO(wave_vs_sines, "BM_Wave10k", "BM_Sine10k", 2.5);
