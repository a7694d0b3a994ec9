#pragma once

#include <cstdint>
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

// A polygon of contours in 16.16 pixel coordinates, each closing on its first point. Add appends
// to the last contour; NewLine starts another. Clear keeps the contours' memory for AddContour,
// so that outlines rebuilt into the same polygon (text set again and again) allocate nothing.
class TPolygon32 {
 public:
  TPolyFillMode FillMode() const { return FFillMode; }
  void SetFillMode(TPolyFillMode v) { FFillMode = v; }

  const TArrayOfArrayOfFixedPoint& Points() const { return FPoints; }
  TArrayOfArrayOfFixedPoint& Points() { return FPoints; }

  void NewLine() { FPoints.emplace_back(); }
  void Add(TFixedPoint p);
  // Appends a contour of n points for the caller to write: their values are left as they come.
  TArrayOfFixedPoint& AddContour(size_t n);
  void Clear();

  // Fills the contours with color, anti-aliased, by the fill mode.
  void Draw(TBitmap32& bitmap, TColor32 color) const;

 private:
  TArrayOfArrayOfFixedPoint FPoints;
  TArrayOfArrayOfFixedPoint FSpare;  // cleared contours, their capacity kept
  TPolyFillMode FFillMode = pfAlternate;
};

}  // namespace platform
