// The thumbnail browser filling in a folder of 300 photos of 12 MP: the time until the cells on
// screen show their pictures (a first screen of 64 cells, and all 300 on one big screen),
// against eight vipsthumbnail processes making the same thumbnails of the same files; and the
// longest time the window's thread is held up by the program meanwhile, against a budget of
// 50 ms. The folder picker's first screen of tiles over the same folder, the same way.
#include <benchmark/benchmark.h>

#include <time.h>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_app.h"
#include "bench_pictures.h"
#include "bench_process.h"
#include "platform/ui/qt_dispatcher.h"
#include "ratio.h"
#include "sources/browser/frame_entrada_single.h"
#include "sources/picker/frm_select_carpeta.h"
#include "sources/thumbs/thumbnail_viewer.h"
#include "sources/ui/frm_select_carpeta_dialog.h"
#include "sources/ui/sel_carpeta_tiles.h"
#include "sources/ui/thumbnail_view.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPhotos = 300;
constexpr int kDistinctPhotos = 12;  // each under 25 names: the codec sees different pictures
constexpr int kReferenceProcesses = 8;
constexpr int kCell = 111;  // a base cell and the pixel between cells
constexpr int kRow = 81;
constexpr double kStallBudgetSeconds = 0.050;
constexpr int kTileSide = 250;  // the longer side of a picker tile's decode

// 300 photos of 4000 x 3000, named in the order the name sort gives.
const std::vector<std::string>& Photos() {
  static const testsupport::TempDir folder;
  static const std::vector<std::string> files = [] {
    std::vector<fs::path> distinct;
    for (int i = 0; i < kDistinctPhotos; ++i) {
      distinct.push_back(folder / ("distinct" + std::to_string(i) + ".jpeg"));
      const std::vector<uint8_t> jpeg = bench::GrainJpeg(4000 + 8 * i, 3000);
      std::ofstream(distinct.back(), std::ios::binary)
          .write(reinterpret_cast<const char*>(jpeg.data()),
                 static_cast<std::streamsize>(jpeg.size()));
    }
    std::vector<std::string> names;
    for (int i = 0; i < kPhotos; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "IMG_%04d.jpg", i);
      fs::create_hard_link(distinct[i % kDistinctPhotos], folder / name);
      names.push_back((folder / name).string());
    }
    return names;
  }();
  return files;
}

struct TStall {
  double Cpu = 0;   // seconds
  double Wall = 0;  // seconds
};

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec + now.tv_nsec / 1e9;
}

// The longest run of the window's thread between two ticks of a 1 ms timer, from the watch's
// start to Stop, in the thread's own processor time: on a busy machine the time other programs
// take the core from it is not the program's stall. The wall-clock gap is kept as a counter.
class TStallWatch {
 public:
  TStallWatch() {
    FTicks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FTicks, &QTimer::timeout, [this] { Tick(); });
    FTicks.start(1);
    FSince.start();
  }
  TStall Stop() {
    Tick();
    return FStall;
  }

 private:
  void Tick() {
    const double cpu = ThreadSeconds();
    FStall.Cpu = std::max(FStall.Cpu, cpu - FCpuSince);
    FStall.Wall = std::max(FStall.Wall, FSince.nsecsElapsed() / 1e9);
    FCpuSince = cpu;
    FSince.restart();
  }

  QTimer FTicks;
  QElapsedTimer FSince;
  double FCpuSince = ThreadSeconds();
  TStall FStall;
};

// Runs the window's events until done, then the paint that follows.
void RunUntil(const std::function<bool()>& done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QCoreApplication::processEvents();
}

// A browser on screen whose view shows columns x rows whole cells, empty until Fill.
class TShownBrowser {
 public:
  TShownBrowser(int columns, int rows) {
    FView.resize(columns * kCell + 22, rows * kRow + 5);
    FView.show();
    QCoreApplication::processEvents();
  }
  // Loads the 300 photos as the explorer does and waits until every cell on screen shows its
  // picture; answers the longest stall of the window's thread, the load itself included.
  TStall Fill() {
    TStallWatch watch;
    FFrame.LoadPhotoFiles(Photos());
    FFrame.SortThumbnails(0);
    RunUntil([this] { return AllShown(); });
    return watch.Stop();
  }

 private:
  bool AllShown() {
    for (const auto& viewer : FFrame.GetViewers())
      if (viewer->OnScreen() && viewer->NeedsDecode()) return false;
    return true;
  }

  sources::TFrameEntradaSingle FFrame;
  sources::TThumbnailView FView{FFrame};
};

// The folder picker's window as "Buscar mis imágenes" shows it, on no folder until Fill.
class TShownPicker {
 public:
  TShownPicker() {
    FWindow.show();
    QCoreApplication::processEvents();
  }
  // Chooses the folder of the 300 photos and waits until every tile on screen shows its
  // picture; answers the longest stall of the window's thread, the listing included.
  TStall Fill() {
    TStallWatch watch;
    FPicker.SetFolder(fs::path(Photos().front()).parent_path());
    RunUntil([this] { return AllShown(); });
    return watch.Stop();
  }
  // The files of the tiles on screen.
  std::vector<std::string> Shown() const {
    std::vector<std::string> files;
    for (const sources::TButImaSelCarpeta* tile : Tiles().TilesOnScreen())
      files.push_back(tile->Path());
    return files;
  }

 private:
  const sources::TSelCarpetaTiles& Tiles() const {
    return *FWindow.findChild<sources::TSelCarpetaTiles*>();
  }
  bool AllShown() const {
    const auto shown = Tiles().TilesOnScreen();
    return !shown.empty() &&
           std::none_of(shown.begin(), shown.end(), [](auto* tile) { return tile->NeedsDecode(); });
  }

  const testsupport::TempDir FHome;
  sources::TFrmSelectCarpeta FPicker{{"/"}, {FHome / "docs", FHome / "pics", FHome / "desk"}};
  sources::TFrmSelectCarpetaDialog FWindow{FPicker, [] { return std::vector<fs::path>{"/"}; }};
};

// The window's thread: the Qt dispatcher hands it the workers' pictures.
platform::TQtDispatcher& Dispatcher() {
  bench::App();
  static platform::TQtDispatcher dispatcher;
  static const platform::TScopedDispatcher installed(dispatcher);
  return dispatcher;
}

// 64 cells: 8 columns of 8 rows; 300 cells: 15 columns of 20 rows.
std::pair<int, int> Screen(int cells) { return cells == 64 ? std::pair{8, 8} : std::pair{15, 20}; }

// Fills a new window of that kind in each iteration, its making and going not timed; with
// stallTime, the iteration's time is the longest stall of the window's thread (manual time).
template <class TWindow, class... TArgs>
void Fills(benchmark::State& state, bool stallTime, TArgs... args) {
  Photos();
  Dispatcher();
  for (auto _ : state) {
    state.PauseTiming();
    auto window = std::make_unique<TWindow>(args...);
    state.ResumeTiming();
    const TStall stall = window->Fill();
    if (stallTime) {
      state.SetIterationTime(stall.Cpu);
      state.counters["wall_ms"] = stall.Wall * 1e3;
    }
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
}

void BM_ThumbnailViewFillsIn(benchmark::State& state) {
  const auto [columns, rows] = Screen(static_cast<int>(state.range(0)));
  Fills<TShownBrowser>(state, false, columns, rows);
}

// The longest wait of the window's thread while all 300 cells fill in, as manual time.
void BM_ThumbnailViewLongestStall(benchmark::State& state) {
  Fills<TShownBrowser>(state, true, 15, 20);
}

void BM_StallBudget50ms(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(kStallBudgetSeconds);
}

// The picker's first screen of tiles filling in.
void BM_PickerTilesFillIn(benchmark::State& state) { Fills<TShownPicker>(state, false); }

// The longest wait of the window's thread while the picker's first screen fills in.
void BM_PickerTilesLongestStall(benchmark::State& state) { Fills<TShownPicker>(state, true); }

// The files of the tiles the picker shows first.
const std::vector<std::string>& PickerFirstScreen() {
  static const std::vector<std::string> files = [] {
    Dispatcher();
    TShownPicker picker;
    picker.Fill();
    return picker.Shown();
  }();
  return files;
}

// The files in eight vipsthumbnail processes of one thread each, a share each.
void VipsReference(benchmark::State& state, const std::vector<std::string>& files, int size) {
  const testsupport::TempDir out;
  for (auto _ : state) {
    if (!bench::VipsThumbnails(files, kReferenceProcesses, size, (out / "%s.v").string())) {
      state.SkipWithError("vipsthumbnail failed (package libvips-tools)");
      break;
    }
  }
}

// The first cells' files.
void BM_Vipsthumbnail8Processes(benchmark::State& state) {
  const std::vector<std::string>& photos = Photos();
  const size_t cells = static_cast<size_t>(state.range(0));
  VipsReference(state, std::vector<std::string>(photos.begin(), photos.begin() + cells),
                sources::TThumbnailDecoder::kLimit);
}

// The picker's first screen's files, at the tiles' size.
void BM_Vipsthumbnail8ProcessesPickerScreen(benchmark::State& state) {
  VipsReference(state, PickerFirstScreen(), kTileSide);
}

BENCHMARK(BM_ThumbnailViewFillsIn)->Arg(64)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Vipsthumbnail8Processes)
    ->Arg(64)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ThumbnailViewLongestStall)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StallBudget50ms)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickerTilesFillIn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Vipsthumbnail8ProcessesPickerScreen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PickerTilesLongestStall)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

PB_RATIO(thumbnail_view_64_vs_vips8, "BM_ThumbnailViewFillsIn/64/real_time",
         "BM_Vipsthumbnail8Processes/64/real_time", 1.2);
PB_RATIO(thumbnail_view_300_vs_vips8, "BM_ThumbnailViewFillsIn/300/real_time",
         "BM_Vipsthumbnail8Processes/300/real_time", 1.2);
PB_RATIO(thumbnail_view_stall_vs_50ms, "BM_ThumbnailViewLongestStall/iterations:3/manual_time",
         "BM_StallBudget50ms/iterations:1/manual_time", 1.0);
PB_RATIO(picker_tiles_vs_vips8, "BM_PickerTilesFillIn/real_time",
         "BM_Vipsthumbnail8ProcessesPickerScreen/real_time", 1.2);
PB_RATIO(picker_tiles_stall_vs_50ms, "BM_PickerTilesLongestStall/iterations:3/manual_time",
         "BM_StallBudget50ms/iterations:1/manual_time", 1.0);
