// Filling a freehand drawing: one stroke of 100,000 stored points wandering over a 200 x 200 mm
// shape, rebuilt into device polygons and filled with its outline at 4 px/mm.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "engine/shapes/dtp_freehand_shape.h"

namespace {

void BM_FillFreehand100k(benchmark::State& state) {
  engine::TdtpFreehandShape shape;
  shape.SetUseFill(true);
  shape.SetDocSize(200, 200);
  std::mt19937 random(5);
  std::uniform_real_distribution<float> step(-1.5f, 1.5f);
  float x = 100, y = 100;
  for (int i = 0; i < 100000; ++i) {
    x = std::clamp(x + step(random), 0.0f, 200.0f);
    y = std::clamp(y + step(random), 0.0f, 200.0f);
    shape.AddPoint(x, y);
  }
  platform::TBitmap32 bitmap(800, 800);
  const engine::TdtpPaintInfo info;
  for (auto _ : state) {
    bitmap.Clear(0);
    shape.SetTransform(engine::TdtpAffineTransform(4, 0, 0, 4, 0, 0));  // rebuilds the polygons
    shape.PaintDIB(bitmap, info);
    benchmark::DoNotOptimize(bitmap.Bits());
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}

}  // namespace

BENCHMARK(BM_FillFreehand100k)->Unit(benchmark::kMillisecond);
