// Filling a freehand drawing: one stroke of 100,000 stored points wandering over a 200 x 200 mm
// shape, rebuilt into device polygons and filled with its outline at 4 px/mm, and the same
// drawing zoomed to 64 px/mm around its middle, where the stroke is cut to the bitmap first.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "engine/shapes/dtp_freehand_shape.h"
#include "ratio.h"

namespace {

void FillFreehand(benchmark::State& state, const engine::TdtpAffineTransform& matrix) {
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
    shape.SetTransform(matrix);  // rebuilds the polygons
    shape.PaintDIB(bitmap, info);
    benchmark::DoNotOptimize(bitmap.Bits());
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}

void BM_FillFreehand100k(benchmark::State& state) {
  FillFreehand(state, engine::TdtpAffineTransform(4, 0, 0, 4, 0, 0));
}

void BM_FillFreehand100kZoomed(benchmark::State& state) {
  FillFreehand(state, engine::TdtpAffineTransform(64, 0, 0, 64, 400 - 6400, 400 - 6400));
}

}  // namespace

BENCHMARK(BM_FillFreehand100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillFreehand100kZoomed)->Unit(benchmark::kMillisecond);
// Cut to the bitmap, a zoomed view costs what the whole drawing does, however far it is zoomed.
PB_RATIO(freehand_zoomed_vs_whole, "BM_FillFreehand100kZoomed", "BM_FillFreehand100k", 1.5);
