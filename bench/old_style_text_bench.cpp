// The old style's word wrap of a text box of 4,000 characters at 300 dots per inch against one
// measurement of the same text by the platform's text output: the wrap measures each paragraph
// once and only scans the widths for the line ends.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "album/shapes/old_style_text.h"
#include "ratio.h"

namespace {

std::u16string LongText() {
  std::u16string text;
  const std::u16string words[] = {u"Recuerdos ", u"del ",  u"viaje ", u"a ",        u"Menorca ",
                                  u"con ",       u"toda ", u"la ",    u"familia, ", u"verano. "};
  for (int i = 0; text.size() < 4000; ++i) {
    text += words[i % 10];
    if (i % 150 == 149) text += u"\r\n";
  }
  return text;
}

album::TOldStyleText Box() {
  album::TOldStyleText::TBox box;
  box.FontName = "DejaVu Sans";
  box.FontHeightMm = 4;
  box.Width = 80;
  box.Height = 200;
  box.Dpi = 300;
  return album::TOldStyleText(box);
}

void BM_OldStyleWrap4k(benchmark::State& state) {
  const album::TOldStyleText text = Box();
  const std::u16string content = LongText();
  for (auto _ : state) benchmark::DoNotOptimize(text.Lines(content));
}
BENCHMARK(BM_OldStyleWrap4k)->Unit(benchmark::kMicrosecond);

void BM_MeasureOnce4k(benchmark::State& state) {
  const std::u16string content = LongText();
  const engine::TBitmapFont font{"DejaVu Sans", Box().LineHeight(), 0};
  std::vector<int> widths;
  for (auto _ : state) {
    engine::TBitmapText::Shared().PrefixWidths(font, content, widths);
    benchmark::DoNotOptimize(widths.data());
  }
}
BENCHMARK(BM_MeasureOnce4k)->Unit(benchmark::kMicrosecond);

}  // namespace

PB_RATIO(old_style_wrap_vs_measure, "BM_OldStyleWrap4k", "BM_MeasureOnce4k", 2.0);
