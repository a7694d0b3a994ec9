#include "engine/fonts/text_piece_widths.h"

#include <algorithm>

#include "engine/fonts/dtp_font_renderer.h"

namespace engine {

namespace {

// What trimming to ink adds at a piece's first and last glyph, in glyph units.
int32_t LeftTrim(const TdtpGlyph& glyph) { return glyph.OriginX() < 0 ? -glyph.OriginX() : 0; }
int32_t RightTrim(const TdtpGlyph& glyph) {
  return glyph.OriginX() + glyph.BlackBoxX() - glyph.Advance();
}

}  // namespace

TTextPieceWidths::TTextPieceWidths(const TdtpFontRenderer& renderer, std::u16string_view units)
    : FSize(renderer.Size()),
      FSpacing(renderer.CharacterSpacing() * 1000),
      FTrim(renderer.TrimToInk()) {
  const size_t n = units.size();
  FAdvances.reserve(n + 1);
  FAdvances.push_back(0);
  if (FTrim) {
    FLeftTrims.reserve(n);
    FRightTrims.reserve(n);
  }
  for (const char16_t code : units) {
    const TdtpGlyph& glyph = renderer.Font()->GetGlyph(code);
    FAdvances.push_back(FAdvances.back() + glyph.Advance());
    FGrowing = FGrowing && glyph.Advance() + FSpacing >= 0;
    if (!FTrim) continue;
    FLeftTrims.push_back(LeftTrim(glyph));
    FRightTrims.push_back(RightTrim(glyph));
  }
  if (!FRightTrims.empty())
    FNarrowestRightTrim = *std::min_element(FRightTrims.begin(), FRightTrims.end());
}

// The sum of whole glyph units is exact, so the result does not depend on the order of adding.
double TTextPieceWidths::Scaled(int64_t glyphUnits, size_t count) const {
  double w = static_cast<double>(glyphUnits);
  if (FSpacing != 0 && count > 1) w += FSpacing * static_cast<double>(count - 1);
  return w * FSize / 1000;
}

double TTextPieceWidths::Width(size_t first, size_t count) const {
  if (count == 0) return 0;
  int64_t w = FAdvances[first + count] - FAdvances[first];
  if (FTrim) w += FLeftTrims[first] + FRightTrims[first + count - 1];
  return Scaled(w, count);
}

double TTextPieceWidths::LowerBound(size_t first, size_t count) const {
  if (count == 0) return 0;
  int64_t w = FAdvances[first + count] - FAdvances[first];
  if (FTrim) w += FLeftTrims[first] + FNarrowestRightTrim;
  return Scaled(w, count);
}

}  // namespace engine
