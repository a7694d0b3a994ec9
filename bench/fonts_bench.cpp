/*
 * Times turning 2000 characters into polygon outlines through the engine's font renderer, with the
 * glyphs already requested once, against FreeType loading and walking the same characters. Both
 * sides read the same font file, text and pixel size, so the ratio at the end compares like with
 * like.
 */
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/fonts/dtp_font_manager.h"
#include "engine/fonts/dtp_font_renderer.h"
#include "platform/polygon32.h"
#include "ratio.h"

namespace {

const char* const kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr double kSizeMm = 5;
// 300 / 25.4 is about 11.81, so the 5 mm text is about 59 pixels high.
constexpr double kPrintScale = 300 / 25.4;  // 300 dpi, pixels per millimetre

std::string Text2000() {
  // The line has 57 characters: 35 copies give 1995, so a 36th makes 2052 and the resize cuts that
  // to exactly 2000.
  const std::string line = "The quick brown fox jumps over the lazy dog, 0123456789! ";
  std::string text;
  while (text.size() < 2000) text += line;
  text.resize(2000);
  return text;
}

void BM_AddTextOutlineCached(benchmark::State& state) {
  auto glyphs = std::make_shared<engine::TGlyphEngine>();
  // Every family and style resolves to the one file, so the engine measures the same glyphs as
  // FreeType does below.
  glyphs->SetLocator([](const std::string&, engine::TFontStyles) {
    return std::optional<engine::TFontLocation>(engine::TFontLocation{kFace});
  });
  engine::TdtpFontManager manager(glyphs);
  auto font = manager.AcquireFont("DejaVu Sans", 0, nullptr);
  const std::string text = Text2000();
  engine::TdtpFontRenderer renderer(font.get());
  renderer.SetSize(kSizeMm);
  // One polygon for all, as a text shape keeps its outline while the text is set again.
  platform::TPolygon32 polygon;
  // Untimed first call, so that the loop meets outlines already cached.
  renderer.AddTextOutline(text, polygon, 0, 0, kPrintScale);
  for (auto _ : state) {
    // Without this the points of every pass would pile up in the polygon.
    polygon.Clear();
    renderer.AddTextOutline(text, polygon, 10, 10, kPrintScale);
    benchmark::DoNotOptimize(polygon.Points().data());
  }
}
BENCHMARK(BM_AddTextOutlineCached)->Unit(benchmark::kMicrosecond);

// FreeType's own work for the same glyphs at the same pixel size: load each and walk its outline.
void BM_FreeTypeLoadAndDecompose(benchmark::State& state) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_Init_FreeType(&library);
  FT_New_Face(library, kFace, 0, &face);
  // FreeType takes the size in 64ths of a point, and at 72 dpi a point is a pixel: 5 * 11.81 * 64
  // gives 3779 after truncation. The width of 0 means the same as the height.
  FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(kSizeMm * kPrintScale * 64), 72, 72);
  const std::string text = Text2000();
  // Zeroed shift and delta pass the coordinates on unscaled. Each callback returns 0, as any other
  // value would stop the walk.
  FT_Outline_Funcs funcs{};
  funcs.move_to = [](const FT_Vector* to, void* out) {
    static_cast<std::vector<FT_Vector>*>(out)->push_back(*to);
    return 0;
  };
  funcs.line_to = funcs.move_to;
  // Only the end point of a curve is kept; nothing is flattened into segments here.
  funcs.conic_to = [](const FT_Vector*, const FT_Vector* to, void* out) {
    static_cast<std::vector<FT_Vector>*>(out)->push_back(*to);
    return 0;
  };
  funcs.cubic_to = [](const FT_Vector*, const FT_Vector*, const FT_Vector* to, void* out) {
    static_cast<std::vector<FT_Vector>*>(out)->push_back(*to);
    return 0;
  };
  std::vector<FT_Vector> points;
  for (auto _ : state) {
    points.clear();
    for (const char c : text) {
      FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
      FT_Outline_Decompose(&face->glyph->outline, &funcs, &points);
    }
    benchmark::DoNotOptimize(points.data());
  }
  // The face goes before the library that owns it, since FT_Done_FreeType destroys the faces left
  // in it.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeLoadAndDecompose)->Unit(benchmark::kMicrosecond);

// Cached outlines cost at most half of FreeType loading and walking the same glyphs.
PB_RATIO(cached_outline_vs_freetype, "BM_AddTextOutlineCached", "BM_FreeTypeLoadAndDecompose", 0.5);

}  // namespace
