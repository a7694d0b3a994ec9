#include "platform/polygon_filler.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

#include "platform/blend.h"
#include "platform/blend_lanes.h"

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

// AddClippedX of a segment with both ends within [0, width], which has nothing to cut: the same
// ends, computed as that computes them.
inline void AddWithin(std::vector<TSegment>& out, TSegment s, float width) {
  const float x1 = std::clamp(s.X0 + (s.X1 - s.X0), 0.0f, width);
  const float y1 = s.Y0 + (s.Y1 - s.Y0);
  if (s.Y0 != y1) out.push_back({s.X0, s.Y0, x1, y1});
}

// floor and ceil of values known to be non-negative (and within int range), without the library
// calls that plain x86-64 code makes for them.
inline int FloorPositive(float v) { return static_cast<int>(v); }
inline int CeilPositive(float v) {
  const int t = static_cast<int>(v);
  return t + static_cast<int>(static_cast<float>(t) < v);  // no branch: v is rarely whole
}

// a when c holds, else b, by masking rather than a jump.
inline float Select(bool c, float a, float b) {
  const uint32_t mask = 0u - static_cast<uint32_t>(c);
  return std::bit_cast<float>((std::bit_cast<uint32_t>(a) & mask) |
                              (std::bit_cast<uint32_t>(b) & ~mask));
}

// One strip of rows being accumulated: rows of Stride floats, and per row the first and last
// cell written, so that only the cells a polygon reaches are summed and cleared again.
struct TStrip {
  float* Acc;
  size_t Stride;
  int Rows;
  int* First;
  int* Last;
};

// Adds the signed area that the segment covers in each cell of the strip; the running sum along
// a row then gives each pixel's winding coverage.
void Accumulate(const TStrip& strip, const TSegment& s) {
  // Taken from the top down without a branch: the edges of a glyph go up and down in no order
  // a branch predictor could follow.
  const bool up = s.Y0 > s.Y1;
  const float x0 = Select(up, s.X1, s.X0), y0 = std::min(s.Y0, s.Y1);
  const float x1 = Select(up, s.X0, s.X1), y1 = std::max(s.Y0, s.Y1);
  const float dir = Select(up, -1.0f, 1.0f);
  const float dxdy = (x1 - x0) / (y1 - y0);
  float x = x0;
  const float maxX = static_cast<float>(strip.Stride - 2);
  // Strip coordinates are never negative.
  const int yEnd = std::min(strip.Rows, CeilPositive(y1));
  for (int y = FloorPositive(y0); y < yEnd; ++y) {
    float* row = strip.Acc + static_cast<size_t>(y) * strip.Stride;
    const float fy = static_cast<float>(y);
    const float dy = std::min(fy + 1, y1) - std::max(fy, y0);
    const float xNext = x + dxdy * dy;
    const float d = dy * dir;
    // Segments are clipped to the area; clamping keeps rounding from reaching outside the row.
    const float xc = std::clamp(x, 0.0f, maxX);
    const float xn = std::clamp(xNext, 0.0f, maxX);
    const float xa = std::min(xc, xn);
    const float xb = std::max(xc, xn);
    const int xai = FloorPositive(xa);
    const float xaFloor = static_cast<float>(xai);
    const int xbi = CeilPositive(xb);
    const float xbCeil = static_cast<float>(xbi);
    strip.First[y] = std::min(strip.First[y], xai);
    strip.Last[y] = std::max(strip.Last[y], std::max(xbi, xai + 1));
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

// Most pixels have a winding within [-1, 1], where both rules agree.
uint8_t Coverage(float winding, TPolyFillMode mode) {
  float v = std::fabs(winding);
  if (v > 1) {
    if (mode == pfAlternate) {
      v -= 2 * std::floor(v * 0.5f);
      if (v > 1) v = 2 - v;
    } else {
      v = 1;
    }
  }
  return static_cast<uint8_t>(v * 255 + 0.5f);
}

// Segments of all contours relative to the area's top-left corner, cut to its width; within: the
// area holds the columns of every point, so nothing is cut.
void CollectSegments(const TArrayOfArrayOfFloatPoint& contours, const TRect& area, bool within,
                     std::vector<TSegment>& segments) {
  segments.clear();
  const float ox = static_cast<float>(area.Left);
  const float oy = static_cast<float>(area.Top);
  const float width = static_cast<float>(area.Width());
  for (const TArrayOfFloatPoint& c : contours) {
    if (c.size() < 2) continue;
    for (size_t i = 0; i < c.size(); ++i) {
      const TFloatPoint& a = c[i];
      const TFloatPoint& b = i + 1 < c.size() ? c[i + 1] : c[0];
      if (a.Y == b.Y || !std::isfinite(a.X) || !std::isfinite(a.Y) || !std::isfinite(b.X) ||
          !std::isfinite(b.Y))
        continue;
      const TSegment segment{a.X - ox, a.Y - oy, b.X - ox, b.Y - oy};
      if (within)
        AddWithin(segments, segment, width);
      else
        AddClippedX(segments, segment, width);
    }
  }
  std::sort(segments.begin(), segments.end(), [](const TSegment& a, const TSegment& b) {
    return std::min(a.Y0, a.Y1) < std::min(b.Y0, b.Y1);
  });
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

// Buffers kept by each thread between fills, so that filling small polygons allocates nothing.
// Acc is all zero between strips; First > Last marks a row nothing was written to.
struct TScratch {
  std::vector<TSegment> Segments;
  std::vector<float> Acc;
  std::vector<int> First, Last;
  std::vector<uint8_t> Cover;
  bool InUse = false;

  TStrip Strip(size_t stride, int rows) {
    const size_t cells = stride * static_cast<size_t>(rows);
    if (Acc.size() < cells) Acc.assign(cells, 0.0f);
    if (First.size() < static_cast<size_t>(rows)) {
      First.assign(static_cast<size_t>(rows), INT32_MAX);
      Last.assign(static_cast<size_t>(rows), -1);
    }
    if (Cover.size() < stride) Cover.resize(stride);
    return {Acc.data(), stride, rows, First.data(), Last.data()};
  }
  // After a callback raised in the middle of a strip.
  void Clear() {
    std::fill(Acc.begin(), Acc.end(), 0.0f);
    std::fill(First.begin(), First.end(), INT32_MAX);
    std::fill(Last.begin(), Last.end(), -1);
  }
};

// Reports the coverage of one strip row, from its first written cell to the last pixel of
// non-zero coverage, and clears the cells it wrote; the span may hold pixels of coverage 0.
// Left of the first written cell the winding is 0; right of the last one it stays at the row's
// final sum.
template <typename OnSpan>
void EmitRow(const TStrip& strip, int r, int width, TPolyFillMode mode, uint8_t* cover, int left,
             int y, OnSpan& onSpan) {
  const int first = strip.First[r], last = strip.Last[r];
  if (first > last) return;
  float* row = strip.Acc + static_cast<size_t>(r) * strip.Stride;
  const int summed = std::min(last + 1, width);
  float sum = 0;
  for (int x = first; x < summed; ++x) {
    sum += row[x];
    cover[x] = Coverage(sum, mode);
  }
  int end = summed;
  if (const uint8_t tail = Coverage(sum, mode); tail != 0 && end < width) {
    std::fill(cover + end, cover + width, tail);
    end = width;
  }
  std::fill(row + first, row + last + 1, 0.0f);
  strip.First[r] = INT32_MAX;
  strip.Last[r] = -1;
  if (end > first) onSpan(left + first, y, end - first, cover + first);
}

// A span's runs of non-zero coverage, each to onCoverage.
template <typename OnCoverage>
struct TRunSplitter {
  OnCoverage& onCoverage;
  void operator()(int left, int y, int count, const uint8_t* cover) {
    for (int x = 0; x < count;) {
      if (cover[x] == 0) {
        ++x;
        continue;
      }
      int runEnd = x;
      while (runEnd < count && cover[runEnd] != 0) ++runEnd;
      onCoverage(left + x, y, runEnd - x, cover + x);
      x = runEnd;
    }
  }
};

template <typename OnSpan>
void Rasterize(TScratch& scratch, const TArrayOfArrayOfFloatPoint& contours, TPolyFillMode mode,
               const TRect& area, bool within, OnSpan& onSpan) {
  CollectSegments(contours, area, within, scratch.Segments);
  const size_t stride = static_cast<size_t>(area.Width()) + 2;
  const int stripRows = static_cast<int>(
      std::clamp<size_t>(kStripCells / stride, 1, static_cast<size_t>(area.Height())));
  const TStrip strip = scratch.Strip(stride, stripRows);
  for (int top = 0; top < area.Height(); top += stripRows) {
    const int rows = std::min(stripRows, area.Height() - top);
    const float ft = static_cast<float>(top);
    const float fb = static_cast<float>(top + rows);
    TStrip part = strip;
    part.Rows = rows;
    for (const TSegment& s : scratch.Segments) {
      if (std::min(s.Y0, s.Y1) >= fb) break;
      if (std::max(s.Y0, s.Y1) <= ft) continue;
      // The part within the strip, in strip coordinates.
      auto at = [&](float y) { return s.X0 + (s.X1 - s.X0) * (y - s.Y0) / (s.Y1 - s.Y0); };
      const float ya = std::clamp(s.Y0, ft, fb);
      const float yb = std::clamp(s.Y1, ft, fb);
      Accumulate(part, {ya == s.Y0 ? s.X0 : at(ya), ya - ft, yb == s.Y1 ? s.X1 : at(yb), yb - ft});
    }
    for (int r = 0; r < rows; ++r)
      EmitRow(part, r, area.Width(), mode, scratch.Cover.data(), area.Left, area.Top + top + r,
              onSpan);
  }
}

// The filler's entry: the callback is a template parameter so that the bitmap fill inlines it.
template <typename OnSpan>
void RasterizeWith(const TArrayOfArrayOfFloatPoint& contours, TPolyFillMode mode, const TRect& clip,
                   OnSpan& onSpan) {
  const TRect bounds = ContourBounds(contours);
  const TRect area = IntersectRect(bounds, clip);
  if (area.IsEmpty()) return;
  // The bounds hold every finite point unless ContourBounds clamped them: when the clip keeps all
  // their columns, and every offset from the left is exact in floats, nothing is cut.
  constexpr int kExact = 1 << 23;
  const bool within = area.Left == bounds.Left && area.Right == bounds.Right &&
                      -kExact < bounds.Left && bounds.Right < kExact;
  thread_local TScratch shared;
  // A callback that fills another polygon gets buffers of its own.
  TScratch own;
  TScratch& scratch = shared.InUse ? own : shared;
  scratch.InUse = true;
  try {
    Rasterize(scratch, contours, mode, area, within, onSpan);
  } catch (...) {
    scratch.Clear();
    scratch.InUse = false;
    throw;
  }
  scratch.InUse = false;
}

}  // namespace

void RasterizePolyPolygon(const TArrayOfArrayOfFloatPoint& contours, TPolyFillMode mode,
                          const TRect& clip, const TCoverageEvent& onCoverage) {
  TRunSplitter<const TCoverageEvent> runs{onCoverage};
  RasterizeWith(contours, mode, clip, runs);
}

namespace {

// The count pixels from p combined with color, its alpha scaled by each coverage value. Without
// a branch, so that the compiler vectorises the rows: an effective alpha of 0 leaves a pixel as it
// is and one of 255 gives the colour, both exactly.
[[gnu::target_clones("avx2", "default")]] void BlendCoverage(TColor32* p, int count,
                                                             const uint8_t* coverage,
                                                             TColor32 color) {
  const uint32_t alpha = AlphaComponent(color);
  if (alpha == 255) {
    // The coverage is the effective alpha itself (Div255(c * 255) is c).
    for (int i = 0; i < count; ++i) p[i] = lanes::MixLanes(color, p[i], coverage[i]);
    return;
  }
  for (int i = 0; i < count; ++i)
    p[i] = lanes::BlendLane(SetAlpha(color, static_cast<uint8_t>(Div255(coverage[i] * alpha))),
                            p[i], 255);
}

[[gnu::target_clones("avx2", "default")]] void MergeCoverage(TColor32* p, int count,
                                                             const uint8_t* coverage,
                                                             TColor32 color) {
  const uint32_t alpha = AlphaComponent(color);
  for (int i = 0; i < count; ++i)
    p[i] = lanes::MergeLane(SetAlpha(color, static_cast<uint8_t>(Div255(coverage[i] * alpha))),
                            p[i], 255);
}

}  // namespace

void BlendCoverageRun(TBitmap32& bitmap, int x, int y, int count, const uint8_t* coverage,
                      TColor32 color) {
  TColor32* p = bitmap.PixelPtr(x, y);
  if (bitmap.CombineMode() == cmMerge)
    MergeCoverage(p, count, coverage, color);
  else
    BlendCoverage(p, count, coverage, color);
}

void PolyPolygonFS(TBitmap32& bitmap, const TArrayOfArrayOfFloatPoint& contours, TColor32 color,
                   TPolyFillMode mode) {
  // Whole spans: the pixels of coverage 0 in them stay as they are.
  auto fill = [&](int x, int y, int count, const uint8_t* coverage) {
    BlendCoverageRun(bitmap, x, y, count, coverage, color);
  };
  RasterizeWith(contours, mode, bitmap.ClipRect(), fill);
}

void PolygonFS(TBitmap32& bitmap, const TArrayOfFloatPoint& points, TColor32 color,
               TPolyFillMode mode) {
  PolyPolygonFS(bitmap, TArrayOfArrayOfFloatPoint{points}, color, mode);
}

}  // namespace platform
