// Scrolling the open-project window's file list over a folder of 200 project stores (a window of
// 12 rows moved down one row at a time and back up, every visible row asking for its main
// thumbnail at each step) against reading the 200 main thumbnails once directly, at the size the
// list shows them: the cache by path, time and size must open each store at most once, so the
// scroll costs about one read each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/raster/jpeg_helpers.h"
#include "installation_scope.h"
#include "packages/package.h"
#include "packages/project_store_save.h"
#include "persist/persist_manager.h"
#include "platform/bitmap32.h"
#include "platform/memory_stream.h"
#include "ratio.h"
#include "shell/projects/main_thumb_cache.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStores = 200;
constexpr int kVisibleRows = 12;

struct TStoreFolder {
  fs::path Root = fs::temp_directory_path() / "pb_bench_open_project";
  std::vector<fs::path> Stores;
  persist::TPersistManager Manager;

  TStoreFolder() {
    fs::remove_all(Root);
    fs::create_directories(Root / "bin");
    std::ofstream(Root / "bin" / "secrets.cfg") << "[SIGNATURE]\r\nDEFAULT=BENCH_MARK\r\n";
    const bench::TInstallationScope installation = Installation();
    const fs::path work = Root / "work";
    fs::create_directories(work / "THUMBS");
    std::ofstream(work / "album.def") << "<def/>";
    platform::TBitmap32 picture(200, 150);
    picture.Clear(0xFFC02020);
    platform::TMemoryStream main;
    engine::SaveBitmap32ToJpegStream(picture, main, 90);
    packages::TProjectStoreValues values;
    values.ProductId = "P100";
    values.Collection = "C7";
    for (int i = 0; i < kStores; ++i) {
      Stores.push_back(Root / "proyectos" / ("album" + std::to_string(i) + ".nvc2"));
      fs::create_directories(Stores.back().parent_path());
      packages::TPackage package;
      main.SetPosition(0);
      packages::SaveProjectToStore(package, Stores.back(), work, values, &main);
    }
  }
  ~TStoreFolder() {
    std::error_code ignored;
    fs::remove_all(Root, ignored);
  }

  // The installation the program's code runs in, for as long as a benchmark runs.
  bench::TInstallationScope Installation() const { return {Root / "bin", Root / "user"}; }
};

TStoreFolder& Folder() {
  static TStoreFolder folder;
  return folder;
}

// A main thumbnail as the file list reads it.
std::unique_ptr<platform::TBitmap32> ShownThumb(TStoreFolder& folder, const fs::path& store) {
  return folder.Manager.GetProjectMainThumb(store, shell::TMainThumbCache::kShownWidth,
                                            shell::TMainThumbCache::kShownHeight);
}

// The rows a scroll step paints, from the first visible one.
void PaintRows(shell::TMainThumbCache& cache, const std::vector<fs::path>& stores, int first) {
  for (int row = first; row < std::min<int>(first + kVisibleRows, stores.size()); ++row)
    benchmark::DoNotOptimize(cache.Get(stores[row]));
}

void BM_ScrollFolderOfStores(benchmark::State& state) {
  TStoreFolder& folder = Folder();
  const auto installation = folder.Installation();
  int opens = 0;
  for (auto _ : state) {
    opens = 0;
    shell::TMainThumbCache cache([&](const fs::path& file) {
      ++opens;
      return ShownThumb(folder, file);
    });
    const int last = kStores - kVisibleRows;
    for (int first = 0; first <= last; ++first) PaintRows(cache, folder.Stores, first);
    for (int first = last; first >= 0; --first) PaintRows(cache, folder.Stores, first);
  }
  state.counters["opens"] = opens;
  if (opens > kStores) state.SkipWithError("a store was opened more than once");
}
BENCHMARK(BM_ScrollFolderOfStores)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadMainThumbsOnce(benchmark::State& state) {
  TStoreFolder& folder = Folder();
  const auto installation = folder.Installation();
  for (auto _ : state)
    for (const fs::path& store : folder.Stores) benchmark::DoNotOptimize(ShownThumb(folder, store));
}
BENCHMARK(BM_ReadMainThumbsOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

PB_RATIO(open_project_scroll_vs_direct, "BM_ScrollFolderOfStores/real_time",
         "BM_ReadMainThumbsOnce/real_time", 1.5);
