/*
 * Keeps the size, colours, font and text painter the rulers share, and turns changes to them into
 * repaint requests. Setters compare before they store, so setting an equal value causes no
 * repaint. A changed font or painter is only marked as pending; the base Paint passes the font on.
 * Derived classes therefore call the base Paint first, then measure, fill and write through the
 * protected helpers.
 */
#include "engine/document/rs_base_ruler.h"

#include "engine/pixels/canvas32.h"

namespace engine {

using platform::ColorToColor32;
using platform::TBitmap32;

TRsBaseRuler::TRsBaseRuler(int width, int height) : FWidth(width), FHeight(height) {}

void TRsBaseRuler::Invalidate() {
  if (OnInvalidate) OnInvalidate();
}

void TRsBaseRuler::SetSize(int width, int height) {
  if (width == FWidth && height == FHeight) return;
  FWidth = width;
  FHeight = height;
  Invalidate();
}

void TRsBaseRuler::SetColor(platform::TColor value) { Store(FColor, value); }
void TRsBaseRuler::SetVisible(bool value) { Store(FVisible, value); }
void TRsBaseRuler::SetFlat(bool value) { Store(FFlat, value); }
void TRsBaseRuler::SetScaleColor(platform::TColor value) { Store(FScaleColor, value); }
void TRsBaseRuler::SetTickColor(platform::TColor value) { Store(FTickColor, value); }

void TRsBaseRuler::SetFont(const TRulerFont& font) {
  if (font == FFont) return;
  FFont = font;
  FFontsNeeded = true;
  Invalidate();
}

void TRsBaseRuler::SetTextPainter(IRulerTextPainter* painter) {
  FTextPainter = painter;
  FFontsNeeded = true;
  Invalidate();
}

// The flag drops even without a painter. SetTextPainter raises it again, so a painter attached
// later still gets the font.
void TRsBaseRuler::CreateFonts() {
  if (FTextPainter) FTextPainter->SetFont(FFont);
  FFontsNeeded = false;
}

void TRsBaseRuler::Paint(TBitmap32& bitmap) {
  bitmap.SetSize(FWidth, FHeight);
  bitmap.Clear(ColorToColor32(FColor));
  if (FFontsNeeded) CreateFonts();
}

// The pen position carries over between the calls: the shadow starts at the top right, where the
// highlight ended.
void TRsBaseRuler::PaintRaisedEdge(TBitmap32& bitmap) const {
  if (FWidth <= 0 || FHeight <= 0) return;
  TCanvas32 canvas(bitmap);
  canvas.Pen.Color = ColorToColor32(platform::clBtnHighlight);
  canvas.MoveTo(0, FHeight - 1);
  canvas.LineTo(0, 0);
  canvas.LineTo(FWidth - 1, 0);
  canvas.Pen.Color = ColorToColor32(platform::clBtnShadow);
  canvas.LineTo(FWidth - 1, FHeight - 1);
  canvas.LineTo(0, FHeight - 1);
}

// Without a painter the size is zero, so callers lay out with a text height of 0.
platform::TPoint TRsBaseRuler::TextExtent(const std::string& text) const {
  return FTextPainter ? FTextPainter->TextExtent(text) : platform::TPoint{};
}

void TRsBaseRuler::TextOut(TBitmap32& bitmap, int x, int y, const std::string& text,
                           int angle) const {
  if (FTextPainter) FTextPainter->TextOut(bitmap, x, y, text, angle, ColorToColor32(FFont.Color));
}

void TRsBaseRuler::FillArea(TBitmap32& bitmap, const platform::TRect& r) const {
  bitmap.FillRectS(r, ColorToColor32(FScaleColor));
}

}  // namespace engine
