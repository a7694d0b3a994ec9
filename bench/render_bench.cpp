// Page rendering: a page of 50 rotated, translucent shapes with an effect each. A cached repaint
// (a pan of the view) reuses every render buffer; it is measured against the first paint, which
// draws and runs the effects, and against a plain blend of the same cached pixels. Goal: a cached
// repaint costs about one blend of the cached pixels (twice, for the resampling of the rotation),
// and at most half the first paint.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "../tests/engine/render_test_shapes.h"
#include "engine/shapes/dtp_shape.h"
#include "platform/resamplers.h"
#include "ratio.h"

namespace {

using enginetest::FillShape;
using platform::TBitmap32;

// An A4 page at 4 pixels per millimetre, seen through a window of 800 x 1100 pixels.
struct RenderedPage {
  static constexpr float kScale = 4;

  RenderedPage() : target(800, 1100) {
    // The page itself draws nothing: only the shapes' buffers count.
    page = std::make_unique<engine::TdtpShape>();
    page->SetDocBounds(0, 0, 210, 297);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> x(0, 170), y(0, 250), size(10, 40), angle(1, 359);
    std::uniform_int_distribution<int> alpha(60, 230);
    for (int i = 0; i < 50; ++i) {
      auto shape = std::make_unique<FillShape>();
      shape->SetDocBounds(x(random), y(random), size(random), size(random));
      shape->SetDocAngle(angle(random));
      shape->SetMasterAlpha(alpha(random));
      shape->color = platform::Color32(uint8_t(i * 5), 80, uint8_t(255 - i * 5));
      shape->AddEffect(std::make_unique<enginetest::XorEffect>());
      page->AddShape(std::move(shape));
    }
    info.Scale = kScale;
    info.Resampler = &resampler;
  }

  void Paint(float panX) {
    const platform::TFloatRect view{panX, 0, panX + 200, 275};
    page->PaintTo(target, view, false, info);
  }

  platform::TLinearResampler resampler;
  engine::TdtpPaintInfo info;
  std::unique_ptr<engine::TdtpShape> page;
  TBitmap32 target;
};

void BM_RenderFirstPaint(benchmark::State& state) {
  RenderedPage page;
  for (auto _ : state) {
    page.page->FreeBuffers();
    page.Paint(0);
    benchmark::DoNotOptimize(page.target.Bits());
  }
}
BENCHMARK(BM_RenderFirstPaint)->Unit(benchmark::kMillisecond);

void BM_RenderPan(benchmark::State& state) {
  RenderedPage page;
  page.Paint(0);
  int step = 0;
  for (auto _ : state) {
    page.Paint(static_cast<float>(step++ % 10) * 0.5f);
    benchmark::DoNotOptimize(page.target.Bits());
  }
}
BENCHMARK(BM_RenderPan)->Unit(benchmark::kMillisecond);

// The same cached pixels blended straight onto the target, with their master alpha, unrotated.
void BM_BlendCachedPixels(benchmark::State& state) {
  RenderedPage page;
  page.Paint(0);
  for (auto _ : state) {
    for (int i = 0; i < page.page->GetShapeCount(); ++i) {
      const TBitmap32& buffer = *page.page->GetShapes(i)->Buffer();
      page.target.Draw(i % 5 * 150, i / 5 * 100, buffer);
    }
    benchmark::DoNotOptimize(page.target.Bits());
  }
}
BENCHMARK(BM_BlendCachedPixels)->Unit(benchmark::kMillisecond);

}  // namespace

PB_RATIO(render_pan_vs_blend, "BM_RenderPan", "BM_BlendCachedPixels", 2.0);
PB_RATIO(render_pan_vs_first_paint, "BM_RenderPan", "BM_RenderFirstPaint", 0.5);
