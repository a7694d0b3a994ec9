// The album document's interaction: a drag over a page of 50 photo frames against the engine's
// own hit test of the same point, and a 600 x 300 mm spread rendered at 300 dpi against clearing
// a buffer of the same size.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "album/album_init.h"
#include "album/document/document.h"
#include "album/document/double_page.h"
#include "album/interaction/drag_source.h"
#include "album/shapes/bitmap_shape.h"
#include "ratio.h"

namespace {

constexpr float k300Dpi = 300;

class PhotoItem : public album::IDragItem {
 public:
  TKind Kind() const override { return TKind::Photo; }
  // The mask holds one bit per drag kind, so a photo is accepted exactly when bit dkPhoto is set;
  // the page has no say.
  bool AcceptsKinds(uint16_t kinds, const album::TPage&) const override {
    return (kinds >> album::dkPhoto) & 1u;
  }
  void SetDocument(album::TDocument*) override {}
  void Drop(int, int) override {}
};

class PhotoDrag : public album::IDragSource {
 public:
  TKind Kind() const override { return TKind::List; }
  const std::vector<album::IDragItem*>& Items() const override { return FItems; }
  std::vector<std::string> Files() const override { return {}; }

 private:
  PhotoItem FItem;
  // Points at this object's own FItem, so a copied PhotoDrag would still refer to the item of the
  // original.
  std::vector<album::IDragItem*> FItems{&FItem};
};

std::unique_ptr<album::TDocument> SpreadAlbum(int frames) {
  album::InitAlbum();
  auto document = std::make_unique<album::TDocument>();
  document->SetDefaultPageWidth(600);
  document->SetDefaultPageHeight(300);
  document->AddPage(std::make_unique<album::TDoublePage>());
  document->SetCurrentPage(0);
  document->SetAcceptedDropKinds(1942);
  album::TPage& page = *document->GetPage(0);
  for (int i = 0; i < frames; ++i) {
    auto frame = std::make_unique<album::TBitmapShape>();
    // Taken before the move, which leaves frame empty; the shape itself stays at its address when
    // ownership passes to the page.
    album::TBitmapShape& added = *frame;
    page.AddShape(std::move(frame));
    // Rows of ten, with gaps of 1 across and 10 down, so no frames overlap. Frame 49 starts at 109
    // across and 210 down and ends at 250, inside the page height of 300.
    added.SetDocBounds(10.0f + 11 * (i % 10), 10.0f + 50 * (i / 10), 10, 40);
  }
  return document;
}

// The point lies over the first frame, under all the others: every shape is tested.
platform::TPoint UnderAll(const album::TDocument& document) {
  // Frame 0 spans 10 to 20 across and 10 to 50 down, so (15, 30) is its centre. Both benchmarks
  // take client coordinates, hence the conversion.
  const platform::TFloatPoint p = document.DocToClient({15, 30});
  return {static_cast<int>(p.X), static_cast<int>(p.Y)};
}

void BM_DragOver50Frames(benchmark::State& state) {
  std::unique_ptr<album::TDocument> document = SpreadAlbum(50);
  const PhotoDrag drag;
  const platform::TPoint p = UnderAll(*document);
  for (auto _ : state) benchmark::DoNotOptimize(document->DragOver(&drag, p.X, p.Y));
}
BENCHMARK(BM_DragOver50Frames)->Unit(benchmark::kMicrosecond);

void BM_EngineHitTest50Frames(benchmark::State& state) {
  std::unique_ptr<album::TDocument> document = SpreadAlbum(50);
  const platform::TPoint p = UnderAll(*document);
  for (auto _ : state) benchmark::DoNotOptimize(document->ShapeIndexAt(p.X, p.Y));
}
BENCHMARK(BM_EngineHitTest50Frames)->Unit(benchmark::kMicrosecond);

// Both sides use the same album and the same point, so the ratio isolates what dragging adds to
// finding the shape: with a hit test of 2 microseconds, a drag step may take 6.
PB_RATIO(drag_over_vs_hit_test, "BM_DragOver50Frames", "BM_EngineHitTest50Frames", 3.0);

void BM_RenderSpread300Dpi(benchmark::State& state) {
  // With no frames, the time is that of rendering the bare spread, which is what a plain fill can
  // be compared with.
  std::unique_ptr<album::TDocument> document = SpreadAlbum(0);
  platform::TBitmap32 bitmap;
  for (auto _ : state) {
    document->RenderPageShape(*document->GetPage(0), bitmap, false, k300Dpi);
    benchmark::DoNotOptimize(bitmap.Bits());
  }
}
BENCHMARK(BM_RenderSpread300Dpi)->Unit(benchmark::kMillisecond);

void BM_MemsetSpread300Dpi(benchmark::State& state) {
  // 600 x 300 mm at 300 dpi.
  platform::TBitmap32 bitmap(7087, 3543);
  // The size follows from 25.4 mm to the inch: 600 / 25.4 * 300 is 7086.6, rounded to 7087, and
  // 300 / 25.4 * 300 is 3543.3, rounded to 3543. The bitmap is created outside the loop, so its
  // allocation is not timed.
  for (auto _ : state) {
    std::memset(bitmap.Bits(), 0xFF, sizeof(platform::TColor32) * 7087 * 3543);
    benchmark::DoNotOptimize(bitmap.Bits());
  }
}
BENCHMARK(BM_MemsetSpread300Dpi)->Unit(benchmark::kMillisecond);

PB_RATIO(render_spread_vs_memset, "BM_RenderSpread300Dpi", "BM_MemsetSpread300Dpi", 4.0);

}  // namespace
