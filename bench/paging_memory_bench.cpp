// Memory while the editor pages through a large album: a 100-page album of 1,000 photos
// (800 x 600), each page painted at the screen's 96 dpi in turn, the page left behind giving its
// photos back as the editor's page switch has it. The peak resident memory above the album's is
// set against what painting one page of ten photos takes: the pages on screen bound it, not the
// number of photos. (The benchmarks report bytes as manual time, 1 s a GB, so that the ratio
// machinery compares them.)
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

class TPagedAlbum {
 public:
  TPagedAlbum()
      : FFolder(fs::temp_directory_path() / ("pbbench-paging-" + std::to_string(getpid()))) {
    album::InitAlbum();
    fs::create_directories(FFolder);
    const fs::path photo = FFolder / "photo.jpg";
    const std::vector<uint8_t> jpeg = bench::GrainJpeg(800, 600);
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
    FDocument.OnPageChange = [](album::TDocument* document, int left, int) {
      document->GetPage(left)->RefreshPhotoFrames();
    };
  }
  ~TPagedAlbum() {
    std::error_code error;
    fs::remove_all(FFolder, error);
  }

  album::TDocument& Document() { return FDocument; }
  void Paint(int page) {
    FDocument.SetCurrentPage(page);
    FDocument.RenderPageShape(*FDocument.GetPage(page), FScreen, false, kScreenDpi);
    benchmark::DoNotOptimize(FScreen.Bits());
  }
  void Leave(int page) { FDocument.GetPage(page)->RefreshPhotoFrames(); }

 private:
  fs::path FFolder;
  album::TDocument FDocument;
  platform::TBitmap32 FScreen;
};

TPagedAlbum& Album() {
  static TPagedAlbum album;
  return album;
}

// The peak above the resident bytes when the work began, as manual time.
template <typename Work>
void MeasurePeak(benchmark::State& state, Work work) {
  for (auto _ : state) {
    RestartPeak();
    const int64_t before = StatusBytes("VmRSS");
    work();
    const int64_t peak = StatusBytes("VmHWM") - before;
    state.SetIterationTime(static_cast<double>(peak) / 1e9);
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  }
}

void BM_PaintingOnePage(benchmark::State& state) {
  TPagedAlbum& album = Album();
  MeasurePeak(state, [&] {
    album.Paint(0);
    album.Leave(0);
  });
}
BENCHMARK(BM_PaintingOnePage)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PagingThroughTheAlbum(benchmark::State& state) {
  TPagedAlbum& album = Album();
  MeasurePeak(state, [&] {
    for (int page = 0; page < kPages; ++page) album.Paint(page);
    album.Leave(kPages - 1);
  });
}
BENCHMARK(BM_PagingThroughTheAlbum)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

PB_RATIO(paging_peak_memory_vs_one_page, "BM_PagingThroughTheAlbum/iterations:1/manual_time",
         "BM_PaintingOnePage/iterations:1/manual_time", 2.0);
