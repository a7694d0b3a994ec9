/*
 * Draws aliased lines, rectangles and ellipses pixel by pixel onto a bitmap. Outlines from LineTo
 * go through PenPixel, which applies dots and width, and fills go through BrushPixel; both end in
 * PutPixel, which clips. The pen position and dot step carry over from one LineTo to the next
 * until MoveTo restarts the pattern.
 */
#include "engine/pixels/canvas32.h"

#include <cstdlib>

namespace engine {

using platform::TColor32;

namespace {
// A dotted pen draws 3 pixels and leaves 3 out.
constexpr int kDotRun = 3;
}  // namespace

void TCanvas32::PutPixel(int x, int y, TColor32 color, TPenMode mode) {
  if (!FBitmap.ClipRect().Contains(x, y)) return;
  TColor32& pixel = *FBitmap.PixelPtr(x, y);
  // Masking the colour keeps the pixel's own alpha under XOR, while a copy replaces it.
  pixel = mode == pmXor ? pixel ^ (color & 0x00FFFFFFu) : color;
  if (ClearsAlpha) pixel &= 0x00FFFFFFu;
}

void TCanvas32::PenPixel(int x, int y) {
  const bool on = Pen.Style == psSolid || (FStyleStep / kDotRun) % 2 == 0;
  // Gaps count too, or the pattern would stay stuck in its first one.
  ++FStyleStep;
  if (!on) return;
  // Wide pens are square; an XOR pen stays one pixel wide so that every pixel flips once.
  const int width = Pen.Mode == pmXor ? 1 : (Pen.Width < 1 ? 1 : Pen.Width);
  // Width 3 covers -1 to 1; width 4 covers -1 to 2, the extra pixel going right and down.
  const int from = -(width - 1) / 2;
  for (int dy = from; dy < from + width; ++dy)
    for (int dx = from; dx < from + width; ++dx) PutPixel(x + dx, y + dy, Pen.Color, Pen.Mode);
}

void TCanvas32::BrushPixel(int x, int y) {
  if (Brush.Style == bsClear) return;
  if (Brush.Style == bsDiagCross && (x + y) % 8 != 0 && (x - y) % 8 != 0) return;
  PutPixel(x, y, Brush.Color, pmCopy);
}

void TCanvas32::FillRect(const platform::TRect& r) {
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) BrushPixel(x, y);
}

void TCanvas32::MoveTo(int x, int y) {
  FPenPos = {x, y};
  FStyleStep = 0;
}

void TCanvas32::LineTo(int x, int y) {
  int x0 = FPenPos.X, y0 = FPenPos.Y;
  const int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
  const int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
  int err = dx + dy;
  // Bresenham: (0,0) to (4,2) draws (0,0), (1,1), (2,1), (3,2).
  while (x0 != x || y0 != y) {
    PenPixel(x0, y0);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
  FPenPos = {x, y};
}

void TCanvas32::Line(platform::TPoint from, platform::TPoint to) {
  MoveTo(from.X, from.Y);
  LineTo(to.X, to.Y);
}

void TCanvas32::Rectangle(const platform::TRect& r) {
  if (r.IsEmpty()) return;
  for (int y = r.Top + 1; y < r.Bottom - 1; ++y)
    for (int x = r.Left + 1; x < r.Right - 1; ++x) BrushPixel(x, y);
  // Each side leaves its end to the next, so an XOR pen doesn't flip corners twice.
  MoveTo(r.Left, r.Top);
  LineTo(r.Right - 1, r.Top);
  LineTo(r.Right - 1, r.Bottom - 1);
  LineTo(r.Left, r.Bottom - 1);
  LineTo(r.Left, r.Top);
}

void TCanvas32::Ellipse(const platform::TRect& r) {
  if (r.IsEmpty()) return;
  const double cx = (r.Left + r.Right) / 2.0, cy = (r.Top + r.Bottom) / 2.0;
  const double rx = r.Width() / 2.0, ry = r.Height() / 2.0;
  // Tests pixel centres: in a 4 x 4 box the corner gives 1.125 and stays out.
  auto inside = [&](int x, int y) {
    const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
    return u * u + v * v <= 1.0;
  };
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) {
      if (!inside(x, y)) continue;
      const bool edge =
          !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      if (edge)
        PutPixel(x, y, Pen.Color, Pen.Mode);
      else
        BrushPixel(x, y);
    }
}

}  // namespace engine
