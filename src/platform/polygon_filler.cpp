#include "platform/polygon_filler.h"

#include <algorithm>
#include <cmath>

#include "platform/blend.h"

namespace platform {
namespace {

struct TSegment {
  float X0, Y0, X1, Y1;
};

// Bounds the accumulation buffer of one strip of rows.
constexpr size_t kStripCells = size_t{1} << 22;

// Keeps x within [0, width]: a piece left of the area becomes a vertical edge on its left side
// (it still covers everything to its right), a piece right of it one on the right side.
void AddClippedX(std::vector<TSegment>& out, TSegment s, float width) {
  float cuts[2];
  int n = 0;
  for (float edge : {0.0f, width})
    if ((s.X0 - edge) * (s.X1 - edge) < 0) cuts[n++] = (edge - s.X0) / (s.X1 - s.X0);
  if (n == 2 && cuts[0] > cuts[1]) std::swap(cuts[0], cuts[1]);
  float t0 = 0;
  auto emit = [&](float t1) {
    auto at = [&](float t) {
      return TFloatPoint{std::clamp(s.X0 + (s.X1 - s.X0) * t, 0.0f, width),
                         s.Y0 + (s.Y1 - s.Y0) * t};
    };
    const TFloatPoint a = at(t0);
    const TFloatPoint b = at(t1);
    if (a.Y != b.Y) out.push_back({a.X, a.Y, b.X, b.Y});
    t0 = t1;
  };
  for (int i = 0; i < n; ++i) emit(cuts[i]);
  emit(1);
}

// Adds the signed area that the segment covers in each cell to acc (rows of stride floats); the
// running sum along a row then gives each pixel's winding coverage.
void Accumulate(float* acc, size_t stride, int rows, const TSegment& s) {
  float x0 = s.X0, y0 = s.Y0, x1 = s.X1, y1 = s.Y1;
  float dir = 1;
  if (y0 > y1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
    dir = -1;
  }
  const float dxdy = (x1 - x0) / (y1 - y0);
  float x = x0;
  const float maxX = static_cast<float>(stride - 2);
  const int yEnd = std::min(rows, static_cast<int>(std::ceil(y1)));
  for (int y = std::max(0, static_cast<int>(std::floor(y0))); y < yEnd; ++y) {
    float* row = acc + static_cast<size_t>(y) * stride;
    const float fy = static_cast<float>(y);
    const float dy = std::min(fy + 1, y1) - std::max(fy, y0);
    const float xNext = x + dxdy * dy;
    const float d = dy * dir;
    // Segments are clipped to the area; clamping keeps rounding from reaching outside the row.
    const float xc = std::clamp(x, 0.0f, maxX);
    const float xn = std::clamp(xNext, 0.0f, maxX);
    const float xa = std::min(xc, xn);
    const float xb = std::max(xc, xn);
    const float xaFloor = std::floor(xa);
    const int xai = static_cast<int>(xaFloor);
    const float xbCeil = std::ceil(xb);
    const int xbi = static_cast<int>(xbCeil);
    if (xbi <= xai + 1) {
      // Within one column: the covered part right of the mean x goes to the next cell.
      const float mid = 0.5f * (xc + xn) - xaFloor;
      row[xai] += d - d * mid;
      row[xai + 1] += d * mid;
    } else {
      // Across columns: trapezoids, with a constant share for the columns fully crossed.
      const float slope = 1 / (xb - xa);
      const float fa = xa - xaFloor;
      const float a0 = 0.5f * slope * (1 - fa) * (1 - fa);
      const float fb = xb - xbCeil + 1;
      const float am = 0.5f * slope * fb * fb;
      row[xai] += d * a0;
      if (xbi == xai + 2) {
        row[xai + 1] += d * (1 - a0 - am);
      } else {
        const float a1 = slope * (1.5f - fa);
        row[xai + 1] += d * (a1 - a0);
        for (int xi = xai + 2; xi < xbi - 1; ++xi) row[xi] += d * slope;
        const float a2 = a1 + static_cast<float>(xbi - xai - 3) * slope;
        row[xbi - 1] += d * (1 - a2 - am);
      }
      row[xbi] += d * am;
    }
    x = xNext;
  }
}

uint8_t Coverage(float winding, TPolyFillMode mode) {
  float v = std::fabs(winding);
  if (mode == pfAlternate) {
    v -= 2 * std::floor(v * 0.5f);
    if (v > 1) v = 2 - v;
  } else if (v > 1) {
    v = 1;
  }
  return static_cast<uint8_t>(v * 255 + 0.5f);
}

// Segments of all contours relative to the area's top-left corner, cut to its width.
std::vector<TSegment> CollectSegments(const TArrayOfArrayOfFloatPoint& contours,
                                      const TRect& area) {
  std::vector<TSegment> segments;
  const float ox = static_cast<float>(area.Left);
  const float oy = static_cast<float>(area.Top);
  const float width = static_cast<float>(area.Width());
  for (const TArrayOfFloatPoint& c : contours) {
    if (c.size() < 2) continue;
    for (size_t i = 0; i < c.size(); ++i) {
      const TFloatPoint& a = c[i];
      const TFloatPoint& b = c[(i + 1) % c.size()];
      if (a.Y == b.Y || !std::isfinite(a.X) || !std::isfinite(a.Y) || !std::isfinite(b.X) ||
          !std::isfinite(b.Y))
        continue;
      AddClippedX(segments, {a.X - ox, a.Y - oy, b.X - ox, b.Y - oy}, width);
    }
  }
  std::sort(segments.begin(), segments.end(), [](const TSegment& a, const TSegment& b) {
    return std::min(a.Y0, a.Y1) < std::min(b.Y0, b.Y1);
  });
  return segments;
}

TRect ContourBounds(const TArrayOfArrayOfFloatPoint& contours) {
  float l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
  for (const TArrayOfFloatPoint& c : contours)
    for (const TFloatPoint& p : c) {
      if (!std::isfinite(p.X) || !std::isfinite(p.Y)) continue;
      l = std::min(l, p.X);
      t = std::min(t, p.Y);
      r = std::max(r, p.X);
      b = std::max(b, p.Y);
    }
  if (l > r) return {};
  auto toInt = [](float v) { return static_cast<int>(std::clamp(v, -1e9f, 1e9f)); };
  return {toInt(std::floor(l)), toInt(std::floor(t)), toInt(std::ceil(r)), toInt(std::ceil(b))};
}

}  // namespace

void RasterizePolyPolygon(const TArrayOfArrayOfFloatPoint& contours, TPolyFillMode mode,
                          const TRect& clip, const TCoverageEvent& onCoverage) {
  const TRect area = IntersectRect(ContourBounds(contours), clip);
  if (area.IsEmpty()) return;
  const std::vector<TSegment> segments = CollectSegments(contours, area);
  const size_t stride = static_cast<size_t>(area.Width()) + 2;
  const int stripRows = static_cast<int>(
      std::clamp<size_t>(kStripCells / stride, 1, static_cast<size_t>(area.Height())));
  std::vector<float> acc(stride * static_cast<size_t>(stripRows));
  std::vector<uint8_t> cover(static_cast<size_t>(area.Width()));
  for (int top = 0; top < area.Height(); top += stripRows) {
    const int rows = std::min(stripRows, area.Height() - top);
    const float ft = static_cast<float>(top);
    const float fb = static_cast<float>(top + rows);
    std::fill(acc.begin(), acc.end(), 0.0f);
    for (const TSegment& s : segments) {
      if (std::min(s.Y0, s.Y1) >= fb) break;
      if (std::max(s.Y0, s.Y1) <= ft) continue;
      // The part within the strip, in strip coordinates.
      auto at = [&](float y) { return s.X0 + (s.X1 - s.X0) * (y - s.Y0) / (s.Y1 - s.Y0); };
      const float ya = std::clamp(s.Y0, ft, fb);
      const float yb = std::clamp(s.Y1, ft, fb);
      Accumulate(acc.data(), stride, rows,
                 {ya == s.Y0 ? s.X0 : at(ya), ya - ft, yb == s.Y1 ? s.X1 : at(yb), yb - ft});
    }
    for (int r = 0; r < rows; ++r) {
      const float* row = acc.data() + static_cast<size_t>(r) * stride;
      float sum = 0;
      for (int x = 0; x < area.Width(); ++x) {
        sum += row[x];
        cover[static_cast<size_t>(x)] = Coverage(sum, mode);
      }
      for (int x = 0; x < area.Width();) {
        if (cover[static_cast<size_t>(x)] == 0) {
          ++x;
          continue;
        }
        int end = x;
        while (end < area.Width() && cover[static_cast<size_t>(end)] != 0) ++end;
        onCoverage(area.Left + x, area.Top + top + r, end - x, cover.data() + x);
        x = end;
      }
    }
  }
}

void PolyPolygonFS(TBitmap32& bitmap, const TArrayOfArrayOfFloatPoint& contours, TColor32 color,
                   TPolyFillMode mode) {
  const uint32_t alpha = AlphaComponent(color);
  const TCombineMode combine = bitmap.CombineMode();
  RasterizePolyPolygon(
      contours, mode, bitmap.ClipRect(), [&](int x, int y, int count, const uint8_t* coverage) {
        TColor32* p = bitmap.PixelPtr(x, y);
        for (int i = 0; i < count; ++i) {
          const uint32_t a = coverage[i] == 255 ? alpha : Div255(coverage[i] * alpha);
          p[i] = a == 255
                     ? color
                     : CombinePixel(combine, SetAlpha(color, static_cast<uint8_t>(a)), p[i], 255);
        }
      });
}

void PolygonFS(TBitmap32& bitmap, const TArrayOfFloatPoint& points, TColor32 color,
               TPolyFillMode mode) {
  PolyPolygonFS(bitmap, TArrayOfArrayOfFloatPoint{points}, color, mode);
}

}  // namespace platform
