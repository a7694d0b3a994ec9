// The editor's page list and view overlay. Refreshing the list of a cover and 99 spreads (each
// page rendered to its thumbnail and scaled into the list) against the engine rendering the same
// thumbnails itself; and the overlay of a 2000 px spread (margins, shading, fold) against filling
// the same view bitmap once.
#include <benchmark/benchmark.h>

#include <memory>

#include "album/album_init.h"
#include "album/document/document.h"
#include "album/document/double_page.h"
#include "album/document/double_tapa.h"
#include "editor/pages/list_view_pages.h"
#include "editor/view/view_overlay.h"
#include "packages/package.h"
#include "ratio.h"
#include "support/temp_dir.h"
#include "work_base_scope.h"

namespace {

constexpr int kPages = 100;

// A cover and 99 spreads of 600 x 300 mm on plain backgrounds of their own colours.
class TListAlbum {
 public:
  TListAlbum() {
    album::InitAlbum();
    packages::TPackage::SetWorkDir(FDir / "work");
    FDocument.SetDefaultPageWidth(600);
    FDocument.SetDefaultPageHeight(300);
    for (int i = 0; i < kPages; ++i) {
      std::unique_ptr<album::TPage> page;
      if (i == 0)
        page = std::make_unique<album::TDoubleTapa>();
      else
        page = std::make_unique<album::TDoublePage>();
      album::TPage& added = *FDocument.GetPage(FDocument.AddPage(std::move(page)));
      added.SetBackgroundEffect(0, platform::Color32(uint8_t(i * 2), 90, 160), nullptr);
      added.SetBackgroundEffect(1, platform::Color32(200, uint8_t(i * 2), 60), nullptr);
    }
  }

  album::TDocument& Document() { return FDocument; }

  // Every thumbnail stale again, as after an edit of every page.
  void Touch() {
    for (int i = 0; i < kPages; ++i) FDocument.GetPage(i)->SetModified(true);
  }

 private:
  // Declared first: puts the work base back after everything else is gone.
  bench::TWorkBaseScope FWorkBase;
  testsupport::TempDir FDir;
  album::TDocument FDocument;
};

void BM_PageListRefresh(benchmark::State& state) {
  TListAlbum album;
  editor::TListViewPages pages;
  pages.SetDocument(&album.Document());
  for (auto _ : state) {
    album.Touch();
    pages.RefreshThumbnails(0, {});
  }
}
BENCHMARK(BM_PageListRefresh)->MinTime(0.5)->Unit(benchmark::kMillisecond);

void BM_EngineThumbnails(benchmark::State& state) {
  TListAlbum album;
  for (auto _ : state) {
    album.Touch();
    for (int i = 0; i < kPages; ++i)
      benchmark::DoNotOptimize(album.Document().GetPage(i)->GetThumbnail());
  }
}
BENCHMARK(BM_EngineThumbnails)->MinTime(0.5)->Unit(benchmark::kMillisecond);

constexpr int kViewWidth = 2000, kViewHeight = 1000;

void BM_ViewOverlay(benchmark::State& state) {
  platform::TBitmap32 view(kViewWidth, kViewHeight);
  view.Clear(platform::clWhite32);
  const editor::TViewOverlay::TGeometry geometry = {
      {33, 33}, {kViewWidth - 34, kViewHeight - 34}, {0, 0}, {kViewWidth, kViewHeight}};
  for (auto _ : state) {
    editor::TViewOverlay::Paint(view, geometry, {true, true, 2});
    benchmark::DoNotOptimize(view.Bits());
  }
}
BENCHMARK(BM_ViewOverlay)->Unit(benchmark::kMicrosecond);

void BM_FillView(benchmark::State& state) {
  platform::TBitmap32 view(kViewWidth, kViewHeight);
  for (auto _ : state) {
    view.Clear(platform::clWhite32);
    benchmark::DoNotOptimize(view.Bits());
  }
}
BENCHMARK(BM_FillView)->Unit(benchmark::kMicrosecond);

}  // namespace

PB_RATIO(page_list_refresh_vs_engine_thumbnails, "BM_PageListRefresh/min_time:0.500",
         "BM_EngineThumbnails/min_time:0.500", 1.05);
// A fill of the 2000 x 1000 view takes about 0.2 ms: twice that keeps the overlay far under its
// 1 ms budget.
PB_RATIO(view_overlay_vs_fill, "BM_ViewOverlay", "BM_FillView", 2.0);
