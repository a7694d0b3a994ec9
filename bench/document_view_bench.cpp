// The document view: hovering over a full page of shapes, painting a full-HD view whose shape
// buffers are valid, and the first paint after a zoom (every buffer redrawn).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/document/dtp_document.h"
#include "engine/engine_init.h"
#include "engine/shapes/dtp_rectangle_shape.h"

namespace {

// A document in a window of the given size with a grid of shapes, every fifth one turned (so
// it renders through its buffer).
std::unique_ptr<engine::TdtpDocument> MakeDocument(int width, int height, int shapes) {
  engine::InitEngine();
  auto document = std::make_unique<engine::TdtpDocument>();
  document->SetSize(width, height, width, height);
  document->SetViewStyle(engine::vsNormal);
  document->SetScale(4);
  document->UpdateExtent();
  for (int i = 0; i < shapes; ++i) {
    auto shape = std::make_unique<engine::TdtpRectangleShape>();
    shape->SetDocBounds(5.0f + (i % 40) * 5, 5.0f + (i / 40) * 11, 4, 9);
    if (i % 5 == 0) shape->SetDocAngle(30);
    document->AddShape(std::move(shape));
  }
  return document;
}

void BM_MouseMoveOver1000Shapes(benchmark::State& state) {
  const auto document = MakeDocument(1920, 1080, 1000);
  int step = 0;
  for (auto _ : state) {
    // Across the page, over shapes and the gaps between them.
    const int x = 20 + (step * 7) % 760, y = 20 + (step * 13) % 1000;
    document->MouseMove(0, x, y);
    ++step;
  }
}
BENCHMARK(BM_MouseMoveOver1000Shapes)->Unit(benchmark::kMicrosecond);

void BM_ViewPaintFullHd(benchmark::State& state) {
  const auto document = MakeDocument(1920, 1080, 200);
  platform::TBitmap32 target(1920, 1080);
  document->Paint(target, target.BoundsRect());
  for (auto _ : state) {
    document->Paint(target, target.BoundsRect());
    benchmark::DoNotOptimize(target.Bits());
  }
}
BENCHMARK(BM_ViewPaintFullHd)->Unit(benchmark::kMillisecond);

void BM_FirstPaintAfterZoom(benchmark::State& state) {
  const auto document = MakeDocument(1920, 1080, 200);
  document->SetRenderAtScreenRes(true);
  platform::TBitmap32 target(1920, 1080);
  document->Paint(target, target.BoundsRect());
  bool in = true;
  for (auto _ : state) {
    if (in)
      document->ZoomIn();
    else
      document->ZoomOut();
    in = !in;
    document->Paint(target, target.BoundsRect());
    benchmark::DoNotOptimize(target.Bits());
  }
}
BENCHMARK(BM_FirstPaintAfterZoom)->Unit(benchmark::kMillisecond);

}  // namespace
