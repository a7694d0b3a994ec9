#include <ft2build.h>
#include FT_FREETYPE_H

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "engine/fonts/dtp_font_manager.h"
#include "engine/fonts/dtp_font_renderer.h"
#include "engine/text/dtp_curved_text.h"
#include "engine/text/dtp_polygon_text.h"
#include "platform/bitmap32.h"
#include "ratio.h"

namespace {

const char* const kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr double kSizeMm = 12 * 25.4 / 72;  // 12 points
constexpr double kScale = 4;                // pixels per millimetre

std::string Text200() {
  const std::string line = "The quick brown fox jumps over the lazy dog, 0123456789! ";
  std::string text;
  while (text.size() < 200) text += line;
  text.resize(200);
  return text;
}

// A polygon text's outline, built once in millimetres like a shape's, at 4 pixels per millimetre.
struct TPaintSetup {
  TPaintSetup() {
    glyphs->SetLocator([](const std::string&, engine::TFontStyles) {
      return std::optional<engine::TFontLocation>(engine::TFontLocation{kFace});
    });
    font = manager.AcquireFont("DejaVu Sans", 0, nullptr);
    Build(0);
    shape.SetTransform({kScale, 0, 0, kScale, 0, 0});
    bitmap.SetSize(static_cast<int>(std::ceil(width * kScale)) + 2,
                   static_cast<int>(std::ceil(height * kScale)) + 2);
    bitmap.Clear(0);
  }
  // The outline as the shape's layout builds it, its edges split into pieces of segment mm.
  void Build(double segment) {
    engine::TdtpFontRenderer renderer(font.get());
    renderer.SetSize(kSizeMm);
    renderer.SetMaxSegmentLength(segment);
    renderer.SetPlacements(&placements);
    shape.Outline().Clear();
    renderer.AddTextOutline(text, shape.Outline(), 0, renderer.GetAscent(), 1);
    renderer.MeasureText(text, width, height);
  }
  std::shared_ptr<engine::TGlyphEngine> glyphs = std::make_shared<engine::TGlyphEngine>();
  engine::TdtpFontManager manager{glyphs};
  std::shared_ptr<engine::TdtpFont> font;
  const std::string text = Text200();
  engine::TdtpGlyphPlacementList placements;
  double width = 0, height = 0;
  engine::TdtpPolygonText shape;
  platform::TBitmap32 bitmap;
};

// Painting again at the same scale, as a page repaint does.
void BM_PolygonTextPaint200(benchmark::State& state) {
  TPaintSetup setup;
  for (auto _ : state) {
    setup.shape.PaintDIB(setup.bitmap, {});
    benchmark::DoNotOptimize(setup.bitmap.Pixel(1, 1));
  }
}
BENCHMARK(BM_PolygonTextPaint200)->Unit(benchmark::kMicrosecond);

// The first paint after a layout: the outline is thinned for the scale first, its glyphs repeating
// what the last thinning at this scale kept.
void BM_PolygonTextFirstPaint200(benchmark::State& state) {
  TPaintSetup setup;
  for (auto _ : state) {
    setup.shape.Outline();  // drops what the last paint kept
    setup.shape.PaintDIB(setup.bitmap, {});
    benchmark::DoNotOptimize(setup.bitmap.Pixel(1, 1));
  }
}
BENCHMARK(BM_PolygonTextFirstPaint200)->Unit(benchmark::kMicrosecond);

// The first paint after a layout: the outline is built, then thinned and filled.
void BM_PolygonTextLayoutAndPaint200(benchmark::State& state) {
  TPaintSetup setup;
  for (auto _ : state) {
    setup.Build(0);
    setup.shape.PaintDIB(setup.bitmap, {});
    benchmark::DoNotOptimize(setup.bitmap.Pixel(1, 1));
  }
}
BENCHMARK(BM_PolygonTextLayoutAndPaint200)->Unit(benchmark::kMicrosecond);

// The same for a curved text: split edges, each glyph turned onto an arc of 60 degrees.
void BM_CurvedTextLayoutAndPaint200(benchmark::State& state) {
  TPaintSetup setup;
  for (auto _ : state) {
    setup.Build(1);
    engine::TdtpCurvedText::BendOutline(
        setup.shape.Outline(), setup.placements,
        static_cast<platform::TFixed>(std::lround(setup.width * 65536)),
        static_cast<platform::TFixed>(std::lround(setup.height * 65536)), 30, 1, true);
    setup.shape.PaintDIB(setup.bitmap, {});
    benchmark::DoNotOptimize(setup.bitmap.Pixel(1, 1));
  }
}
BENCHMARK(BM_CurvedTextLayoutAndPaint200)->Unit(benchmark::kMicrosecond);

// FreeType rendering the same glyphs at the same em size, anti-aliased and unhinted.
void BM_FreeTypeRender200(benchmark::State& state) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_Init_FreeType(&library);
  FT_New_Face(library, kFace, 0, &face);
  FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(kSizeMm * kScale * 64)), 72, 72);
  const std::string text = Text200();
  for (auto _ : state) {
    for (const char c : text) {
      FT_Load_Char(face, static_cast<unsigned char>(c),
                   FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
      benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeRender200)->Unit(benchmark::kMicrosecond);

PB_RATIO(polygon_text_vs_freetype, "BM_PolygonTextPaint200", "BM_FreeTypeRender200", 2.0);
PB_RATIO(polygon_text_first_paint_vs_freetype, "BM_PolygonTextFirstPaint200",
         "BM_FreeTypeRender200", 2.0);
PB_RATIO(polygon_text_layout_and_paint_vs_freetype, "BM_PolygonTextLayoutAndPaint200",
         "BM_FreeTypeRender200", 2.0);

}  // namespace
