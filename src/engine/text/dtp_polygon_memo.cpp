/*
 * Lays out and paints memo text with glyph outlines. The base layout calls MeasurePieces to wrap
 * and GetTextExtent to size each span; both read the widths kept by PieceWidths, so a piece
 * measures the same in both. PaintDIB then draws the finished spans one by one. All of them work
 * on FFont, which Relayout fetches before the layout starts.
 */
#include "engine/text/dtp_polygon_memo.h"

#include <memory>

#include "engine/fonts/dtp_font_manager.h"
#include "engine/shapes/shape_document.h"
#include "engine/text/text_line_cutter.h"
#include "platform/color32.h"
#include "platform/polygon32.h"

namespace engine {

void TdtpPolygonMemo::FindFont() {
  // Without a document or manager the held font stays. The comparison below needs the old FFont,
  // so it comes before the move.
  TdtpFontManager* manager = Document() ? Document()->FontManager() : nullptr;
  if (!manager) return;
  std::shared_ptr<TdtpFont> font = manager->AcquireFont(GetFontName(), GetFontStyle(), FFont);
  // Another font may come to the address of one given back.
  if (font != FFont) FPieceWidths.reset();
  FFont = std::move(font);
}

bool TdtpPolygonMemo::HasFont() {
  if (!FFont) FindFont();
  return FFont != nullptr;
}

TdtpFontRenderer TdtpPolygonMemo::NewRenderer() const {
  // The renderer is made afresh from the current properties and holds a bare pointer to the font,
  // so it must not outlive FFont.
  TdtpFontRenderer renderer(FFont.get());
  renderer.SetSize(GetFontHeight());
  renderer.SetTrimToInk(true);
  renderer.SetCharacterSpacing(CharacterSpacing());
  renderer.SetWordSpacing(WordSpacing());
  renderer.SetUseKerning(UseKerning());
  return renderer;
}

void TdtpPolygonMemo::Loaded() {
  TdtpMemoShape::Loaded();
  FindFont();
}

void TdtpPolygonMemo::Relayout() {
  // The font comes first because GetLineHeight is const and cannot fetch it; the layout would
  // stack the lines with height 0.
  FindFont();
  TdtpMemoShape::Relayout();
}

void TdtpPolygonMemo::SetDocument(IShapeDocument* document) {
  TdtpMemoShape::SetDocument(document);
  // A shape being read takes its font once its own font name is read (Loaded).
  if (!document || !document->IsLoading()) Relayout();
}

float TdtpPolygonMemo::GetLineHeight() const {
  if (!FFont) return 0;
  return static_cast<float>(FFont->GetLineHeight(GetFontHeight())) * 1;
}

void TdtpPolygonMemo::GetTextExtent(int32_t charPos, int32_t charCount, float& width,
                                    float& height) {
  width = 0;
  height = 0;
  if (!HasFont()) return;
  // MeasureText of the units as they are, as the wrap measures them.
  const TdtpFontRenderer renderer = NewRenderer();
  height = static_cast<float>(renderer.GetLineHeight());
  // An empty piece counts as wide as one W, so auto-size still gives an empty text a box with some
  // width.
  if (charCount == 0) {
    width = static_cast<float>(TTextPieceWidths(renderer, u"W").Width(0, 1));
    return;
  }
  const std::u16string_view units = SubUnits(charPos, charCount);
  // SubUnits returns a view into WideText(), so the pointer difference is the clamped zero-based
  // start: charPos 4 gives 3.
  const auto first = static_cast<size_t>(units.data() - WideText().data());
  width = static_cast<float>(PieceWidths().Width(first, units.size()));
}

const TTextPieceWidths& TdtpPolygonMemo::PieceWidths() {
  const TdtpFontRenderer renderer = NewRenderer();
  if (!FPieceWidths)
    FPieceWidths.emplace(renderer, WideText());
  else if (FPieceWidthsRevision != TextRevision() || !FPieceWidths->Measures(renderer))
    FPieceWidths->Update(renderer, WideText());
  // TextRevision grows with each StoreText, so an equal revision means the widths still belong to
  // this text.
  FPieceWidthsRevision = TextRevision();
  return *FPieceWidths;
}

void TdtpPolygonMemo::MeasurePieces(TTextLineCutter& cutter, int32_t lineStart, int32_t lineEnd) {
  if (!HasFont()) {
    TdtpMemoShape::MeasurePieces(cutter, lineStart, lineEnd);
    return;
  }
  // The cutter lives for one line's layout, in which the text does not change.
  const TTextPieceWidths* widths = &PieceWidths();
  cutter.Measure = [widths](int32_t a, int32_t count) {
    return static_cast<float>(widths->Width(static_cast<size_t>(a), static_cast<size_t>(count)));
  };
  const auto start = static_cast<size_t>(lineStart);
  if (widths->Growing(start, static_cast<size_t>(lineEnd - lineStart)))
    cutter.SetLowerBound([widths](int32_t a, int32_t count) {
      return static_cast<float>(
          widths->LowerBound(static_cast<size_t>(a), static_cast<size_t>(count)));
    });
}

void TdtpPolygonMemo::UpdateCharPositions(TdtpTextSpan& span, float) {
  if (!HasFont()) return;
  // The positions written are relative to the span's left edge; BuildCharPositions adds span.Left
  // afterwards.
  NewRenderer().GetCharPositions(span.Units(), SpanCharPositions(span));
}

void TdtpPolygonMemo::PaintDIB(platform::TBitmap32& bitmap, const TdtpPaintInfo&) {
  if (!HasFont()) return;
  TdtpFontRenderer renderer = NewRenderer();
  const float ascent = static_cast<float>(renderer.GetAscent());
  const double scale = Transform().a;
  const platform::TColor32 color = platform::Color32FromColor(GetFontColor());
  platform::TPolygon32 polygon;
  polygon.SetFillMode(platform::pfWinding);
  for (int i = 0; i < GetSpanCount(); ++i) {
    const TdtpTextSpan& span = *GetSpan(i);
    // Top is the upper edge of the line while the outline is placed by its baseline: Top 10 with
    // ascent 4 draws at local y 14.
    const platform::TFloatPoint origin = LocalToDevice({span.Left, span.Top + ascent});
    polygon.Clear();
    renderer.AddTextOutline(span.Units(), polygon, origin.X, origin.Y, scale);
    polygon.Draw(bitmap, color);
  }
}

}  // namespace engine
