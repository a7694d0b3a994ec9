#pragma once

#include <vector>

#include "engine/fonts/bitmap_text.h"
#include "engine/text/dtp_text_base_shape.h"

namespace engine {

// A text drawn with the bitmap text output: measured at 300 dots per inch, drawn as coverage of
// each span at the paint scale and composed in the font colour.
class TdtpTextShape : public TdtpTextBaseShape {
 public:
  static constexpr const char* kClassName = "TdtpTextShape";
  // Measuring pixels per millimetre (300 dots per inch).
  static constexpr double kMeasureDpm = 11.811023622047244;

  TdtpTextShape() = default;
  const char* ClassName() const override { return kClassName; }

  void UpdateLayout() override;
  void GetTextExtent(int32_t charPos, int32_t charCount, float& width, float& height) override;
  bool GetPrefixExtents(int32_t charPos, int32_t charCount, std::vector<float>& widths) override;
  void PrepareCharMeasure(float scale) override;
  void UpdateCharPositions(TdtpTextSpan& span, float scale) override;
  void PaintDIB(platform::TBitmap32& bitmap, const TdtpPaintInfo& info) override;

 protected:
  // Sizes the font so that the span's text fits its box at the scale (pixels per millimetre);
  // the text's x offset in the box (millimetres) by the alignment.
  float FitFontToSpan(TBitmapFont& font, const TdtpTextSpan& span, float scale);

 private:
  // The span's units.
  std::u16string_view SpanUnits(const TdtpTextSpan& span) const;

  TBitmapFont FMeasureFont;
};

}  // namespace engine
