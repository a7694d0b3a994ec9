#pragma once

#include "platform/bitmap32.h"
#include "platform/polygon32.h"
#include "platform/polygon_filler.h"

namespace platform {

// Strokes as polygons: BuildOutline turns contours into closed paths that Grow widens into the
// stroke's area, to be filled with the non-zero rule (pfWinding).

// A closed contour gives itself and its reverse (growing them makes a ring around the edge); an
// open one gives one path forth and back (growing it makes the stroke with round ends).
TArrayOfArrayOfFloatPoint BuildOutline(const TArrayOfArrayOfFloatPoint& contours, bool closed);
TArrayOfArrayOfFixedPoint BuildOutline(const TArrayOfArrayOfFixedPoint& contours, bool closed);

// Moves every closed contour by delta to the right of its direction (y pointing down; a negative
// delta moves it left). Corners on the far side get a miter point while the miter stays within a
// length that grows with edgeSharpness (0: always round, 1: nearly always sharp), else an arc.
TArrayOfArrayOfFloatPoint Grow(const TArrayOfArrayOfFloatPoint& contours, float delta,
                               float edgeSharpness = 0);
TArrayOfArrayOfFixedPoint Grow(const TArrayOfArrayOfFixedPoint& contours, TFixed delta,
                               float edgeSharpness = 0);

// Draws the contours as anti-aliased strokes of the given width (pixels) in color.
void PolyPolylineFS(TBitmap32& bitmap, const TArrayOfArrayOfFloatPoint& contours, TColor32 color,
                    bool closed, float width, float edgeSharpness = 0.5f);

}  // namespace platform
