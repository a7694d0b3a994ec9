// A photo frame dragged across a spread in the editor: each mouse move passes the placement
// rules (clamps, logical pages, fold and margin alerts) and rates the picture again, against the
// engine's own move of a bitmap shape of the same size on the same page.
#include <benchmark/benchmark.h>

#include <memory>

#include "album/album_init.h"
#include "album/document/document.h"
#include "album/document/double_page.h"
#include "album/interaction/alert_dialogs.h"
#include "album/shapes/bitmap_shape.h"
#include "engine/shapes/dtp_bitmap_shape.h"
#include "ratio.h"

namespace {

class TSilentDialogs : public album::IAlertDialogs {
 public:
  void ShowLowResolution() override {}
  void ShowFold() override {}
  void ShowMargins() override {}
};

// An album of one spread of 600 x 300 mm open in the editor.
struct TEditedSpread {
  TEditedSpread() {
    album::InitAlbum();
    document.SetDefaultPageWidth(600);
    document.SetDefaultPageHeight(300);
    document.AddPage(std::make_unique<album::TDoublePage>());
    document.SetCurrentPage(0);
    document.SetUseCopyPasteManager(false);
    document.SetTemplateVersion(5);
    document.SetAlertDialogs(&dialogs);
  }
  template <class T>
  T& Add() {
    auto made = std::make_unique<T>();
    T& shape = *made;
    document.GetPage(0)->AddShape(std::move(made));
    shape.SetDocBounds(50, 50, 100, 70);
    shape.DisableUndo();
    return shape;
  }

  TSilentDialogs dialogs;
  album::TDocument document;
};

// Between two places on the left half, so that every call moves the shape.
template <class T>
void Drag(benchmark::State& state, T& shape) {
  float left = 50;
  for (auto _ : state) {
    left = left == 50 ? 60 : 50;
    shape.SetDocBounds(left, 50, 100, 70);
    benchmark::DoNotOptimize(shape.DocLeft());
  }
}

void BM_FramePlacementMove(benchmark::State& state) {
  album::TBitmapShape::SetDesignMode(false);
  TEditedSpread spread;
  album::TBitmapShape& frame = spread.Add<album::TBitmapShape>();
  // A photo not yet decoded: the alerts look for its file at every move.
  frame.RebaseFileName("/nonexistent/photo.jpg");
  frame.SetEmpty(false);
  frame.SetSrcDimensions(400, 300);
  Drag(state, frame);
  album::TBitmapShape::SetDesignMode(true);
}

void BM_EngineShapeMove(benchmark::State& state) {
  TEditedSpread spread;
  Drag(state, spread.Add<engine::TdtpBitmapShape>());
}

}  // namespace

BENCHMARK(BM_FramePlacementMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineShapeMove)->Unit(benchmark::kMicrosecond);
// A mouse move may take 50 us, some 150 engine moves here; the rules are held to far less.
PB_RATIO(frame_placement_vs_engine_move, "BM_FramePlacementMove", "BM_EngineShapeMove", 16.0);
