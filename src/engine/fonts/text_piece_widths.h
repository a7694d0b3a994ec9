#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class TdtpFontRenderer;

// The width TdtpFontRenderer::MeasureText gives every piece of one text, each in constant time:
// the advances summed from the start of the text, plus the ink trims of the piece's two ends.
// A word wrap that tries many pieces of a line then costs time linear in the line's length.
class TTextPieceWidths {
 public:
  // Takes the renderer's font, size, spacing and trimming; units are UTF-16 code units.
  TTextPieceWidths(const TdtpFontRenderer& renderer, std::u16string_view units);

  // The width of count units from first (0-based), exactly as MeasureText measures them.
  double Width(size_t first, size_t count) const;
  // A width no piece of count units from first is narrower than: the piece ended by the text's
  // narrowest right trim. It grows with count when Growing.
  double LowerBound(size_t first, size_t count) const;
  // Whether no character's advance with the spacing is negative.
  bool Growing() const { return FGrowing; }

 private:
  double Scaled(int64_t glyphUnits, size_t count) const;

  double FSize;
  double FSpacing;
  bool FTrim;
  bool FGrowing = true;
  // FAdvances[k]: the advances of the first k units.
  std::vector<int64_t> FAdvances;
  std::vector<int32_t> FLeftTrims;
  std::vector<int32_t> FRightTrims;
  int32_t FNarrowestRightTrim = 0;
};

}  // namespace engine
