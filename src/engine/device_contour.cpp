/*
 * Cuts contours to a rectangle and fills sets of contours in groups that share no pixel column.
 * ClipContour sends the points through four half-plane passes, left, right, top and bottom, each
 * working on the result of the one before. PolyPolygonByColumns sorts the contours by their left
 * edge and makes one fill call for each group.
 */
#include "engine/device_contour.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// One pass against the half-plane where inside(p) holds; cross(a, b) is where a-b meets its
// border.
template <typename Inside, typename Cross>
std::vector<TPointD> ClipPass(const std::vector<TPointD>& in, Inside inside, Cross cross) {
  std::vector<TPointD> out;
  if (in.empty()) return out;
  out.reserve(in.size() + 4);
  // Starting from the last point makes the closing edge, last to first, get clipped like the
  // others.
  TPointD prev = in.back();
  bool prevIn = inside(prev);
  for (const TPointD& p : in) {
    const bool pIn = inside(p);
    // The crossing goes before p to keep the contour's order: an entering edge adds crossing and
    // p, a leaving edge only the crossing.
    if (pIn != prevIn) out.push_back(cross(prev, p));
    if (pIn) out.push_back(p);
    prev = p;
    prevIn = pIn;
  }
  return out;
}

// Called only for edges with one end on each side of x, so b.X - a.X is not zero. From (0, 0) to
// (10, 20) with x = 5, Y is 20 * 5 / 10 = 10.
TPointD AtX(TPointD a, TPointD b, double x) {
  return {x, a.Y + (b.Y - a.Y) * (x - a.X) / (b.X - a.X)};
}

TPointD AtY(TPointD a, TPointD b, double y) {
  return {a.X + (b.X - a.X) * (y - a.Y) / (b.Y - a.Y), y};
}

}  // namespace

platform::TArrayOfFloatPoint ClipContour(const std::vector<TPointD>& contour,
                                         const platform::TFloatRect& rect) {
  const double l = rect.Left, t = rect.Top, r = rect.Right, b = rect.Bottom;
  std::vector<TPointD> points = ClipPass(
      contour, [l](TPointD p) { return p.X >= l; },
      [l](TPointD a, TPointD c) { return AtX(a, c, l); });
  points = ClipPass(
      points, [r](TPointD p) { return p.X <= r; },
      [r](TPointD a, TPointD c) { return AtX(a, c, r); });
  points = ClipPass(
      points, [t](TPointD p) { return p.Y >= t; },
      [t](TPointD a, TPointD c) { return AtY(a, c, t); });
  points = ClipPass(
      points, [b](TPointD p) { return p.Y <= b; },
      [b](TPointD a, TPointD c) { return AtY(a, c, b); });
  platform::TArrayOfFloatPoint out;
  out.reserve(points.size());
  for (const TPointD& p : points) out.push_back({static_cast<float>(p.X), static_cast<float>(p.Y)});
  return out;
}

void PolyPolygonByColumns(platform::TBitmap32& bitmap, platform::TArrayOfArrayOfFloatPoint contours,
                          platform::TColor32 color, platform::TPolyFillMode mode) {
  struct TColumns {
    double Left, Right;  // whole pixel columns
    size_t Index;
  };
  std::vector<TColumns> spans;
  spans.reserve(contours.size());
  for (size_t i = 0; i < contours.size(); ++i) {
    if (contours[i].empty()) continue;
    auto [lo, hi] = std::minmax_element(
        contours[i].begin(), contours[i].end(),
        [](const platform::TFloatPoint& a, const platform::TFloatPoint& b) { return a.X < b.X; });
    // Rounded outwards to whole pixels: X from 2.3 to 5.1 takes columns 2 up to 6.
    spans.push_back({std::floor(lo->X), std::ceil(hi->X), i});
  }
  std::sort(spans.begin(), spans.end(),
            [](const TColumns& a, const TColumns& b) { return a.Left < b.Left; });
  platform::TArrayOfArrayOfFloatPoint group;
  double groupRight = 0;
  for (const TColumns& span : spans) {
    // A contour that starts at or right of every column of the group begins the next one.
    if (!group.empty() && span.Left >= groupRight) {
      platform::PolyPolygonFS(bitmap, group, color, mode);
      group.clear();
    }
    // The maximum matters because an earlier contour may reach further right: after 0 to 10 and 2
    // to 4, one starting at 6 still belongs to the group.
    groupRight = group.empty() ? span.Right : std::max(groupRight, span.Right);
    group.push_back(std::move(contours[span.Index]));
  }
  if (!group.empty()) platform::PolyPolygonFS(bitmap, group, color, mode);
}

}  // namespace engine
