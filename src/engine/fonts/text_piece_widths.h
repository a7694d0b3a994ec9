#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TdtpFont;
class TdtpFontRenderer;

// The width TdtpFontRenderer::MeasureText gives every piece of one text, each in constant time:
// the advances summed from the start of the text, plus the ink trims of the piece's two ends.
// A word wrap that tries many pieces of a line then costs time linear in the line's length, and
// a text typed into keeps what it measured before the edit point.
class TTextPieceWidths {
 public:
  // Takes the renderer's font, size, spacing and trimming; units are UTF-16 code units.
  TTextPieceWidths(const TdtpFontRenderer& renderer, std::u16string_view units);

  // Whether the widths were taken with this renderer's font, size, spacing and trimming.
  bool Measures(const TdtpFontRenderer& renderer) const;
  // The widths of a changed text: with the same renderer the glyphs before the first changed unit
  // and after the last one are kept and only the sums from the first change are redone; with
  // another renderer everything is measured again.
  void Update(const TdtpFontRenderer& renderer, std::u16string_view units);

  // The width of count units from first (0-based), exactly as MeasureText measures them.
  double Width(size_t first, size_t count) const;
  // A width no piece of count units from first is narrower than: the piece ended by the text's
  // narrowest right trim. It grows with count when Growing over the piece.
  double LowerBound(size_t first, size_t count) const;
  // Whether no character's advance with the spacing is negative among count units from first.
  bool Growing(size_t first, size_t count) const;

 private:
  // What one unit's glyph adds, in glyph units: its advance and what trimming to ink adds when
  // the glyph starts or ends a piece.
  struct TGlyphWidth {
    int32_t Advance;
    int32_t LeftTrim;
    int32_t RightTrim;
  };

  // The widths of units [first, first + count) of FUnits.
  void MeasureGlyphs(const TdtpFontRenderer& renderer, size_t first, size_t count);
  // The sums from unit first on and the narrowest right trim.
  void Sum(size_t first);
  double Scaled(int64_t glyphUnits, size_t count) const;

  const TdtpFont* FFont;
  double FSize;
  double FSpacing;
  bool FTrim;
  std::u16string FUnits;
  std::vector<TGlyphWidth> FGlyphs;
  // FAdvances[k]: the advances of the first k units; FShrinking[k]: how many of them have a
  // negative advance with the spacing.
  std::vector<int64_t> FAdvances;
  std::vector<uint32_t> FShrinking;
  int32_t FNarrowestRightTrim = 0;
};

}  // namespace engine
