#include "engine/pixels/device_contour.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <span>

namespace engine {

using platform::TFixedPoint;

namespace {

// How far (16.16) the rounding of a layout moves a glyph's points against each other from one
// place of the glyph to the next.
constexpr uint32_t kRepeatSlack = 2;
// Below this tolerance (16.16) the slack would count: every contour is thinned on its own.
constexpr double kMinRepeatTolerance = 32 * kRepeatSlack;
// Contours of one point count compared with each new one: bent texts repeat nothing.
constexpr size_t kMaxRepeatCandidates = 8;

// Whether every point lies within [-2^29, 2^29) (8192 mm), where Repeats can tell.
[[gnu::target_clones("avx2", "default")]] bool Near(std::span<const TFixedPoint> contour) {
  constexpr uint32_t kHalf = uint32_t{1} << 29;
  uint32_t far = 0;
  for (const TFixedPoint& p : contour)
    far |= static_cast<uint32_t>(static_cast<uint32_t>(p.X) + kHalf >= 2 * kHalf) |
           static_cast<uint32_t>(static_cast<uint32_t>(p.Y) + kHalf >= 2 * kHalf);
  return far == 0;
}

// Whether b is a of the same size moved, to within the slack; both Near. In 32 bits that wrap
// around, which the compiler runs on several points at once: with every point within 2^29 of 0
// no true difference lies a multiple of 2^32 away from the wrapped one.
[[gnu::target_clones("avx2", "default")]] bool Repeats(std::span<const TFixedPoint> a,
                                                       std::span<const TFixedPoint> b) {
  const uint32_t dx = static_cast<uint32_t>(b[0].X) - static_cast<uint32_t>(a[0].X);
  const uint32_t dy = static_cast<uint32_t>(b[0].Y) - static_cast<uint32_t>(a[0].Y);
  constexpr size_t kBlock = 32;
  for (size_t start = 0; start < a.size(); start += kBlock) {
    const size_t end = std::min(a.size(), start + kBlock);
    uint32_t off = 0;
    for (size_t i = start; i < end; ++i) {
      const uint32_t ex =
          static_cast<uint32_t>(b[i].X) - static_cast<uint32_t>(a[i].X) - dx + kRepeatSlack;
      const uint32_t ey =
          static_cast<uint32_t>(b[i].Y) - static_cast<uint32_t>(a[i].Y) - dy + kRepeatSlack;
      off |= static_cast<uint32_t>(ex > 2 * kRepeatSlack) |
             static_cast<uint32_t>(ey > 2 * kRepeatSlack);
    }
    if (off) return false;
  }
  return true;
}

// Up to kMaxRepeatCandidates contours thinned on their own, all of one point count.
struct TCandidates {
  size_t Size = 0;  // 0: a free slot
  uint32_t Count = 0;
  std::array<uint32_t, kMaxRepeatCandidates> Contours;
};

// The contours thinned on their own by point count, in a table open-addressed on the count.
class TCandidateTable {
 public:
  explicit TCandidateTable(size_t contours) : FSlots(std::bit_ceil(2 * contours + 2)) {}
  TCandidates& For(size_t size) {
    const size_t mask = FSlots.size() - 1;
    size_t i = size & mask;
    while (FSlots[i].Size != 0 && FSlots[i].Size != size) i = (i + 1) & mask;
    FSlots[i].Size = size;
    return FSlots[i];
  }

 private:
  std::vector<TCandidates> FSlots;
};

TPointD ToDouble(TFixedPoint p) { return {p.X / 65536.0, p.Y / 65536.0}; }

// One pass against the half-plane where inside(p) holds; cross(a, b) is where a-b meets its
// border.
template <typename Inside, typename Cross>
std::vector<TPointD> ClipPass(const std::vector<TPointD>& in, Inside inside, Cross cross) {
  std::vector<TPointD> out;
  if (in.empty()) return out;
  out.reserve(in.size() + 4);
  TPointD prev = in.back();
  bool prevIn = inside(prev);
  for (const TPointD& p : in) {
    const bool pIn = inside(p);
    if (pIn != prevIn) out.push_back(cross(prev, p));
    if (pIn) out.push_back(p);
    prev = p;
    prevIn = pIn;
  }
  return out;
}

TPointD AtX(TPointD a, TPointD b, double x) {
  return {x, a.Y + (b.Y - a.Y) * (x - a.X) / (b.X - a.X)};
}

TPointD AtY(TPointD a, TPointD b, double y) {
  return {a.X + (b.X - a.X) * (y - a.Y) / (b.Y - a.Y), y};
}

// Cuts the segment a-b to the rectangle (Liang-Barsky); false when none of it is inside. An end
// inside stays exactly where it was.
bool ClipSegment(TPointD& a, TPointD& b, const platform::TFloatRect& rect) {
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  double t0 = 0, t1 = 1;
  // The part where p t <= q.
  auto keep = [&](double p, double q) {
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  if (!keep(-dx, a.X - rect.Left) || !keep(dx, rect.Right - a.X) || !keep(-dy, a.Y - rect.Top) ||
      !keep(dy, rect.Bottom - a.Y))
    return false;
  const TPointD from = a;
  if (t1 < 1) b = {from.X + t1 * dx, from.Y + t1 * dy};
  if (t0 > 0) a = {from.X + t0 * dx, from.Y + t0 * dy};
  return true;
}

}  // namespace

namespace {

// Of the memory, the first `used.size()` entries that this outline repeated and all after them.
void KeepUsed(TThinnedContours& memory, const std::vector<uint8_t>& used) {
  if (std::all_of(used.begin(), used.end(), [](uint8_t u) { return u != 0; })) return;
  TThinnedContours kept{memory.Tolerance, {}, {}, {}};
  for (size_t e = 0; e < memory.Entries.size(); ++e) {
    if (e < used.size() && !used[e]) continue;
    const TThinnedContours::TEntry& from = memory.Entries[e];
    kept.Entries.push_back({kept.Points.size(), from.PointCount, kept.Kept.size(), from.KeptCount});
    const auto points = memory.Points.begin() + static_cast<ptrdiff_t>(from.FirstPoint);
    kept.Points.insert(kept.Points.end(), points, points + static_cast<ptrdiff_t>(from.PointCount));
    const auto indices = memory.Kept.begin() + static_cast<ptrdiff_t>(from.FirstKept);
    kept.Kept.insert(kept.Kept.end(), indices, indices + static_cast<ptrdiff_t>(from.KeptCount));
  }
  memory = std::move(kept);
}

}  // namespace

void ThinContours(const platform::TPolygon32& contours, double tolerance, TThinnedContours& memory,
                  std::vector<std::vector<TPointD>>& out) {
  const bool reuse = tolerance * 65536 >= kMinRepeatTolerance;
  if (memory.Tolerance != tolerance) memory = TThinnedContours{tolerance, {}, {}, {}};
  using TEntry = TThinnedContours::TEntry;
  auto pointsOf = [&memory](const TEntry& e) {
    return std::span<const TFixedPoint>(memory.Points).subspan(e.FirstPoint, e.PointCount);
  };
  // The remembered entries are the first candidates; what this outline thins on its own goes
  // after them.
  const size_t remembered = memory.Entries.size();
  std::vector<uint8_t> used(remembered);
  TCandidateTable thinned(reuse ? remembered + contours.ContourCount() : 0);
  auto addCandidate = [&](uint32_t entry) {
    TCandidates& candidates = thinned.For(memory.Entries[entry].PointCount);
    if (candidates.Count < kMaxRepeatCandidates) candidates.Contours[candidates.Count++] = entry;
  };
  if (reuse)
    for (size_t e = 0; e < remembered; ++e) addCandidate(static_cast<uint32_t>(e));
  std::vector<TPointD> points;    // of the contour being thinned, each converted once
  std::vector<uint32_t> farKept;  // of a contour too far out to be compared
  size_t filled = 0;              // of out, whose vectors keep their storage for the points
  for (size_t c = 0; c < contours.ContourCount(); ++c) {
    const std::span<const TFixedPoint> contour = contours.Contour(c);
    if (contour.empty()) continue;
    const bool comparable = reuse && Near(contour);
    const uint32_t* same = nullptr;
    if (comparable) {
      const TCandidates& candidates = thinned.For(contour.size());
      const uint32_t* begin = candidates.Contours.data();
      const uint32_t* end = begin + candidates.Count;
      same = std::find_if(
          begin, end, [&](uint32_t e) { return Repeats(pointsOf(memory.Entries[e]), contour); });
      if (same == end) same = nullptr;
    }
    std::span<const uint32_t> indices;
    if (same) {
      if (*same < remembered) used[*same] = 1;
      const TEntry& entry = memory.Entries[*same];
      indices = std::span<const uint32_t>(memory.Kept).subspan(entry.FirstKept, entry.KeptCount);
    } else {
      points.resize(contour.size());
      std::transform(contour.begin(), contour.end(), points.begin(), ToDouble);
      std::vector<uint32_t>& kept = comparable ? memory.Kept : farKept;
      if (!comparable) farKept.clear();
      const size_t start = kept.size();
      AddUnflatIndices(
          points.size(), [&](size_t i) { return points[i]; }, tolerance, kept);
      if (comparable) {
        memory.Entries.push_back(
            {memory.Points.size(), contour.size(), start, kept.size() - start});
        memory.Points.insert(memory.Points.end(), contour.begin(), contour.end());
        addCandidate(static_cast<uint32_t>(memory.Entries.size() - 1));
      }
      indices = std::span<const uint32_t>(kept).subspan(start);
    }
    if (filled == out.size()) out.emplace_back();
    std::vector<TPointD>& thin = out[filled++];
    thin.resize(indices.size());
    for (size_t k = 0; k < thin.size(); ++k) thin[k] = ToDouble(contour[indices[k]]);
  }
  out.resize(filled);
  KeepUsed(memory, used);
}

std::vector<std::vector<TPointD>> ThinContours(const platform::TPolygon32& contours,
                                               double tolerance, TThinnedContours& memory) {
  std::vector<std::vector<TPointD>> out;
  ThinContours(contours, tolerance, memory, out);
  return out;
}

std::vector<std::vector<TPointD>> ThinContours(const platform::TPolygon32& contours,
                                               double tolerance) {
  TThinnedContours memory;
  return ThinContours(contours, tolerance, memory);
}

std::vector<TPointD> ClipDeviceContour(const std::vector<TPointD>& contour,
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
  return ClipPass(
      points, [b](TPointD p) { return p.Y <= b; },
      [b](TPointD a, TPointD c) { return AtY(a, c, b); });
}

platform::TArrayOfFloatPoint ClipContour(const std::vector<TPointD>& contour,
                                         const platform::TFloatRect& rect) {
  return ToFloatPoints(ClipDeviceContour(contour, rect));
}

std::vector<std::vector<TPointD>> ClipDevicePolyline(const std::vector<TPointD>& polyline,
                                                     const platform::TFloatRect& rect) {
  std::vector<std::vector<TPointD>> runs;
  if (polyline.size() == 1) {
    if (ContourInside(polyline, rect)) runs.push_back(polyline);
    return runs;
  }
  bool open = false;  // whether the last run goes on at the current point
  for (size_t i = 0; i + 1 < polyline.size(); ++i) {
    TPointD a = polyline[i], b = polyline[i + 1];
    if (!ClipSegment(a, b, rect)) {
      open = false;
      continue;
    }
    if (!open) runs.push_back({a});
    runs.back().push_back(b);
    // A segment cut short at its end leaves the rectangle there.
    open = b.X == polyline[i + 1].X && b.Y == polyline[i + 1].Y;
  }
  return runs;
}

bool ContourInside(const std::vector<TPointD>& contour, const platform::TFloatRect& rect) {
  return std::all_of(contour.begin(), contour.end(), [&rect](TPointD p) {
    return p.X >= rect.Left && p.X <= rect.Right && p.Y >= rect.Top && p.Y <= rect.Bottom;
  });
}

platform::TArrayOfFloatPoint ToFloatPoints(const std::vector<TPointD>& contour) {
  platform::TArrayOfFloatPoint out;
  out.reserve(contour.size());
  for (const TPointD& p : contour)
    out.push_back({static_cast<float>(p.X), static_cast<float>(p.Y)});
  return out;
}

void PolyPolygonByColumns(platform::TBitmap32& bitmap,
                          platform::TArrayOfArrayOfFloatPoint& contours, platform::TColor32 color,
                          platform::TPolyFillMode mode) {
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
    spans.push_back({std::floor(lo->X), std::ceil(hi->X), i});
  }
  std::sort(spans.begin(), spans.end(),
            [](const TColumns& a, const TColumns& b) { return a.Left < b.Left; });
  platform::TArrayOfArrayOfFloatPoint group;
  // The contours of spans [first, end) lent to the group for one fill and given back.
  auto fill = [&](size_t first, size_t end) {
    group.clear();
    for (size_t i = first; i < end; ++i) group.push_back(std::move(contours[spans[i].Index]));
    platform::PolyPolygonFS(bitmap, group, color, mode);
    for (size_t i = first; i < end; ++i) contours[spans[i].Index] = std::move(group[i - first]);
  };
  size_t first = 0;
  double groupRight = 0;
  for (size_t i = 0; i < spans.size(); ++i) {
    // A contour that starts at or right of every column of the group begins the next one.
    if (i > first && spans[i].Left >= groupRight) {
      fill(first, i);
      first = i;
    }
    groupRight = i == first ? spans[i].Right : std::max(groupRight, spans[i].Right);
  }
  if (first < spans.size()) fill(first, spans.size());
}

}  // namespace engine
