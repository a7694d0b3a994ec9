/*
 * Converts a text box's millimetres to dots, breaks its text into lines and paints them into a
 * bitmap that is then stretched onto a target. The constructor fixes the font height in dots, and
 * that one font serves measuring, wrapping, line spacing and drawing, so the breaks and the
 * alignment rest on the same widths. The result of Lines goes to Render, and the bitmap from
 * Render to StretchOnto, which is static and needs nothing of the box.
 */
#include "album/shapes/old_style_text.h"

#include <algorithm>
#include <memory>

#include "album/shapes/text_line_wrap.h"
#include "engine/pixels/convolution.h"
#include "engine/text/dtp_text_base_shape.h"
#include "platform/delphi_math.h"
#include "platform/resamplers.h"
#include "platform/stretch_transfer.h"

namespace album {
namespace {

using engine::TdtpTextBaseShape;

int Rounded(double value) { return static_cast<int>(platform::DelphiRound(value)); }

void TrimLineBreaks(std::u16string& line) {
  while (!line.empty() && (line.back() == u'\r' || line.back() == u'\n')) line.pop_back();
}

void StretchLinear(const platform::TBitmap32& source, platform::TBitmap32& target,
                   const platform::TRect& rect) {
  platform::StretchTransfer(target, rect, target.ClipRect(), source, source.BoundsRect(),
                            platform::TLinearResampler(), platform::dmOpaque);
}

}  // namespace

TOldStyleText::TOldStyleText(const TBox& box) : FBox(box) {
  FFont.Name = box.FontName;
  FFont.Style = box.FontStyle;
  FFont.Height = Rounded(box.FontHeightMm * box.Dpi / 25.4);
}

// There are 25.4 mm to the inch: at 300 dpi, 50.8 mm gives 600 dots.
int TOldStyleText::Dots(float millimetres) const { return Rounded(FBox.Dpi * millimetres / 25.4); }

int TOldStyleText::TextWidth(std::u16string_view line) const {
  return engine::TBitmapText::Shared().TextExtent(FFont, line).Width;
}

std::vector<std::u16string> TOldStyleText::Lines(std::u16string_view text) const {
  if (!FBox.WordWrap) return TTextLineWrap::SplitTextLines(text);
  auto measure = [this](std::u16string_view piece, std::vector<int>& widths) {
    engine::TBitmapText::Shared().PrefixWidths(FFont, piece, widths);
  };
  return TTextLineWrap::WrapTextLines(measure, text, Dots(FBox.Width));
}

platform::TBitmap32 TOldStyleText::Render(std::vector<std::u16string> lines,
                                          platform::TColor32 background) const {
  // A line wider than the box widens the bitmap, whereas the height stays the box's however many
  // lines there are.
  int width = Dots(FBox.Width);
  for (std::u16string& line : lines) {
    TrimLineBreaks(line);
    width = std::max(width, TextWidth(line));
  }
  const int height = Dots(FBox.Height);
  platform::TBitmap32 rendered(std::max(width, 0), std::max(height, 0));
  rendered.Clear(background);
  rendered.SetCombineMode(platform::cmMerge);
  const int n = static_cast<int>(lines.size()), lineHeight = LineHeight();
  for (int t = 0; t < n; ++t) {
    const int w = TextWidth(lines[t]);
    int x = 0, y = t * lineHeight;
    if (FBox.Alignment == TdtpTextBaseShape::taRight) x = rendered.Width() - w;
    if (FBox.Alignment == TdtpTextBaseShape::taCenter) x = (rendered.Width() - w) / 2;
    // With a height of 100 dots and 3 lines of 20, the block starts at (100 - 60) / 2 = 20. With
    // more lines than fit, the offset turns negative and the first lines start above the bitmap.
    if (FBox.VertAlign == TdtpTextBaseShape::vaCenter) y += (height - n * lineHeight) / 2;
    if (FBox.VertAlign == TdtpTextBaseShape::vaBottom) y += height - n * lineHeight;
    engine::TCoverageMask mask(rendered.BoundsRect());
    engine::TBitmapText::Shared().DrawText(mask, FFont, x, y, lines[t]);
    for (int py = mask.Bounds.Top; py < mask.Bounds.Bottom; ++py)
      for (int px = mask.Bounds.Left; px < mask.Bounds.Right; ++px)
        if (const uint8_t coverage = mask.At(px, py))
          rendered.BlendPixelCoverage(px, py, FBox.FontColor, coverage);
  }
  return rendered;
}

void TOldStyleText::StretchOnto(const platform::TBitmap32& rendered, platform::TBitmap32& target,
                                const platform::TRect& rect, engine::TDeviceType mode) {
  if (rendered.Empty() || rect.Width() <= 0 || rect.Height() <= 0) return;
  // Printer output goes straight to the target and is clipped there; the other modes first build a
  // bitmap of exactly the rectangle's size.
  if (mode == engine::dtPrinter) return StretchLinear(rendered, target, rect);
  platform::TBitmap32 stretched(rect.Width(), rect.Height());
  if (mode == engine::dtScreen) {
    StretchLinear(rendered, stretched, stretched.BoundsRect());
    // Sharpening the separate bitmap keeps the target's own pixels out of the filter.
    SharpenBitmap(stretched);
  } else {
    platform::TBitmap32 larger(Rounded(rendered.Width() * 1.1), Rounded(rendered.Height() * 1.1));
    StretchLinear(rendered, larger, larger.BoundsRect());
    StretchLinear(larger, stretched, stretched.BoundsRect());
  }
  target.Draw(rect.Left, rect.Top, stretched);
}

void TOldStyleText::SharpenBitmap(platform::TBitmap32& bitmap) {
  engine::Convolve3x3WithAlpha(engine::kSharpenKernel, engine::kSharpenDivisor, bitmap);
}

}  // namespace album
