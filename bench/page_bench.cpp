// Page output: an A4 page at 600 dpi in bands against one pass into a single bitmap, and the
// rebuild of a page thumbnail.
#include <benchmark/benchmark.h>

#include "../tests/engine/fake_page_document.h"
#include "../tests/engine/render_test_shapes.h"
#include "engine/document/dtp_page.h"
#include "engine/document/page_canvas.h"
#include "engine/document/page_output.h"
#include "platform/resamplers.h"
#include "ratio.h"

namespace {

constexpr float k600Dpi = 23.622047f;

// A canvas that takes the bands as a printer would, without keeping them.
class DiscardingCanvas : public engine::IPageCanvas {
 public:
  void StretchBand(const platform::TBitmap32& band, const platform::TRect&) override {
    benchmark::DoNotOptimize(band.Bits());
  }
};

void AddContent(engine::TdtpPage& page) {
  for (int i = 0; i < 6; ++i)
    page.AddShape(enginetest::MakeFill(10.0f + 30 * i, 20.0f + 40 * i, 25, 35,
                                       i % 2 ? platform::clRed32 : platform::clBlue32));
}

engine::TdtpPaintInfo OutputInfo(const platform::TCustomResampler& resampler) {
  engine::TdtpPaintInfo info;
  info.Mode = engine::dtPrinter;
  info.BackgroundColor = 0x00FFFFFF;
  info.Scale = k600Dpi;
  info.Resampler = &resampler;
  return info;
}

void BM_PageBands600Dpi(benchmark::State& state) {
  engine::TdtpPage page;
  AddContent(page);
  const platform::TLinearResampler resampler;
  DiscardingCanvas canvas;
  for (auto _ : state) {
    engine::TPageOutput output(page, canvas, OutputInfo(resampler), {});
    output.Run({0, 0, 4961, 7016});
  }
}
BENCHMARK(BM_PageBands600Dpi)->Unit(benchmark::kMillisecond);

void BM_PageOnePass600Dpi(benchmark::State& state) {
  engine::TdtpPage page;
  AddContent(page);
  const platform::TLinearResampler resampler;
  // Made once, as the bands side keeps its band: both sides paint every pixel of the page.
  platform::TBitmap32 target(4961, 7016);
  for (auto _ : state) {
    page.PaintTo(target, {0, 0, 4961 / k600Dpi, 7016 / k600Dpi}, true, OutputInfo(resampler));
    benchmark::DoNotOptimize(target.Bits());
  }
}
BENCHMARK(BM_PageOnePass600Dpi)->Unit(benchmark::kMillisecond);

PB_RATIO(page_bands_vs_one_pass, "BM_PageBands600Dpi", "BM_PageOnePass600Dpi", 1.15);

void BM_PageThumbnail(benchmark::State& state) {
  enginetest::FakePageDocument document;
  engine::TdtpPage page;
  document.pages.push_back(&page);
  page.SetDocument(&document);
  AddContent(page);
  for (auto _ : state) {
    page.SetModified(true);
    benchmark::DoNotOptimize(page.GetThumbnail());
  }
}
BENCHMARK(BM_PageThumbnail)->Unit(benchmark::kMillisecond);

}  // namespace
