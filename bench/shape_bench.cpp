// Hover hit-testing: what one mouse move over a page of 1000 shapes costs. Goal: the time per
// iteration stays at or below 2 ms (2000 us).

#include <benchmark/benchmark.h>

#include <random>

#include "../tests/engine/fake_shape_document.h"
#include "engine/shapes/dtp_shape.h"

namespace {

using engine::TdtpShape;

// An A4 page at 150 dpi with 1000 rotated shapes, the last 100 of them groups of three, and one
// selected shape whose handles are tested too.
struct HoverPage {
  HoverPage() {
    doc.zoom = 5.905512f;
    doc.hitOffsets = {{0, 0},  {4, 0},  {-4, 0}, {0, 4},  {0, -4}, {3, 0},  {-3, 0},
                      {0, 3},  {0, -3}, {2, 0},  {-2, 0}, {0, 2},  {0, -2}, {1, 0},
                      {-1, 0}, {0, 1},  {0, -1}, {3, 3},  {-3, 3}, {3, -3}, {-3, -3}};
    page = enginetest::MakeShape(0, 0, 210, 297);
    page->SetDocument(&doc);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0, 190), y(0, 277), size(2, 20), angle(0, 360);
    for (int i = 0; i < 1000; ++i) {
      auto shape = enginetest::MakeShape(x(random), y(random), size(random), size(random));
      shape->SetDocAngle(angle(random));
      if (i >= 900)
        for (int k = 0; k < 3; ++k) shape->AddShape(enginetest::MakeShape(k * 2.0f, k, 3, 3));
      page->AddShape(std::move(shape));
    }
    selected = page->GetShapes(500);
    selected->SetSelected(true);
  }

  enginetest::FakeShapeDocument doc;
  std::unique_ptr<TdtpShape> page;
  TdtpShape* selected = nullptr;
};

void BM_HoverHitTest(benchmark::State& state) {
  HoverPage page;
  int step = 0;
  for (auto _ : state) {
    // The mouse sweeps the page diagonally, one move per iteration.
    const platform::TPoint p{(step * 7) % 1240, (step * 11) % 1754};
    ++step;
    TdtpShape* hit = nullptr;
    for (int i = page.page->GetShapeCount() - 1; i >= 0; --i)
      if (page.page->GetShapes(i)->FindShapeAt(p, hit)) break;
    benchmark::DoNotOptimize(hit);
    benchmark::DoNotOptimize(page.selected->HandleAt(p));
  }
}
BENCHMARK(BM_HoverHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
