// Pictures and cliparts on screen. A full-HD view of 8 photos (1600 x 1200 pixels each)
// stretched with the linear resampler, measured against stretching the same pictures directly
// (goal: the shape pipeline adds little; about 30 ms in all). A 5000-record clipart at screen
// scale, repainted from its cached flattened paths (goal: about 5 ms), against the same drawing
// filled directly and against playing the records anew.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "../tests/engine/emf_builder.h"
#include "engine/metafile/dtp_exposed_metafile.h"
#include "engine/raster/raster_formats.h"
#include "engine/shapes/dtp_bitmap_shape.h"
#include "platform/memory_stream.h"
#include "platform/resamplers.h"
#include "platform/stretch_transfer.h"
#include "ratio.h"

namespace {

using platform::TBitmap32;

// Ties the sizes below together: 480 x 270 mm gives the 1920 x 1080 photo target, and 200 mm gives
// the 800 pixel clipart target.
constexpr float kScreenScale = 4;  // pixels per millimetre

// The casts wrap each channel at 256, and the seed shifts the first one, so the eight photos
// differ from each other.
TBitmap32 Photo(int seed) {
  TBitmap32 photo(1600, 1200);
  for (int y = 0; y < photo.Height(); ++y)
    for (int x = 0; x < photo.Width(); ++x)
      photo.SetPixel(x, y, platform::Color32(uint8_t(x + seed), uint8_t(y), uint8_t(x ^ y)));
  return photo;
}

// 8 photos in a 4 x 2 grid over a 480 x 270 mm view: 1920 x 1080 pixels.
struct PhotoView {
  PhotoView() : target(1920, 1080) {
    engine::RegisterRasterFormats();
    for (int i = 0; i < 8; ++i) {
      auto shape = std::make_unique<engine::TdtpBitmapShape>();
      const TBitmap32 photo = Photo(i);
      shape->Picture().LoadFromBitmap(&photo, ".png");
      // Cells are 120 x 135 mm with a 5 mm margin. Photo 5 is in column 1, row 1, at (125, 140)
      // mm; photo 7 ends at (475, 265), still inside the view.
      shape->SetDocBounds(5 + (i % 4) * 120.0f, 5 + (i / 4) * 135.0f, 110, 125);
      shapes.push_back(std::move(shape));
    }
    info.Scale = kScreenScale;
    // info points at a member of this same object, so a copied or moved view would still refer to
    // the old one's resampler.
    info.Resampler = &linear;
  }

  platform::TLinearResampler linear;
  engine::TdtpPaintInfo info;
  std::vector<std::unique_ptr<engine::TdtpBitmapShape>> shapes;
  TBitmap32 target;
};

// Built on the first call, which both benchmarks make before their timed loop. They share its
// target, so each iteration clears it first.
PhotoView& Photos() {
  static PhotoView view;
  return view;
}

void BM_PhotoViewPaint(benchmark::State& state) {
  PhotoView& view = Photos();
  for (auto _ : state) {
    view.target.Clear(platform::clWhite32);
    for (const auto& shape : view.shapes)
      shape->PaintTo(view.target, {0, 0, 480, 270}, false, view.info);
    benchmark::DoNotOptimize(view.target.Bits());
  }
}
BENCHMARK(BM_PhotoViewPaint)->Unit(benchmark::kMillisecond);

void BM_PhotoViewStretchOnly(benchmark::State& state) {
  PhotoView& view = Photos();
  std::vector<TBitmap32> photos;
  for (int i = 0; i < 8; ++i) photos.push_back(Photo(i));
  for (auto _ : state) {
    view.target.Clear(platform::clWhite32);
    for (int i = 0; i < 8; ++i) {
      // Repeats the layout of PhotoView in pixels and must change along with it: photo 5 starts at
      // (500, 560), and 440 x 500 is 110 x 125 mm at 4 pixels each.
      const int left = static_cast<int>((5 + (i % 4) * 120) * kScreenScale);
      const int top = static_cast<int>((5 + (i / 4) * 135) * kScreenScale);
      platform::StretchTransfer(view.target, {left, top, left + 440, top + 500},
                                view.target.BoundsRect(), photos[i], photos[i].BoundsRect(),
                                view.linear, platform::dmBlend);
    }
    benchmark::DoNotOptimize(view.target.Bits());
  }
}
BENCHMARK(BM_PhotoViewStretchOnly)->Unit(benchmark::kMillisecond);

// 5000 records: filled and outlined polygons, beziers and ellipses over a 1000 x 1000 picture.
std::string Clipart() {
  enginetest::TEmfBuilder emf(1000, 1000);
  emf.Pen(1, 0x000000, 2).Select(1).Brush(2, 0xDCFFFF).Select(2);
  // The fixed seed gives the same drawing on every run with the same standard library. The braced
  // lists below evaluate their random calls from left to right, so the order of the numbers is
  // settled too.
  std::mt19937 random(5);
  std::uniform_int_distribution<int> at(0, 1000), step(-40, 40);
  // Each pass adds three records, so 1667 passes make 5001, besides those for the pen and brush.
  // Polygon and bezier points may lie up to 40 units outside the picture.
  for (int records = 0; records < 5000; records += 3) {
    const int x = at(random), y = at(random);
    emf.Poly(3, {x, y, x + step(random), y + step(random), x + step(random), y + step(random),
                 x + step(random), y + step(random)});
    emf.Poly(2, {x, y, x + step(random), y + step(random), x + step(random), y + step(random),
                 x + step(random), y + step(random)});
    emf.Add(42, {x, y, x + 30, y + 20});
  }
  return emf.Bytes();
}

// The shape and the player are loaded from the same bytes, so the three clipart benchmarks draw
// the same records. The shape's 200 mm, the 800 pixel target and the Play(800, 800) calls describe
// one size and must change together.
struct ClipartView {
  ClipartView() : target(800, 800) {
    const std::string bytes = Clipart();
    platform::TMemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    shape.SetDocBounds(0, 0, 200, 200);
    shape.MetafileResource().LoadFromStream(&stream, ".emf", 0);
    info.Scale = kScreenScale;
    player = std::make_unique<engine::TMetafilePlayer>(bytes);
  }

  engine::TdtpExposedMetafile shape;
  engine::TdtpPaintInfo info;
  std::unique_ptr<engine::TMetafilePlayer> player;
  TBitmap32 target;
};

ClipartView& Cliparts() {
  static ClipartView view;
  return view;
}

// Nothing is painted before the loop, so the very first iteration includes whatever the shape does
// only once. The static view keeps its state when the library calls this function again with more
// iterations.
void BM_ClipartCachedPaint(benchmark::State& state) {
  ClipartView& view = Cliparts();
  for (auto _ : state) {
    view.target.Clear(platform::clWhite32);
    view.shape.PaintTo(view.target, {0, 0, 200, 200}, false, view.info);
    benchmark::DoNotOptimize(view.target.Bits());
  }
  // The count comes from the player, which was built from the same bytes as the shape.
  state.counters["records"] = static_cast<double>(view.player->RecordCount());
}
BENCHMARK(BM_ClipartCachedPaint)->Unit(benchmark::kMillisecond);

void BM_ClipartDrawingOnly(benchmark::State& state) {
  ClipartView& view = Cliparts();
  // Played once outside the loop, so that only clearing and drawing are timed.
  const engine::TMetafileDrawing drawing = view.player->Play(800, 800, {});
  for (auto _ : state) {
    view.target.Clear(platform::clWhite32);
    drawing.Draw(view.target, 0, 0);
    benchmark::DoNotOptimize(view.target.Bits());
  }
}
BENCHMARK(BM_ClipartDrawingOnly)->Unit(benchmark::kMillisecond);

void BM_ClipartPlayAndDraw(benchmark::State& state) {
  ClipartView& view = Cliparts();
  for (auto _ : state) {
    view.target.Clear(platform::clWhite32);
    // Here playing is inside the loop, and so is the destruction of the temporary drawing.
    view.player->Play(800, 800, {}).Draw(view.target, 0, 0);
    benchmark::DoNotOptimize(view.target.Bits());
  }
}
BENCHMARK(BM_ClipartPlayAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace

// The names must equal the registered ones exactly, as GroupByRatio skips a ratio when either is
// not listed. With a goal of 1.3, a stretch of 20 ms allows the shapes 26 ms.
PB_RATIO(photo_view_vs_stretch, "BM_PhotoViewPaint", "BM_PhotoViewStretchOnly", 1.3);
PB_RATIO(clipart_cached_vs_drawing, "BM_ClipartCachedPaint", "BM_ClipartDrawingOnly", 1.3);
// A goal of 1.0 asks that the cached paint be no slower than playing the records anew. It shares
// BM_ClipartCachedPaint with the ratio above, so an isolated run puts all three clipart benchmarks
// in one process.
PB_RATIO(clipart_cached_vs_play, "BM_ClipartCachedPaint", "BM_ClipartPlayAndDraw", 1.0);
