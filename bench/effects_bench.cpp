// Effects on a 4000 x 3000 render buffer (a full-page photo at high zoom). Goals: the drop shadow
// (copy, mask, shift, two-pass O(1) box blur both ways, colourise, compose) costs about 8 copies
// of the buffer, some 60 ms; the gradient and texture passes reach 300 Mpix/s, about 8 copies.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../tests/engine/render_test_shapes.h"
#include "album/effects/box_blur.h"
#include "engine/effects/dtp_gradient_effect.h"
#include "engine/effects/dtp_shadow_effect.h"
#include "engine/effects/dtp_texture_effect.h"
#include "engine/pixels/box_blur_mask.h"
#include "engine/raster/raster_formats.h"
#include "ratio.h"

namespace {

using platform::TBitmap32;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int64_t kPixels = int64_t{kWidth} * kHeight;

// An opaque picture inside a transparent margin, as a shape's buffer holds it.
const TBitmap32& Buffer() {
  static const TBitmap32 buffer = [] {
    TBitmap32 b(kWidth, kHeight);
    b.Clear(0);
    b.FillRectS({200, 200, kWidth - 200, kHeight - 200}, platform::Color32(200, 120, 40));
    return b;
  }();
  return buffer;
}

engine::TdtpPaintInfo InfoAt(float scale) {
  engine::TdtpPaintInfo info;
  info.Scale = scale;
  return info;
}

void BM_EffectsMemcpy8x(benchmark::State& state) {
  const TBitmap32& source = Buffer();
  std::vector<platform::TColor32> target(kPixels);
  for (auto _ : state) {
    for (int i = 0; i < 8; ++i) std::memcpy(target.data(), source.Bits(), kPixels * 4);
    benchmark::DoNotOptimize(target.data());
  }
}

void BM_ShadowEffect(benchmark::State& state) {
  engine::TdtpShadowEffect shadow;  // radius 6 at 4 px/mm
  TBitmap32 bitmap;
  for (auto _ : state) {
    state.PauseTiming();
    bitmap = Buffer();
    state.ResumeTiming();
    shadow.PaintEffect(bitmap, InfoAt(4));
    benchmark::DoNotOptimize(bitmap.Bits());
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
}

// The blur stage alone (two passes each way at radius 6), the part of the shadow that is its own.
void BM_BoxBlurMask(benchmark::State& state) {
  TBitmap32 bitmap = Buffer();
  for (auto _ : state) {
    engine::BoxBlurMask(bitmap, 6, 2);
    benchmark::DoNotOptimize(bitmap.Bits());
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
}

// One pass each way, as the blur pre-effect runs it: constant time per pixel, so radius 1000 (a
// strength of 100 on a 3000-pixel photo) costs what radius 1 does. Goal: 6 copies of the buffer.
void BM_BoxBlurOnePass(benchmark::State& state) {
  TBitmap32 bitmap = Buffer();
  for (auto _ : state) {
    album::BoxBlur(bitmap, static_cast<int>(state.range(0)), 1);
    benchmark::DoNotOptimize(bitmap.Bits());
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
}

void BM_GradientPass(benchmark::State& state) {
  engine::TdtpGradientEffect gradient;
  gradient.SetDirection(static_cast<int>(state.range(0)));
  TBitmap32 bitmap = Buffer();
  for (auto _ : state) {
    gradient.PaintEffect(bitmap, InfoAt(4));
    benchmark::DoNotOptimize(bitmap.Bits());
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
}

void BM_TexturePass(benchmark::State& state) {
  engine::RegisterRasterFormats();
  auto shape = enginetest::MakeFill(0, 0, kWidth / 4.0f, kHeight / 4.0f);
  auto* texture = static_cast<engine::TdtpTextureEffect*>(
      shape->InsertEffect(0, std::make_unique<engine::TdtpTextureEffect>()));
  TBitmap32 picture(256, 256);
  for (int i = 0; i < 256 * 256; ++i) picture.Bits()[i] = 0xFF000000u | (i * 2654435761u >> 8);
  texture->Texture().SetBitmap(&picture);
  TBitmap32 bitmap = Buffer();
  for (auto _ : state) {
    texture->PaintEffect(bitmap, InfoAt(4));
    benchmark::DoNotOptimize(bitmap.Bits());
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
}

}  // namespace

BENCHMARK(BM_EffectsMemcpy8x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShadowEffect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxBlurMask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxBlurOnePass)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond);
// Horizontal, DiagonalUp, FromCenter.
BENCHMARK(BM_GradientPass)->Arg(0)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TexturePass)->Unit(benchmark::kMillisecond);

PB_RATIO(shadow_vs_8_copies, "BM_ShadowEffect", "BM_EffectsMemcpy8x", 1.5);
PB_RATIO(box_blur_r1_vs_8_copies, "BM_BoxBlurOnePass/1", "BM_EffectsMemcpy8x", 0.75);
PB_RATIO(box_blur_r1000_vs_8_copies, "BM_BoxBlurOnePass/1000", "BM_EffectsMemcpy8x", 0.75);
PB_RATIO(gradient_vs_8_copies, "BM_GradientPass/0", "BM_EffectsMemcpy8x", 1.0);
PB_RATIO(texture_vs_8_copies, "BM_TexturePass", "BM_EffectsMemcpy8x", 1.0);
