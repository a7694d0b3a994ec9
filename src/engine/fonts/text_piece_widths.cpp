/*
 * Keeps running sums over a text's glyph measurements, so that the width of a piece is a
 * difference of two sums plus corrections at its ends. MeasureGlyphs fills the per-unit records
 * and Sum then builds the prefix arrays from them, so both run in that order after a change of
 * text. The arrays hold one entry more than the text, which lets a piece reach its very end.
 */
#include "engine/fonts/text_piece_widths.h"

#include <algorithm>

#include "engine/fonts/dtp_font_renderer.h"

namespace engine {

TTextPieceWidths::TTextPieceWidths(const TdtpFontRenderer& renderer, std::u16string_view units)
    : FFont(renderer.Font()),
      FSize(renderer.Size()),
      FSpacing(renderer.CharacterSpacing() * 1000),
      FTrim(renderer.TrimToInk()),
      FUnits(units) {
  MeasureGlyphs(renderer, 0, FUnits.size());
  Sum(0);
}

bool TTextPieceWidths::Measures(const TdtpFontRenderer& renderer) const {
  return renderer.Font() == FFont && renderer.Size() == FSize &&
         renderer.CharacterSpacing() * 1000 == FSpacing && renderer.TrimToInk() == FTrim;
}

void TTextPieceWidths::Update(const TdtpFontRenderer& renderer, std::u16string_view units) {
  if (!Measures(renderer)) {
    *this = TTextPieceWidths(renderer, units);
    return;
  }
  const std::u16string_view old(FUnits);
  const size_t first = static_cast<size_t>(
      std::mismatch(old.begin(), old.end(), units.begin(), units.end()).first - old.begin());
  // The common tail may not overlap the common head. For "aa" changed to "aaa", first is 2, so
  // most is 0, nothing is removed and one unit is inserted.
  const size_t most = std::min(old.size(), units.size()) - first;
  const size_t kept = static_cast<size_t>(
      std::mismatch(old.rbegin(), old.rbegin() + static_cast<ptrdiff_t>(most), units.rbegin())
          .first -
      old.rbegin());
  const size_t removed = old.size() - first - kept;
  const size_t inserted = units.size() - first - kept;
  FUnits.replace(first, removed, units.substr(first, inserted));
  const auto at = FGlyphs.begin() + static_cast<ptrdiff_t>(first);
  // The blank records keep FGlyphs in step with FUnits, so the kept tail already sits at its new
  // indices when MeasureGlyphs fills the gap.
  FGlyphs.insert(FGlyphs.erase(at, at + static_cast<ptrdiff_t>(removed)), inserted, {});
  MeasureGlyphs(renderer, first, inserted);
  Sum(first);
}

void TTextPieceWidths::MeasureGlyphs(const TdtpFontRenderer& renderer, size_t first, size_t count) {
  FGlyphs.resize(FUnits.size());
  for (size_t i = first; i < first + count; ++i) {
    const TdtpGlyph& glyph = renderer.Font()->GetGlyph(FUnits[i]);
    // With advance 500, origin -20 and black box 480 the trims are 20 and -40, so the glyph alone
    // measures 480.
    FGlyphs[i] = {glyph.Advance(), glyph.OriginX() < 0 ? -glyph.OriginX() : 0,
                  glyph.OriginX() + glyph.BlackBoxX() - glyph.Advance()};
  }
}

void TTextPieceWidths::Sum(size_t first) {
  const size_t n = FUnits.size();
  FAdvances.resize(n + 1);
  FShrinking.resize(n + 1);
  FAdvances[0] = 0;
  FShrinking[0] = 0;
  // Entries up to first depend only on unchanged units and stay valid.
  for (size_t k = first; k < n; ++k) {
    FAdvances[k + 1] = FAdvances[k] + FGlyphs[k].Advance;
    FShrinking[k + 1] = FShrinking[k] + (FGlyphs[k].Advance + FSpacing < 0 ? 1 : 0);
  }
  FNarrowestRightTrim = 0;
  if (!FTrim || n == 0) return;
  // This scans all glyphs, since the edit may have removed the narrowest one.
  FNarrowestRightTrim = std::ranges::min(FGlyphs, {}, &TGlyphWidth::RightTrim).RightTrim;
}

// The sum of whole glyph units is exact, so the result does not depend on the order of adding.
double TTextPieceWidths::Scaled(int64_t glyphUnits, size_t count) const {
  double w = static_cast<double>(glyphUnits);
  // Spacing falls between units only: three units have two gaps.
  if (FSpacing != 0 && count > 1) w += FSpacing * static_cast<double>(count - 1);
  return w * FSize / 1000;
}

double TTextPieceWidths::Width(size_t first, size_t count) const {
  if (count == 0) return 0;
  int64_t w = FAdvances[first + count] - FAdvances[first];
  if (FTrim) w += FGlyphs[first].LeftTrim + FGlyphs[first + count - 1].RightTrim;
  return Scaled(w, count);
}

double TTextPieceWidths::LowerBound(size_t first, size_t count) const {
  if (count == 0) return 0;
  int64_t w = FAdvances[first + count] - FAdvances[first];
  if (FTrim) w += FGlyphs[first].LeftTrim + FNarrowestRightTrim;
  return Scaled(w, count);
}

bool TTextPieceWidths::Growing(size_t first, size_t count) const {
  return FShrinking[first + count] == FShrinking[first];
}

}  // namespace engine
