#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/raster/raster_formats.h"
#include "engine/resources/dtp_bitmap_resource.h"
#include "engine/resources/dtp_resource_thread.h"
#include "platform/bitmap32.h"
#include "ratio.h"

namespace {

using engine::TdtpBitmapResource;
using platform::TBitmap32;

// What a bitmap shape does per paint: take the resource lock and ask for the decoded bitmap.
void BM_ResourcePaintAccess(benchmark::State& state) {
  engine::RegisterRasterFormats();
  TdtpBitmapResource resource;
  const TBitmap32 picture(64, 64);
  resource.SetBitmap(&picture);
  for (auto _ : state) {
    resource.BeginAccess();
    benchmark::DoNotOptimize(resource.GetBitmap());
    resource.EndAccess();
  }
}
BENCHMARK(BM_ResourcePaintAccess);

void BM_RecursiveMutexPair(benchmark::State& state) {
  std::recursive_mutex mutex;
  for (auto _ : state) {
    mutex.lock();
    benchmark::DoNotOptimize(&mutex);
    mutex.unlock();
  }
}
BENCHMARK(BM_RecursiveMutexPair);

const TBitmap32& Photo() {
  static const TBitmap32 photo = [] {
    TBitmap32 bitmap(4000, 3000);
    for (int y = 0; y < bitmap.Height(); ++y) {
      platform::TColor32* line = bitmap.ScanLine(y);
      for (int x = 0; x < bitmap.Width(); ++x) {
        line[x] = platform::Color32(static_cast<uint8_t>(x / 16), static_cast<uint8_t>(y / 12),
                                    static_cast<uint8_t>((x + y) / 28));
      }
    }
    return bitmap;
  }();
  return photo;
}

// A cache whose last resource holds a changed 4000 x 3000 picture; the change was encoded when
// it was reported (some 600 ms), so a trim only frees memory.
struct TChangedPhotoCache {
  TChangedPhotoCache() {
    for (int i = 0; i <= engine::TdtpResourceThread::kKeptResources; ++i) {
      resources.push_back(std::make_unique<TdtpBitmapResource>());
      resources.back()->SetBitmap(i == 0 ? &Photo() : &small);
      cache.AddResource(resources.back().get());  // the photo ends up last
    }
    resources[0]->GetBitmap()->Bits()[0] = 0xFF000000;
    resources[0]->MarkBitmapChanged();
  }
  const TBitmap32 small{8, 8};
  engine::TdtpResourceThread cache;
  std::vector<std::unique_ptr<TdtpBitmapResource>> resources;
};

// A trim that releases a changed 4000 x 3000 picture, with the resource lock held throughout.
// Only the trim is timed; the costly set-up is paid once per iteration, so the iterations are
// few and fixed.
void BM_TrimChangedPhoto(benchmark::State& state) {
  engine::RegisterRasterFormats();
  std::unique_ptr<TChangedPhotoCache> changed;
  for (auto _ : state) {
    state.PauseTiming();
    changed.reset();
    changed = std::make_unique<TChangedPhotoCache>();
    state.ResumeTiming();
    changed->cache.Trim();
  }
  changed.reset();
}
BENCHMARK(BM_TrimChangedPhoto)->Unit(benchmark::kMillisecond)->Iterations(4);

// Reporting a change of a 4000 x 3000 picture encodes it (HCK) under the resource lock; the
// speed of the HCK encoder, shown for comparison with the trim.
void BM_MarkPhotoChanged(benchmark::State& state) {
  engine::RegisterRasterFormats();
  TdtpBitmapResource resource;
  resource.SetBitmap(&Photo());
  for (auto _ : state) {
    resource.GetBitmap()->Bits()[0] ^= 1;
    resource.MarkBitmapChanged();
  }
}
BENCHMARK(BM_MarkPhotoChanged)->Unit(benchmark::kMillisecond);

void BM_CopyPhotoPixels(benchmark::State& state) {
  const size_t size = size_t{4000} * 3000 * 4;
  std::vector<uint8_t> from(size, 1), to(size);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), size);
    benchmark::DoNotOptimize(to.data());
  }
}
BENCHMARK(BM_CopyPhotoPixels)->Unit(benchmark::kMillisecond);

}  // namespace

// About 100 ns against an uncontended lock pair of about 11 ns.
PB_RATIO(resource_paint_access, "BM_ResourcePaintAccess", "BM_RecursiveMutexPair", 9.0);
PB_RATIO(trim_changed_photo, "BM_TrimChangedPhoto/iterations:4", "BM_CopyPhotoPixels", 15.0);
