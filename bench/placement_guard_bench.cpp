// A mouse move of a text on a spread through the placement guard (margins, fold and logical
// pages checked, then the engine's move) against the engine's move alone.
#include <benchmark/benchmark.h>

#include <memory>

#include "album/album_init.h"
#include "album/document/document.h"
#include "album/document/double_tapa.h"
#include "album/shapes/placement_guard.h"
#include "engine/shapes/dtp_rectangle_shape.h"
#include "ratio.h"

namespace {

// An album that starts with a cover, so that the fold is checked, and a spread with a locked
// right half, so that the box is held back from it.
struct TMoveSetup {
  TMoveSetup() {
    album::InitAlbum();
    document.SetDefaultPageWidth(600);
    document.SetDefaultPageHeight(300);
    document.AddPage(std::make_unique<album::TDoubleTapa>());
    document.AddPage(std::make_unique<album::TDoublePage>());
    album::TPage& page = *document.GetPage(1);
    page.GetLogicPage(1).SetEditable(false);
    page.SetMarginLeft(10);
    page.SetMarginTop(10);
    page.SetMarginRight(10);
    page.SetMarginBottom(10);
    document.SetCurrentPageIndex(1);
    auto owned = std::make_unique<engine::TdtpRectangleShape>();
    shape = owned.get();
    page.AddShape(std::move(owned));
  }

  album::TDocument document;
  engine::TdtpShape* shape = nullptr;
};

// The pointer moves by a millimetre each step over a stretch of the left half, up to its edge.
float StepLeft(int step) { return 100 + static_cast<float>(step % 200); }

void BM_GuardedMove(benchmark::State& state) {
  TMoveSetup setup;
  const album::TPlacementGuard guard(*setup.shape, album::TPlacementGuard::kTextLineBounds);
  engine::TdtpShape& shape = *setup.shape;
  const album::TPlacementGuard::TPlace place = [&shape](float x, float y) {
    shape.engine::TdtpShape::SetDocBounds(x, y, 80, 40);
  };
  int step = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(guard.Place({StepLeft(step++), 20, 80, 40, 0}, place, place));
}
BENCHMARK(BM_GuardedMove)->Unit(benchmark::kMicrosecond);

void BM_EngineMove(benchmark::State& state) {
  TMoveSetup setup;
  int step = 0;
  for (auto _ : state) {
    setup.shape->SetDocBounds(StepLeft(step++), 20, 80, 40);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EngineMove)->Unit(benchmark::kMicrosecond);

}  // namespace

PB_RATIO(guarded_move_vs_engine_move, "BM_GuardedMove", "BM_EngineMove", 3.0);
