// The background's guide marks: the half-transparent checkerboard combined over a 1500 x 1000
// background, against memcpy of the same pixels.
#include <benchmark/benchmark.h>

#include <cstring>

#include "album/shapes/guide_marks.h"
#include "platform/bitmap32.h"
#include "ratio.h"

namespace {

constexpr int kWidth = 1500, kHeight = 1000;

platform::TBitmap32 Background() {
  platform::TBitmap32 bitmap(kWidth, kHeight);
  bitmap.Clear(0xFF336699);
  // As the shape paint leaves the target.
  bitmap.SetCombineMode(platform::cmMerge);
  return bitmap;
}

void BM_GuideMarkPattern(benchmark::State& state) {
  platform::TBitmap32 target = Background();
  for (auto _ : state) {
    album::TGuideMarks::PaintPattern(target, target.BoundsRect());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GuideMarkPattern)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpyBackground(benchmark::State& state) {
  const platform::TBitmap32 source = Background();
  platform::TBitmap32 target(kWidth, kHeight);
  for (auto _ : state) {
    std::memcpy(target.Bits(), source.Bits(), size_t{kWidth} * kHeight * 4);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyBackground)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

PB_RATIO(guide_marks_vs_memcpy, "BM_GuideMarkPattern/real_time", "BM_MemcpyBackground/real_time",
         3.0);
