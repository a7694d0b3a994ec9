// The photo frame's paint: a 24 MP picture cropped and resampled into a 1500 x 1000 frame, with
// the linear and the Lanczos resampler, against ImageMagick's resize of the same picture with the
// same filter on one thread; and a quarter turn of the picture against memcpy of its pixels.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "album/album_init.h"
#include "album/document/document.h"
#include "album/shapes/bitmap_shape.h"
#include "bench_process.h"
#include "engine/pixels/bitmap_utils.h"
#include "platform/kernels.h"
#include "platform/resamplers.h"
#include "ratio.h"

namespace {

namespace fs = std::filesystem;
constexpr int kWidth = 6000, kHeight = 4000;
constexpr int kFrameWidth = 1500, kFrameHeight = 1000;

// Grain, so that no filter meets runs of equal pixels.
const platform::TBitmap32& Picture24MP() {
  static const platform::TBitmap32 picture = [] {
    platform::TBitmap32 bitmap(kWidth, kHeight);
    std::mt19937 random(7);
    for (int64_t i = 0; i < int64_t{kWidth} * kHeight; ++i)
      bitmap.Bits()[i] = 0xFF000000u | (random() & 0xFFFFFFu);
    return bitmap;
  }();
  return picture;
}

std::unique_ptr<platform::TCustomResampler> Filter(int64_t kind) {
  if (kind == 0) return std::make_unique<platform::TLinearResampler>();
  return std::make_unique<platform::TKernelResampler>(std::make_unique<platform::TLanczosKernel>());
}

// A frame of 1500 x 1000 mm on an album page, painted at one dot per millimetre.
void BM_FrameCropResample(benchmark::State& state) {
  album::InitAlbum();
  album::TDocument document;
  document.AddPage(std::make_unique<album::TPage>());
  auto owned = std::make_unique<album::TBitmapShape>();
  album::TBitmapShape& frame = *owned;
  document.GetPage(0)->AddShape(std::move(owned));
  // Larger than the page: placed as a stored album has it, past the placement rules.
  document.SetPagesRebuilding(true);
  frame.SetDocBounds(0, 0, kFrameWidth, kFrameHeight);
  document.SetPagesRebuilding(false);
  album::TBitmapShape::SetSharpenDisabled(true);
  const platform::TRect rect = frame.GetPaintRect(1);
  platform::TBitmap32 target(rect.Right, rect.Bottom);
  const std::unique_ptr<platform::TCustomResampler> filter = Filter(state.range(0));
  const platform::TBitmap32& picture = Picture24MP();
  for (auto _ : state) frame.PaintCropped(picture, target, nullptr, 1, filter.get());
  album::TBitmapShape::SetSharpenDisabled(false);
}
BENCHMARK(BM_FrameCropResample)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// ImageMagick's convert on one thread, or nullptr when it is not installed.
const char* Convert() {
  static const char* path = [] {
    const char* candidates[] = {"/usr/bin/convert", "/usr/bin/magick"};
    for (const char* candidate : candidates)
      if (access(candidate, X_OK) == 0) return candidate;
    return static_cast<const char*>(nullptr);
  }();
  return path;
}

double Seconds(const std::vector<std::string>& args, bool& ok) {
  const auto start = std::chrono::steady_clock::now();
  ok = ok && bench::RunProcess(args);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same pixels as raw RGBA, read by convert; its read of them alone is measured in the same
// iteration and taken off, so that the time is its resize.
void BM_MagickResize(benchmark::State& state) {
  if (!Convert()) {
    state.SkipWithError("ImageMagick is not installed (apt-get install imagemagick)");
    return;
  }
  const fs::path raw =
      fs::temp_directory_path() / ("pbbench-" + std::to_string(getpid()) + ".rgba");
  std::ofstream(raw, std::ios::binary)
      .write(reinterpret_cast<const char*>(Picture24MP().Bits()),
             std::streamsize(int64_t{kWidth} * kHeight * 4));
  const std::vector<std::string> read = {
      Convert(), "-limit", "thread",
      "1",       "-size",  std::to_string(kWidth) + "x" + std::to_string(kHeight),
      "-depth",  "8",      "rgba:" + raw.string()};
  std::vector<std::string> resize = read;
  resize.insert(resize.end(),
                {"-filter", state.range(0) == 0 ? "Triangle" : "Lanczos", "-resize",
                 std::to_string(kFrameWidth) + "x" + std::to_string(kFrameHeight) + "!"});
  std::vector<std::string> readOnly = read;
  readOnly.push_back("null:");
  resize.push_back("null:");
  bool ok = true;
  for (auto _ : state) {
    const double both = Seconds(resize, ok);
    const double reading = Seconds(readOnly, ok);
    state.SetIterationTime(std::max(both - reading, 1e-6));
  }
  fs::remove(raw);
  if (!ok) state.SkipWithError("convert failed");
}
BENCHMARK(BM_MagickResize)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_QuarterTurn24MP(benchmark::State& state) {
  platform::TBitmap32 bitmap(Picture24MP());
  for (auto _ : state) engine::RotateBitmap32Right(bitmap);
}
BENCHMARK(BM_QuarterTurn24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Memcpy24MP(benchmark::State& state) {
  const platform::TBitmap32& source = Picture24MP();
  platform::TBitmap32 target(kWidth, kHeight);
  for (auto _ : state) {
    std::memcpy(target.Bits(), source.Bits(), size_t{kWidth} * kHeight * 4);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memcpy24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

PB_RATIO(frame_linear_vs_magick, "BM_FrameCropResample/0/real_time",
         "BM_MagickResize/0/manual_time", 2.0);
PB_RATIO(frame_lanczos_vs_magick, "BM_FrameCropResample/1/real_time",
         "BM_MagickResize/1/manual_time", 2.0);
PB_RATIO(quarter_turn_vs_memcpy, "BM_QuarterTurn24MP/real_time", "BM_Memcpy24MP/real_time", 4.0);
