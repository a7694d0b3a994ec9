// TMemoShape: painting in the new style (glyph outlines) and the old style (the platform's text
// output at page resolution).
#include <algorithm>

#include "album/document/document.h"
#include "album/document/page.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/old_style_text.h"
#include "platform/color.h"
#include "platform/delphi_math.h"

namespace album {
namespace {

// Where neither the page nor the document knows its resolution.
constexpr int kFallbackDpi = 300;

}  // namespace

platform::TColor32 TMemoShape::BackgroundColor32() const {
  const int alpha = std::clamp(FFonsTransparent, 0, 255);
  return platform::SetAlpha(platform::ColorToColor32(FColorFons), static_cast<uint8_t>(alpha));
}

int TMemoShape::PageDpi() const {
  if (auto* page = dynamic_cast<TPage*>(Parent()); page && page->GetDotsPerInch() > 0)
    return page->GetDotsPerInch();
  if (TDocument* document = AlbumDocument()) {
    const double dpi = document->Resolution().GetDotsPerInch();
    if (dpi > 0) return static_cast<int>(platform::DelphiRound(dpi));
  }
  return kFallbackDpi;
}

platform::TRect TMemoShape::DeviceRect() const {
  return {GetDeviceLeft(), GetDeviceTop(), GetDeviceRight(), GetDeviceBottom()};
}

TOldStyleText TMemoShape::OldStyleRenderer(const std::string& fontName, engine::TFontStyles style) {
  TOldStyleText::TBox box;
  box.FontName = fontName;
  box.FontStyle = style;
  box.FontHeightMm = GetFontHeight();
  box.FontColor = platform::ColorToColor32(GetFontColor());
  box.Width = DocWidth();
  box.Height = DocHeight();
  box.Dpi = PageDpi();
  box.WordWrap = WordWrap();
  box.Alignment = Alignment();
  box.VertAlign = VertAlign();
  return TOldStyleText(box);
}

void TMemoShape::FillBackground(platform::TBitmap32& bitmap) const {
  bitmap.FillRectS(DeviceRect(), BackgroundColor32());
}

void TMemoShape::NotePaint(const engine::TdtpPaintInfo& info) {
  FLastPaintMode = info.Mode;
  FLastPaintScale = info.Scale;
}

void TMemoShape::PaintDIB(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) {
  NotePaint(info);
  const bool output = info.Mode == engine::dtTransparent;
  if (output && !HasOwnText() && !GetAlwaysPrint()) return;
  if (!FOldStyle && output && Text().empty() && !GetAlwaysPrint()) return FillBackground(bitmap);
  TdtpPolygonMemo::PaintDIB(bitmap, info);
}

void TMemoShape::PaintForeground(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) {
  if (FOldStyle) return RenderOldStyleText(bitmap);
  TdtpPolygonMemo::PaintForeground(bitmap, info);
}

void TMemoShape::RenderOldStyleText(platform::TBitmap32& target) {
  const bool draws = FLastPaintMode != engine::dtTransparent || (!Text().empty() && HasOwnText()) ||
                     GetAlwaysPrint();
  if (!draws) return FillBackground(target);
  DrawOldStyle(target, GetFontName(), GetFontStyle());
}

void TMemoShape::DrawOldStyle(platform::TBitmap32& target, const std::string& fontName,
                              engine::TFontStyles style) {
  const TOldStyleText renderer = OldStyleRenderer(fontName, style);
  const platform::TColor32 background =
      FFonsTransparent != 0 ? BackgroundColor32()
                            : platform::SetAlpha(platform::ColorToColor32(GetFontColor()), 0);
  const platform::TBitmap32 rendered = renderer.Render(renderer.Lines(WideText()), background);
  TOldStyleText::StretchOnto(rendered, target, DeviceRect(),
                             static_cast<engine::TDeviceType>(FLastPaintMode));
}

}  // namespace album
