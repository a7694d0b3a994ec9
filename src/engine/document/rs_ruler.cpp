/*
 * Draws a measuring scale whose marks adapt to the resolution, in one of four directions. Paint
 * clears the bitmap through the base, fills the scale area, then draws numbers, ticks and the hair
 * line in that order. DrawScale picks a step with ChooseStep and passes it, with the scroll
 * distance in pixels, to DrawNumbers and DrawTicks, which place their marks by the same formula
 * and so stay aligned. Unit, offset and resolution are shared by these steps, and changing them
 * requests a repaint.
 */
#include "engine/document/rs_ruler.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/pixels/canvas32.h"
#include "engine/pixels/round_int.h"

namespace engine {

using platform::TBitmap32;
using platform::TRect;

namespace {

// Offsets beyond this many pixels come from damaged values; the scale is left blank.
constexpr double kMaxScrollPixels = 1e9;

// Millimetres to the unit: f(unit).
double UnitFactor(TRulerUnit unit) {
  switch (unit) {
    case ruCenti:
      return 0.1;
    case ruInch:
      return 1 / 25.4;
    case ruPixel:
      return TRsRuler::kScreenPixelsPerInch / 25.4;
    case ruMilli:
    case ruNone:
      break;
  }
  return 1;
}

// Flips the three colour channels and keeps alpha. Clipping to the bitmap comes first because the
// loop writes through raw pixel pointers; right and bottom are exclusive.
void InvertRect(TBitmap32& bitmap, const TRect& r) {
  const TRect c = platform::IntersectRect(r, bitmap.BoundsRect());
  for (int y = c.Top; y < c.Bottom; ++y)
    for (int x = c.Left; x < c.Right; ++x) *bitmap.PixelPtr(x, y) ^= 0x00FFFFFFu;
}

}  // namespace

// Picks 1, 2 or 5 times a power of ten so that numbered marks lie at least about 32 pixels apart.
// With c = 2.3, e starts at 17.39; one pass makes v 10 and e 1.739, which doubles v to 20, giving
// marks 46 pixels apart.
std::optional<TRsRuler::TStep> TRsRuler::ChooseStep(double c) {
  if (!(c > 0) || !std::isfinite(c)) return std::nullopt;
  double v = 1;
  double e = 40 / c;
  while (e > 10) {
    v *= 10;
    e /= 10;
  }
  // Group puts the long ticks on round values: a step of 5 has ticks of 0.5, so every second one
  // is a whole unit; a step of 2 has ticks of 0.2, so every fifth one is.
  int g = 5;
  if (e >= 6) {
    v *= 10;
  } else if (e >= 2.5) {
    g = 2;
    v *= 5;
  } else if (e >= 1.2) {
    v *= 2;
  }
  return TStep{v, g, c * v};
}

TRsRuler::TRsRuler() : TRsBaseRuler(200, 33) {}

void TRsRuler::SetDirection(TRulerDir value) {
  if (value == FDirection) return;
  const bool wasHorizontal = IsHorizontal();
  FDirection = value;
  // Turning between horizontal and vertical swaps the sides, so the ruler keeps its length and
  // thickness.
  if (wasHorizontal != IsHorizontal()) SetSize(Height(), Width());
  Invalidate();
}

// Goes through millimetres: 2.54 in centimetres is divided by 0.1 to give 25.4, then multiplied by
// 1 / 25.4 to give 1 inch.
double TRsRuler::ConvertOffset(TRulerUnit unit) const {
  return FOffset / UnitFactor(Units()) * UnitFactor(unit);
}

void TRsRuler::SetUnits(TRulerUnit value) {
  if (value == Units()) return;
  // Must precede StoreUnits, because ConvertOffset reads the current unit as its source.
  FOffset = ConvertOffset(value);
  StoreUnits(value);
  Invalidate();
}

double TRsRuler::PixelsPerUnit() const {
  switch (Units()) {
    case ruCenti:
      return 10 * FScreenDpm;
    case ruMilli:
      return FScreenDpm;
    case ruInch:
      return 25.4 * FScreenDpm;
    case ruPixel:
    case ruNone:
      break;
  }
  return 1;
}

// Leaves a strip for the ticks along the edge they grow from. For rdTop with a height of 33 and th
// = 13 the area covers rows 13 to 24, with the ticks below it.
TRect TRsRuler::ScaleArea(int th) const {
  const int w = Width(), h = Height(), e = EdgeWidth();
  switch (FDirection) {
    case rdTop:
      return {e, h - th - 7, w - e, h - 8};
    case rdBottom:
      return {e, 8, w - e, th + 7};
    case rdLeft:
      return {w - th - 6, e, w - 8, h - e};
    case rdRight:
      break;
  }
  return {8, e, th + 6, h - e};
}

void TRsRuler::Paint(TBitmap32& bitmap) {
  TRsBaseRuler::Paint(bitmap);
  if (!Flat()) PaintRaisedEdge(bitmap);
  // Measured after the base Paint, which has handed any pending font to the painter.
  const int th = TextExtent("0").Y;
  FillArea(bitmap, ScaleArea(th));
  DrawScale(bitmap);
  // The hair line is drawn over the scale rather than inverted in place, so a repaint keeps it.
  DrawHairLine(bitmap, th);
}

void TRsRuler::DrawScale(TBitmap32& bitmap) {
  const std::optional<TStep> step = ChooseStep(PixelsPerUnit());
  // A resolution that is not positive has no scale to show (its step search would not end).
  if (!step || !(FScreenDpm > 0)) return;
  const double h = FOffset * FScreenDpm;
  // Written as a negated comparison so that NaN is rejected too; the limit also keeps the mark
  // indexes and pixel positions in integer range.
  if (!(std::abs(h) < kMaxScrollPixels)) return;
  const int length = IsHorizontal() ? Width() : Height();
  DrawNumbers(bitmap, *step, h, length);
  DrawTicks(bitmap, *step, h, length);
}

// Runs from the mark at or before the start to the one at or after the end, so numbers cut by
// either border still appear. With h = 100, l = 46 and length 200, i goes from 2 to 7, and the
// first number is centred at -7. Positions come from the index, so rounding errors do not add up.
void TRsRuler::DrawNumbers(TBitmap32& bitmap, const TStep& step, double h, int length) {
  const double l = step.MarkPixels;
  const auto last = static_cast<int64_t>(std::ceil((h + length) / l));
  for (auto i = static_cast<int64_t>(std::floor(h / l)); i <= last; ++i) {
    const auto value = static_cast<int64_t>(std::llround(static_cast<double>(i) * step.Value));
    DrawNumber(bitmap, RoundInt(-h + l * static_cast<double>(i) + 1),
               std::to_string(FShowMinus ? value : std::llabs(value)));
  }
}

void TRsRuler::DrawNumber(TBitmap32& bitmap, int p, const std::string& text) {
  const platform::TPoint size = TextExtent(text);
  const int w = Width(), h = Height();
  switch (FDirection) {
    case rdTop:
      TextOut(bitmap, p - size.X / 2, h - size.Y - 8, text, 0);
      break;
    case rdBottom:
      TextOut(bitmap, p - size.X / 2, 8, text, 0);
      break;
    case rdLeft:
      // At 90 degrees the text runs upwards from its anchor, so the anchor lies half a text width
      // below p. At 270 degrees it runs downwards and extends to the left, hence the opposite sign
      // and the x of size.Y + 7.
      TextOut(bitmap, w - size.Y - 7, p + size.X / 2, text, 90);
      break;
    case rdRight:
      TextOut(bitmap, size.Y + 7, p - size.X / 2, text, 270);
      break;
  }
}

void TRsRuler::DrawTicks(TBitmap32& bitmap, const TStep& step, double h, int length) {
  const double t = step.MarkPixels / 10;
  const int w = Width(), hh = Height();
  TCanvas32 canvas(bitmap);
  canvas.Pen.Color = platform::ColorToColor32(TickColor());
  const auto last = static_cast<int64_t>(std::ceil((h + length) / t));
  for (auto j = static_cast<int64_t>(std::floor(h / t)); j <= last; ++j) {
    const int p = RoundInt(-h + t * static_cast<double>(j) + 1);
    // The remainder is zero for negative multiples as well, so the long ticks keep their rhythm
    // left of zero.
    const bool big = j % step.Group == 0;
    switch (FDirection) {
      case rdTop:
        canvas.Line({p, hh - 1}, {p, big ? hh - 8 : hh - 6});
        break;
      case rdBottom:
        canvas.Line({p, 0}, {p, big ? 7 : 5});
        break;
      case rdLeft:
        canvas.Line({w - 1, p}, {big ? w - 8 : w - 6, p});
        break;
      case rdRight:
        canvas.Line({0, p}, {big ? 7 : 5, p});
        break;
    }
  }
}

void TRsRuler::DrawHairLine(TBitmap32& bitmap, int th) const {
  if (!FHairLine || FHairLinePos == -1) return;
  // The band ends before to: a line at position 50 inverts pixel 49 alone, while the rectangle
  // style inverts from the start of the scale up to pixel 49.
  const int from = FHairLineStyle == hlsLine ? FHairLinePos - 1 : 1;
  const int to = FHairLinePos;
  const int w = Width(), h = Height();
  TRect band;
  switch (FDirection) {
    case rdTop:
      band = {from, h - th - 7, to, h - 8};
      break;
    case rdBottom:
      band = {from, 8, to, FHairLineStyle == hlsRect ? th + 7 : th + 6};
      break;
    case rdLeft:
      band = {w - th - 6, from, w - 8, to};
      break;
    case rdRight:
      band = {8, from, th + 6, to};
      break;
  }
  InvertRect(bitmap, platform::IntersectRect(band, ScaleArea(th)));
}

}  // namespace engine
