/*
 * Measures and draws the spans of a single-font text through the shared TBitmapText, whose fonts
 * have whole-pixel heights. Layout measures with FMeasureFont at kMeasureDpm, so UpdateLayout has
 * to run before the extents are asked for. Caret positions and painting work at their own scale
 * and refit the font to each span's box through FitFontToSpan, which makes caret and glyphs agree
 * when the scales are equal. The caret pass overwrites FMeasureFont, so a later layout must set it
 * up again.
 */
#include "engine/text/dtp_text_shape.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/color32.h"
#include "platform/delphi_math.h"

namespace engine {

namespace {

// The largest pixel height the bitmap text output draws at.
constexpr int kMaxPixelHeight = 0xFFFF;

// A pixel height; heights from a damaged file (not finite, or huge) stay within the output's.
int RoundHeight(double height) {
  if (!std::isfinite(height)) return 0;
  const double limit = kMaxPixelHeight;
  // Clamped before the cast, because converting a double beyond int's range is undefined. The
  // finite test comes first since clamp lets NaN through.
  return static_cast<int>(platform::DelphiRound(std::clamp(height, -limit, limit)));
}

bool Outside(const TTextExtent& size, float bw, float bh) {
  return size.Width > bw || size.Height > bh;
}

// Not the opposite of Outside: a text that equals the box in one dimension and does not exceed it
// in the other is neither, and FitFontToSpan then keeps the font as it is.
bool Inside(const TTextExtent& size, float bw, float bh) {
  return size.Width < bw && size.Height < bh;
}

}  // namespace

std::u16string_view TdtpTextShape::SpanUnits(const TdtpTextSpan& span) const {
  // A view into the shape's own text, valid until that text changes. CharPos must be at least 1,
  // and substr throws if it starts beyond the end.
  return std::u16string_view(WideText())
      .substr(static_cast<size_t>(span.CharPos - 1), static_cast<size_t>(span.CharCount));
}

void TdtpTextShape::UpdateLayout() {
  FMeasureFont = {GetFontName(), -RoundHeight(GetFontHeight() * kMeasureDpm), GetFontStyle()};
}

void TdtpTextShape::PrepareCharMeasure(float scale) {
  FMeasureFont = {GetFontName(), -RoundHeight(GetFontHeight() * scale), GetFontStyle()};
}

void TdtpTextShape::GetTextExtent(int32_t charPos, int32_t charCount, float& width, float& height) {
  // The "W" gives an empty line a height, and charPos is then not used at all.
  const std::u16string_view text = charCount == 0 ? std::u16string_view(u"W")
                                                  : std::u16string_view(WideText())
                                                        .substr(static_cast<size_t>(charPos - 1),
                                                                static_cast<size_t>(charCount));
  const TTextExtent size = TBitmapText::Shared().TextExtent(FMeasureFont, text);
  width = static_cast<float>(size.Width / kMeasureDpm);
  height = static_cast<float>(size.Height / kMeasureDpm);
}

bool TdtpTextShape::GetPrefixExtents(int32_t charPos, int32_t charCount,
                                     std::vector<float>& widths) {
  std::vector<int> pixels;
  TBitmapText::Shared().PrefixWidths(
      FMeasureFont,
      std::u16string_view(WideText())
          .substr(static_cast<size_t>(charPos - 1), static_cast<size_t>(charCount)),
      pixels);
  widths.resize(pixels.size());
  std::transform(pixels.begin(), pixels.end(), widths.begin(),
                 [](int w) { return static_cast<float>(w / kMeasureDpm); });
  return true;
}

// Changes font.Height in place and returns the shift in millimetres that aligns the text in its
// box. The font must therefore be used after this call, not before.
float TdtpTextShape::FitFontToSpan(TBitmapFont& font, const TdtpTextSpan& span, float scale) {
  TBitmapText& output = TBitmapText::Shared();
  const std::u16string_view text = SpanUnits(span);
  const float bw = span.Width * scale;
  const float bh = span.Height * scale;
  int height = std::abs(font.Height);
  auto measureAt = [&](int h) {
    font.Height = -h;
    return output.TextExtent(font, text);
  };
  TTextExtent size = output.TextExtent(font, text);
  // Shrinks until neither dimension exceeds the box, or grows until one reaches it and then steps
  // back. In a box of 100 x 20 pixels, a text of 96 x 18 at height 15 and 102 x 19 at height 16
  // ends at 15.
  if (Outside(size, bw, bh)) {
    // Never below 1 pixel: a height of 0 would be the output's default size.
    while (height > 1 && Outside(size, bw, bh)) size = measureAt(--height);
  } else if (Inside(size, bw, bh)) {
    // A text that measures 0 x 0 at every size would grow for ever: twice the box is enough.
    const double room = std::ceil(bh) * 2 + 2;
    // A box 20.3 pixels high gives 21 * 2 + 2 = 44. The comparison is made in double, so an
    // infinite or NaN height takes kMaxPixelHeight and never reaches the cast.
    const int limit = room < kMaxPixelHeight ? static_cast<int>(room) : kMaxPixelHeight;
    while (height < limit && Inside(size, bw, bh)) size = measureAt(++height);
    size = measureAt(std::max(height - 1, 1));
  }
  size = output.TextExtent(font, text);
  // With a box of 100 pixels, a text of 90 and a scale of 10, the free room is 1 mm: right
  // alignment shifts by 1, centring by 0.5. It is negative if the text is too wide even at 1
  // pixel.
  const float offset = (bw - static_cast<float>(size.Width)) / scale;
  if (Alignment() == taRight) return offset;
  if (Alignment() == taCenter) return offset / 2;
  return 0;
}

void TdtpTextShape::UpdateCharPositions(TdtpTextSpan& span, float scale) {
  if (span.CharCount == 0) return;
  // Has to come before PrefixWidths, which measures with the height chosen here.
  const float offset = FitFontToSpan(FMeasureFont, span, scale);
  std::vector<int> prefix;
  TBitmapText::Shared().PrefixWidths(FMeasureFont, SpanUnits(span), prefix);
  const std::span<platform::TFloatPoint> positions = SpanCharPositions(span);
  // Pixels become millimetres within the span: a prefix of 30 at scale 10 with offset 0.5 gives
  // 3.5.
  for (size_t i = 0; i < positions.size(); ++i)
    positions[i].X = static_cast<float>(prefix[i]) / scale + offset;
}

void TdtpTextShape::PaintDIB(platform::TBitmap32& bitmap, const TdtpPaintInfo& info) {
  const float s = info.Scale;
  // One font serves all spans, so each search starts from the height that fitted the previous span
  // and usually needs few steps.
  TBitmapFont font{GetFontName(), RoundHeight(GetFontHeight() * s), GetFontStyle()};
  const platform::TColor32 color = platform::Color32FromColor(GetFontColor());
  for (int i = 0; i < GetSpanCount(); ++i) {
    const TdtpTextSpan& span = *GetSpan(i);
    if (span.CharCount == 0) continue;
    const float offset = FitFontToSpan(font, span, s);
    const platform::TPoint a = LocalToDevicePoint({span.Left + offset, span.Top});
    const platform::TPoint b =
        LocalToDevicePoint({span.Left + offset + span.Width, span.Top + span.Height});
    // A mirrored shape can swap the corners, and the mask needs them in order.
    const platform::TRect box{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X),
                              std::max(a.Y, b.Y)};
    const platform::TRect& clip = bitmap.ClipRect();
    // The mask covers just the visible part of the box, so a span outside the clip costs no
    // drawing. DrawText still gets the unclipped corner, which cuts the text at the clip edge
    // instead of shifting it.
    TCoverageMask mask({std::max(box.Left, clip.Left), std::max(box.Top, clip.Top),
                        std::min(box.Right, clip.Right), std::min(box.Bottom, clip.Bottom)});
    if (mask.Values.empty()) continue;
    TBitmapText::Shared().DrawText(mask, font, box.Left, box.Top, SpanUnits(span));
    for (int y = mask.Bounds.Top; y < mask.Bounds.Bottom; ++y)
      for (int x = mask.Bounds.Left; x < mask.Bounds.Right; ++x)
        if (const uint8_t coverage = mask.At(x, y))
          bitmap.BlendPixelCoverage(x, y, color, coverage);
  }
}

}  // namespace engine
