// The line drawing of TBitmap32.
#include <cmath>
#include <utility>

#include "platform/bitmap32.h"
#include "platform/blend.h"

namespace platform {

// Coverage scales the colour's own alpha before the pixel is combined: alpha 128 at coverage 128
// becomes 64.
void TBitmap32::BlendPixelCoverage(int x, int y, TColor32 c, uint32_t coverage) {
  if (coverage == 0 || !FClipRect.Contains(x, y)) return;
  const uint32_t a = coverage >= 255 ? AlphaComponent(c) : Div255(AlphaComponent(c) * coverage);
  TColor32& p = *PixelPtr(x, y);
  // The 255 stands where the fills pass FMasterAlpha, so the bitmap's master alpha does not affect
  // lines.
  p = CombinePixel(FCombineMode, SetAlpha(c, static_cast<uint8_t>(a)), p, 255);
}

namespace {

// Walks the line one pixel per step along its major axis and hands each step's two pixels with
// their coverage to plot(x, y, coverage, step); the step index lets stippling pick one colour
// per step.
template <typename Plot>
void WalkLine(float x1, float y1, float x2, float y2, bool includeLast, Plot plot) {
  const float dx = x2 - x1;
  const float dy = y2 - y1;
  // An infinite or NaN end point makes a difference non-finite too; stopping here keeps such
  // values away from the integer conversions below.
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  const bool steep = std::fabs(dy) > std::fabs(dx);
  float a1 = steep ? y1 : x1, b1 = steep ? x1 : y1;  // a: major axis, b: minor axis
  const float da = steep ? dy : dx, db = steep ? dx : dy;
  const int start = static_cast<int>(std::lround(a1));
  const int end = static_cast<int>(std::lround(steep ? y2 : x2));
  const int dir = end >= start ? 1 : -1;
  // Without includeLast the end pixel is left to the next segment, so a shared joint is not
  // combined twice; ends that round to the same pixel then draw nothing.
  const int count = std::abs(end - start) + (includeLast ? 1 : 0);
  // da is the larger difference, so it is 0 only when both are: a single point, drawn with slope
  // 0.
  const float slope = da == 0 ? 0 : db / da;
  for (int k = 0; k < count; ++k) {
    const int a = start + k * dir;
    // Measured from the unrounded a1, so rounding the start does not shift the line. From (0.25,
    // 1) to (4.25, 3), the step at x = 0 has b = 0.875: row 0 gets coverage 32 and row 1 gets 223.
    const float b = b1 + slope * (static_cast<float>(a) - a1);
    const float bf = std::floor(b);
    const int bi = static_cast<int>(bf);
    const uint32_t far = static_cast<uint32_t>((b - bf) * 255 + 0.5f);
    if (steep) {
      plot(bi, a, 255 - far, k);
      plot(bi + 1, a, far, k);
    } else {
      plot(a, bi, 255 - far, k);
      plot(a, bi + 1, far, k);
    }
  }
}

}  // namespace

void TBitmap32::LineFS(float x1, float y1, float x2, float y2, TColor32 color, bool includeLast) {
  WalkLine(x1, y1, x2, y2, includeLast, [&](int x, int y, uint32_t coverage, int) {
    BlendPixelCoverage(x, y, color, coverage);
  });
}

void TBitmap32::LineFSP(float x1, float y1, float x2, float y2, bool includeLast) {
  int lastStep = -1;
  TColor32 color = 0;
  WalkLine(x1, y1, x2, y2, includeLast, [&](int x, int y, uint32_t coverage, int step) {
    if (step != lastStep) {
      // Advancing on a change of step, not on each plot, gives both pixels of a step one colour;
      // clipped pixels use up the pattern as well.
      if (lastStep >= 0) AdvanceStippleCounter(FStippleStep);
      color = GetStippleColor();
      lastStep = step;
    }
    BlendPixelCoverage(x, y, color, coverage);
  });
  // Counts the last step, so that a following segment goes on with the next pattern position.
  if (lastStep >= 0) AdvanceStippleCounter(FStippleStep);
}

void TBitmap32::LineToFS(float x, float y, TColor32 color) {
  LineFS(FPenPos.X, FPenPos.Y, x, y, color);
  MoveToF(x, y);
}

void TBitmap32::LineToFSP(float x, float y) {
  LineFSP(FPenPos.X, FPenPos.Y, x, y);
  MoveToF(x, y);
}

namespace {

// When closed, the last segment ends at the first point, whose pixel the first segment has
// normally drawn already, so no dot is needed.
template <typename LineTo, typename Dot>
void WalkPolyline(const std::vector<TFloatPoint>& points, bool closed, TBitmap32& bitmap,
                  LineTo lineTo, Dot dot) {
  if (points.empty()) return;
  if (points.size() == 1) {
    dot(points[0]);
    return;
  }
  bitmap.MoveToF(points[0].X, points[0].Y);
  for (size_t i = 1; i < points.size(); ++i) lineTo(points[i]);
  if (closed)
    lineTo(points[0]);
  else
    dot(points.back());  // the last end point, which the lines leave out
}

}  // namespace

void TBitmap32::PolylineFS(const std::vector<TFloatPoint>& points, TColor32 color, bool closed) {
  WalkPolyline(
      points, closed, *this, [&](TFloatPoint p) { LineToFS(p.X, p.Y, color); },
      [&](TFloatPoint p) { LineFS(p.X, p.Y, p.X, p.Y, color, true); });
}

void TBitmap32::PolylineFSP(const std::vector<TFloatPoint>& points, bool closed) {
  WalkPolyline(
      points, closed, *this, [&](TFloatPoint p) { LineToFSP(p.X, p.Y); },
      [&](TFloatPoint p) { LineFSP(p.X, p.Y, p.X, p.Y, true); });
}

TColor32 TBitmap32::GetStippleColor() const {
  const size_t n = FStipple.size();
  if (n == 0) return 0;
  const float len = static_cast<float>(n);
  float c = std::fmod(FStippleCounter, len);
  if (c < 0) c += len;
  // Adding len to a tiny negative remainder can round up to len itself; the modulo brings that
  // index back to 0.
  const size_t i = static_cast<size_t>(c) % n;
  const uint32_t weight = static_cast<uint32_t>((c - std::floor(c)) * 255 + 0.5f);
  // The last entry blends into the first: with four colours and a counter of 3.25, the result is
  // 64/255 of entry 0 and 191/255 of entry 3.
  return CombineReg(FStipple[(i + 1) % n], FStipple[i], weight);
}

void TBitmap32::AdvanceStippleCounter(float steps) {
  FStippleCounter += steps;
  const float len = static_cast<float>(FStipple.size());
  // Keeping the counter below the pattern length preserves its fractional precision on long lines;
  // the sign stays, and GetStippleColor folds negative values.
  if (len > 0 && std::fabs(FStippleCounter) >= len)
    FStippleCounter = std::fmod(FStippleCounter, len);
}

}  // namespace platform
