// Memory while the editor pages through a large album: a 100-page album of 1,000 photos
// (12 MP), each page painted in turn through the document's view at the screen's 96 dpi and at
// 200 dpi, as the editor paints it (the screen's copies of the photos, not the whole photos that
// output renders from), the page left behind giving its photos back as the editor's page switch
// has it. The peak resident memory of the
// album and its paging is set against that of the album and one page of ten photos (the pages on
// screen bound it, not the number of photos) and against the goal of 400 MB at either
// resolution. (The benchmarks report bytes as manual time, 1 s a GB, so that the ratio machinery
// compares them.)
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "album/album_init.h"
#include "album/document/document.h"
#include "album/shapes/bitmap_shape.h"
#include "bench_pictures.h"
#include "ratio.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPages = 100;
constexpr int kPhotosPerPage = 10;
constexpr float kScreenDpi = 96;
constexpr int kPhotoWidth = 4000, kPhotoHeight = 3000;
constexpr double kGoalBytes = 400e6;

// Resident ("VmRSS") and peak resident ("VmHWM") bytes of this process.
int64_t StatusBytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key + ":", 0) == 0) return std::stoll(line.substr(key.size() + 1)) * 1024;
  return 0;
}
// Memory the allocator keeps from earlier work goes back first, so that what the work takes
// shows; then the peak starts again from the present.
void RestartPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// The album's one photo, encoded once: making it is no part of an album's memory.
const std::vector<uint8_t>& PhotoJpeg() {
  static const std::vector<uint8_t> jpeg = bench::GrainJpeg(kPhotoWidth, kPhotoHeight);
  return jpeg;
}

class TPagedAlbum {
 public:
  TPagedAlbum()
      : FFolder(fs::temp_directory_path() / ("pbbench-paging-" + std::to_string(getpid()))) {
    album::InitAlbum();
    fs::create_directories(FFolder);
    const fs::path photo = FFolder / "photo.jpg";
    const std::vector<uint8_t>& jpeg = PhotoJpeg();
    std::ofstream(photo, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()),
               static_cast<std::streamsize>(jpeg.size()));
    FDocument.SetDefaultPageWidth(300);
    FDocument.SetDefaultPageHeight(300);
    // Read as a saved album is opened: the photos are decoded when their page is first painted.
    FDocument.SetBulkUpdate(true);
    for (int p = 0; p < kPages; ++p) {
      album::TPage& page = *FDocument.GetPage(FDocument.AddPage(std::make_unique<album::TPage>()));
      for (int i = 0; i < kPhotosPerPage; ++i) {
        const fs::path file = FFolder / ("photo" + std::to_string(p * kPhotosPerPage + i) + ".jpg");
        fs::create_hard_link(photo, file);
        auto frame = std::make_unique<album::TBitmapShape>();
        album::TBitmapShape& added = *frame;
        page.AddShape(std::move(frame));
        added.SetDocBounds(10 + 56.0f * (i % 5), 20 + 140.0f * (i / 5), 52, 120);
        added.SetFileName(file.string());
      }
    }
    FDocument.SetBulkUpdate(false);
    FDocument.SetViewStyle(engine::vsNormal);
    FDocument.OnPageChange = [](album::TDocument* document, int left, int) {
      document->GetPage(left)->RefreshPhotoFrames();
    };
  }
  ~TPagedAlbum() {
    std::error_code error;
    fs::remove_all(FFolder, error);
  }

  album::TDocument& Document() { return FDocument; }
  void Paint(int page, float dpi) {
    FDocument.SetCurrentPage(page);
    const float dpm = dpi / 25.4f;
    const album::TPage& shown = *FDocument.GetPage(page);
    const int width = static_cast<int>(shown.DocWidth() * dpm);
    const int height = static_cast<int>(shown.DocHeight() * dpm);
    FDocument.SetScale(dpm);
    FDocument.SetSize(width, height, width, height);
    FDocument.UpdateExtent();
    FScreen.SetSize(width, height);
    FDocument.Paint(FScreen, FScreen.BoundsRect());
    benchmark::DoNotOptimize(FScreen.Bits());
  }
  void Leave(int page) { FDocument.GetPage(page)->RefreshPhotoFrames(); }

 private:
  fs::path FFolder;
  album::TDocument FDocument;
  platform::TBitmap32 FScreen;
};

// The peak of a fresh album and its paging together, above what the rest of the run holds, as
// manual time (a fresh album each time: the photos a former one left cached are not counted
// against it, nor is memory that other benchmarks took after it was made); the peak above the
// resident bytes when the paging began as a counter.
template <typename Work>
void MeasurePeak(benchmark::State& state, Work work) {
  PhotoJpeg();
  for (auto _ : state) {
    RestartPeak();
    const int64_t before = StatusBytes("VmRSS");
    TPagedAlbum album;
    const int64_t opened = StatusBytes("VmRSS");
    work(album);
    const int64_t peak = StatusBytes("VmHWM");
    state.SetIterationTime(static_cast<double>(peak - before) / 1e9);
    state.counters["album_peak_MB"] = static_cast<double>(peak - before) / 1e6;
    state.counters["work_peak_MB"] = static_cast<double>(peak - opened) / 1e6;
  }
}

void BM_PaintingOnePage(benchmark::State& state) {
  MeasurePeak(state, [](TPagedAlbum& album) {
    album.Paint(0, kScreenDpi);
    album.Leave(0);
  });
}
BENCHMARK(BM_PaintingOnePage)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// A pass decodes 1,000 photos and the peak hardly varies from run to run: one repetition.
void BM_PagingThroughTheAlbum(benchmark::State& state) {
  const auto dpi = static_cast<float>(state.range(0));
  MeasurePeak(state, [dpi](TPagedAlbum& album) {
    for (int page = 0; page < kPages; ++page) album.Paint(page, dpi);
    album.Leave(kPages - 1);
  });
}
BENCHMARK(BM_PagingThroughTheAlbum)
    ->Arg(96)
    ->Arg(200)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

// The goal as manual time: 400 MB.
void BM_PeakMemoryGoal(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(kGoalBytes / 1e9);
}
BENCHMARK(BM_PeakMemoryGoal)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

PB_RATIO(paging_peak_memory_vs_one_page,
         "BM_PagingThroughTheAlbum/96/iterations:1/repeats:1/manual_time",
         "BM_PaintingOnePage/iterations:1/manual_time", 2.0);
PB_RATIO(paging_peak_memory_96dpi_vs_goal,
         "BM_PagingThroughTheAlbum/96/iterations:1/repeats:1/manual_time",
         "BM_PeakMemoryGoal/iterations:1/manual_time", 1.0);
PB_RATIO(paging_peak_memory_200dpi_vs_goal,
         "BM_PagingThroughTheAlbum/200/iterations:1/repeats:1/manual_time",
         "BM_PeakMemoryGoal/iterations:1/manual_time", 1.0);
