#pragma once

#include <memory>
#include <optional>

#include "engine/fonts/dtp_font.h"
#include "engine/fonts/dtp_font_renderer.h"
#include "engine/fonts/text_piece_widths.h"
#include "engine/text/dtp_memo_shape.h"

namespace engine {

// A memo drawn from the engine's glyph outlines, so that it looks the same at every scale and in
// print. Its font comes from the document's font manager; without one the memo measures 0 x 0
// and paints nothing.
class TdtpPolygonMemo : public TdtpMemoShape {
 public:
  static constexpr const char* kClassName = "TdtpPolygonMemo";

  TdtpPolygonMemo() = default;
  const char* ClassName() const override { return kClassName; }

  // Takes the font of the name and style from the document's font manager.
  void FindFont();
  // FindFont when no font is held yet; whether one is held.
  bool HasFont();
  TdtpFont* Font() const { return FFont.get(); }

  void Loaded() override;
  void PaintDIB(platform::TBitmap32& bitmap, const TdtpPaintInfo& info) override;
  void SetDocument(IShapeDocument* document) override;
  void UpdateLayout() override {}
  // 0 until the font is found (Relayout, Loaded and SetDocument find it).
  float GetLineHeight() const override;
  void GetTextExtent(int32_t charPos, int32_t charCount, float& width, float& height) override;
  // The pixel-text prefix widths do not apply to ink-trimmed outlines.
  bool GetPrefixExtents(int32_t, int32_t, std::vector<float>&) override { return false; }
  // Every piece from the line's advances and ink trims, as GetTextExtent measures it.
  void MeasurePieces(TTextLineCutter& cutter, int32_t lineStart, int32_t lineEnd) override;
  void Relayout() override;
  void PrepareCharMeasure(float /*scale*/) override {}
  void UpdateCharPositions(TdtpTextSpan& span, float scale) override;

 protected:
  // A renderer on the held font with the shape's size and spacing, trimmed to ink. Only with a
  // font.
  TdtpFontRenderer NewRenderer() const;

 private:
  // The piece widths of the whole text with the current renderer, kept from one layout to the
  // next and brought up to date from the edit point. Only with a font.
  const TTextPieceWidths& PieceWidths();

  std::shared_ptr<TdtpFont> FFont;
  std::optional<TTextPieceWidths> FPieceWidths;
  uint64_t FPieceWidthsRevision = 0;
};

}  // namespace engine
