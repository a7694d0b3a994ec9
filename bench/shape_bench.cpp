// Hover hit-testing: what one mouse move over a page of 1000 shapes costs. Goal: at most 2 ms
// (2000 us) per move; as a ratio, at most 20 times the plain geometry of the same move, which
// keeps it under 2 ms wherever that geometry takes under 100 us (about 15 us here).

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "../tests/engine/fake_shape_document.h"
#include "engine/shapes/dtp_shape.h"
#include "ratio.h"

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

// A shape reduced to what placing it takes: its box in its parent and its rotation, kept as the
// shapes keep them, and its children.
struct PlainShape {
  float Left, Top, Width, Height, Cos, Sin;
  std::vector<PlainShape> Children;

  explicit PlainShape(TdtpShape& shape)
      : Left(shape.DocLeft()),
        Top(shape.DocTop()),
        Width(shape.DocWidth()),
        Height(shape.DocHeight()),
        Cos(static_cast<float>(std::cos(shape.DocAngle() * M_PI / 180))),
        Sin(static_cast<float>(std::sin(shape.DocAngle() * M_PI / 180))) {
    for (int i = 0; i < shape.GetShapeCount(); ++i) Children.emplace_back(*shape.GetShapes(i));
  }
};

// A point of a shape in its parent's frame.
using Frame = std::vector<const PlainShape*>;

platform::TPoint ToScreen(platform::TFloatPoint p, const Frame& frame, float zoom) {
  for (auto it = frame.rbegin(); it != frame.rend(); ++it) {
    const PlainShape& s = **it;
    p = {s.Cos * p.X + s.Sin * p.Y + s.Left, -s.Sin * p.X + s.Cos * p.Y + s.Top};
  }
  return {static_cast<int>(std::lround(p.X * zoom)), static_cast<int>(std::lround(p.Y * zoom))};
}

// Whether p lies inside the quadrilateral, by counting the edges a ray to the right crosses.
bool InQuad(const std::array<platform::TPoint, 4>& q, platform::TPoint p) {
  bool inside = false;
  for (size_t i = 0, j = 3; i < 4; j = i++) {
    if ((q[i].Y > p.Y) == (q[j].Y > p.Y)) continue;
    const double x = q[j].X + double(p.Y - q[j].Y) * (q[i].X - q[j].X) / (q[i].Y - q[j].Y);
    if (p.X < x) inside = !inside;
  }
  return inside;
}

// The topmost leaf under p, mapping every shape's corners to the screen on the way.
const PlainShape* PlainFind(const PlainShape& shape, Frame& frame, platform::TPoint p, float zoom) {
  frame.push_back(&shape);
  const float w = shape.Width, h = shape.Height;
  const std::array<platform::TPoint, 4> corners{
      ToScreen({0, 0}, frame, zoom), ToScreen({0, h}, frame, zoom), ToScreen({w, h}, frame, zoom),
      ToScreen({w, 0}, frame, zoom)};
  const PlainShape* hit = nullptr;
  if (InQuad(corners, p)) {
    hit = &shape;
    for (auto it = shape.Children.rbegin(); it != shape.Children.rend() && hit == &shape; ++it)
      if (const PlainShape* child = PlainFind(*it, frame, p, zoom)) hit = child;
    if (hit == &shape && !shape.Children.empty()) hit = nullptr;
  }
  frame.pop_back();
  return hit;
}

// The reference: the same sweep over the same shapes as plain geometry, every corner mapped to
// the screen and tested, without the shape tree's regions, virtual calls and handles.
void BM_HoverPlainGeometry(benchmark::State& state) {
  HoverPage page;
  const PlainShape plain(*page.page);
  const float zoom = page.doc.zoom;
  Frame frame;
  int step = 0;
  for (auto _ : state) {
    const platform::TPoint p{(step * 7) % 1240, (step * 11) % 1754};
    ++step;
    const PlainShape* hit = nullptr;
    for (auto it = plain.Children.rbegin(); it != plain.Children.rend() && !hit; ++it)
      hit = PlainFind(*it, frame, p, zoom);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_HoverPlainGeometry)->Unit(benchmark::kMicrosecond);

PB_RATIO(hover_hit_test_vs_plain_geometry, "BM_HoverHitTest", "BM_HoverPlainGeometry", 20.0);

}  // namespace
