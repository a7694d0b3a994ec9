// Growing an album of spreads from 20 pages to N (no thumbnails) against the engine adding the
// same number of plain pages to its own document.
#include <benchmark/benchmark.h>

#include <memory>

#include "album/album_init.h"
#include "album/document/document.h"
#include "album/document/double_tapa.h"
#include "ratio.h"

namespace {

constexpr int kStartPages = 20;

// A double cover, a spread with a hidden first half, full spreads and a spread with a hidden
// second half: 20 pages to order.
std::unique_ptr<album::TDocument> TwentyPageAlbum() {
  auto document = std::make_unique<album::TDocument>();
  document->SetDefaultPageWidth(600);
  document->SetDefaultPageHeight(300);
  document->AddPage(std::make_unique<album::TDoubleTapa>());
  for (int i = 0; i < kStartPages / 2 + 1; ++i)
    document->AddPage(std::make_unique<album::TDoublePage>());
  document->GetPage(1)->GetLogicPage(0).SetEditable(false);
  document->GetPage(document->GetPageCount() - 1)->GetLogicPage(1).SetEditable(false);
  return document;
}

void BM_AlbumGrow(benchmark::State& state) {
  album::InitAlbum();
  const int target = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<album::TDocument> document = TwentyPageAlbum();
    state.ResumeTiming();
    document->SetPageCount(target, nullptr, false);
    state.PauseTiming();
    if (document->GetEditablePageCount() != target) state.SkipWithError("wrong page count");
    document.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AlbumGrow)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_EngineAddPages(benchmark::State& state) {
  album::InitAlbum();
  const int spreads = static_cast<int>(state.range(0) - kStartPages) / 2;
  for (auto _ : state) {
    state.PauseTiming();
    auto document = std::make_unique<engine::TdtpDocument>();
    state.ResumeTiming();
    for (int i = 0; i < spreads; ++i) document->AddPage(std::make_unique<engine::TdtpPage>());
    state.PauseTiming();
    document.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EngineAddPages)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace

PB_RATIO(album_grow_to_400_vs_engine_pages, "BM_AlbumGrow/400", "BM_EngineAddPages/400", 20.0);
