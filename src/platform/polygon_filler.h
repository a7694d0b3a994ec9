#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/bitmap32.h"
#include "platform/geometry.h"

namespace platform {

// pfAlternate: even-odd rule; pfWinding: non-zero winding rule.
enum TPolyFillMode { pfAlternate, pfWinding };

using TArrayOfFloatPoint = std::vector<TFloatPoint>;
using TArrayOfArrayOfFloatPoint = std::vector<TArrayOfFloatPoint>;

// Receives count coverage values (0..255) for the pixels (x, y) .. (x + count - 1, y).
using TCoverageEvent = std::function<void(int x, int y, int count, const uint8_t* coverage)>;

// Anti-aliased scan conversion of closed contours (each closes back to its first point) in pixel
// coordinates, the pixel (x, y) being the unit square at (x, y). The coverage is the exact area
// covered; rows are reported from the top, only runs of non-zero coverage inside clip.
void RasterizePolyPolygon(const TArrayOfArrayOfFloatPoint& contours, TPolyFillMode mode,
                          const TRect& clip, const TCoverageEvent& onCoverage);

// Combines color into the count pixels from (x, y), its alpha scaled by each coverage value,
// with the bitmap's combine mode (a pixel of coverage 0 stays): how the fills below put their
// coverage onto the bitmap.
void BlendCoverageRun(TBitmap32& bitmap, int x, int y, int count, const uint8_t* coverage,
                      TColor32 color);

// Fills the contours with color inside the bitmap's ClipRect, combined with its combine mode.
void PolyPolygonFS(TBitmap32& bitmap, const TArrayOfArrayOfFloatPoint& contours, TColor32 color,
                   TPolyFillMode mode = pfAlternate);
void PolygonFS(TBitmap32& bitmap, const TArrayOfFloatPoint& points, TColor32 color,
               TPolyFillMode mode = pfAlternate);

}  // namespace platform
