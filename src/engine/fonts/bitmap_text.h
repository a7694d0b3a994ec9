#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fonts/font_style.h"
#include "engine/fonts/glyph_engine.h"
#include "platform/geometry.h"

struct FT_Outline_;

namespace engine {

// A font of the bitmap text output: a family, a pixel height and a style. A negative height is
// the em height in pixels, a positive one the cell height (ascent plus descent).
struct TBitmapFont {
  std::string Name;
  int Height = 0;
  TFontStyles Style = 0;
};

// A text's size in pixels.
struct TTextExtent {
  int Width = 0;
  int Height = 0;
};

// Coverage (0..255) of drawn text over a rectangle of a target's pixels.
struct TCoverageMask {
  platform::TRect Bounds;
  std::vector<uint8_t> Values;

  explicit TCoverageMask(const platform::TRect& bounds);
  uint8_t& At(int x, int y) {
    return Values[static_cast<size_t>(y - Bounds.Top) * Bounds.Width() + (x - Bounds.Left)];
  }
};

// The platform's bitmap text output, drawn with FreeType: hinted glyphs at whole pixel sizes
// whose advances add up to the text's extent, rendered as antialiased coverage. Faces are found
// by the locator (fontconfig unless a test sets one) and kept with their advances. Like the
// platform's output it never fails on a font: one without a face (or of height 0) measures 0 x 0
// and draws nothing. Safe to use from several threads.
class TBitmapText {
 public:
  TBitmapText();
  ~TBitmapText();
  TBitmapText(const TBitmapText&) = delete;
  TBitmapText& operator=(const TBitmapText&) = delete;

  // The one every text shape measures and draws with.
  static TBitmapText& Shared();

  // Drops the faces taken so far.
  void SetLocator(TGlyphEngine::TFontLocator locator);

  // Width (the advances) and height (the cell) in pixels.
  TTextExtent TextExtent(const TBitmapFont& font, std::u16string_view text);
  // widths[k]: the width of the first k units, k = 0..size.
  void PrefixWidths(const TBitmapFont& font, std::u16string_view text, std::vector<int>& widths);
  // The text's coverage with its cell's top-left corner at (x, y), clipped to the mask, with the
  // font's underline and strikeout.
  void DrawText(TCoverageMask& mask, const TBitmapFont& font, int x, int y,
                std::u16string_view text);

 private:
  struct TFace;
  struct TSized;
  TSized& Sized(const TBitmapFont& font);
  TFace* FaceFor(const std::string& name, TFontStyles style);
  void RenderOutline(FT_Outline_& outline, TCoverageMask& mask, int pen, int baseline);

  struct TState;
  std::unique_ptr<TState> FState;
};

}  // namespace engine
