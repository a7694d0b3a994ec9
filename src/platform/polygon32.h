#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/bitmap32.h"
#include "platform/polygon_filler.h"

namespace platform {

// 16.16 fixed-point numbers and points, as outlines are kept (glyphs, polygon shapes).
using TFixed = int32_t;
inline constexpr TFixed FixedOne = 0x10000;

struct TFixedPoint {
  TFixed X = 0;
  TFixed Y = 0;
  friend bool operator==(const TFixedPoint&, const TFixedPoint&) = default;
};

using TArrayOfFixedPoint = std::vector<TFixedPoint>;
using TArrayOfArrayOfFixedPoint = std::vector<TArrayOfFixedPoint>;

// A polygon of contours in 16.16 pixel coordinates, each closing on its first point. The points
// lie in one array, contour after contour, with the end of each contour beside them, so that
// copying a glyph's outline is one pass over one array. Add appends to the last contour; NewLine
// starts another. Clear keeps the memory and the points in it: outlines rebuilt into the same
// polygon (text set again and again) neither allocate nor write a point twice.
class TPolygon32 {
 public:
  TPolyFillMode FillMode() const { return FFillMode; }
  void SetFillMode(TPolyFillMode v) { FFillMode = v; }

  size_t ContourCount() const { return FEnds.size(); }
  std::span<const TFixedPoint> Contour(size_t i) const;
  std::span<TFixedPoint> Contour(size_t i);
  // Every point of every contour.
  std::span<const TFixedPoint> Points() const { return {FStore.data(), FCount}; }
  std::span<TFixedPoint> Points() { return {FStore.data(), FCount}; }

  void NewLine() { FEnds.push_back(FCount); }
  void Add(TFixedPoint p);
  void AddContour(std::span<const TFixedPoint> points);
  // Appends a contour of n points for the caller to write: their values are left as they come.
  std::span<TFixedPoint> AddContour(size_t n);
  // Appends contours of the point counts of source's, their points likewise left to write.
  std::span<TFixedPoint> AddContoursLike(const TPolygon32& source);
  // Gives the last contour (there must be one) n points, the first ones kept; the points added are
  // left as they come.
  std::span<TFixedPoint> ResizeLastContour(size_t n);
  void Clear();

  // Each contour as an array of its own, and back, for the geometry that takes that form.
  TArrayOfArrayOfFixedPoint Contours() const;
  void Assign(const TArrayOfArrayOfFixedPoint& contours);

  // Fills the contours with color, anti-aliased, by the fill mode.
  void Draw(TBitmap32& bitmap, TColor32 color) const;

  friend bool operator==(const TPolygon32& a, const TPolygon32& b);

 private:
  size_t ContourStart(size_t i) const { return i == 0 ? 0 : FEnds[i - 1]; }
  // n more points at the end, from the kept store where it holds them.
  std::span<TFixedPoint> Extend(size_t n);

  std::vector<TFixedPoint> FStore;  // the points, FCount of them in use
  size_t FCount = 0;
  std::vector<size_t> FEnds;  // one past the last point of each contour
  TPolyFillMode FFillMode = pfAlternate;
};

}  // namespace platform
