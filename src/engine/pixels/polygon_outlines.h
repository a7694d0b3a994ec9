#pragma once

#include "platform/polygon_filler.h"

namespace engine {

// Outlines generated from a box, in millimetres; the number of arc points follows the device
// scale so that curves stay smooth at any zoom.

// Segments of a quarter arc whose full-circle length in pixels is about v x 4.
int QuarterArcSegments(double v);

// Ellipse inscribed in the box (0, 0, width, height): four quadrants of n points each.
platform::TArrayOfFloatPoint EllipseOutline(float width, float height, float deviceScale);

// Rectangle (left, top, width, height) with corners as quarter arcs of radii rx, ry (already
// limited to half the box): four corners of n + 1 points each.
platform::TArrayOfFloatPoint RoundRectOutline(float left, float top, float width, float height,
                                              float rx, float ry, float deviceScale);

}  // namespace engine
