/*
 * Turns a frame's corners about its top-left corner and keeps the smallest and largest rounded
 * coordinates.
 */
#include "album/shapes/rotated_extent.h"

#include <algorithm>
#include <cmath>

#include "engine/pixels/round_int.h"
#include "platform/delphi_math.h"

namespace album {

namespace {

constexpr double kDegreesPerRadian = 57.3;

}  // namespace

TRotatedExtent TRotatedExtent::Of(float width, float height, float angle) {
  // For 100 x 50 at 90 degrees the turn is 270 degrees, so (100, 0) goes to (0, -100) and (0, 50)
  // to (50, 0): X spans 0 to 50 and Y -100 to 0.
  const double turn = (360.0 - angle) / kDegreesPerRadian;
  const double c = std::cos(turn), s = std::sin(turn);
  const double corners[4][2] = {{width, 0}, {width, height}, {0, height}, {0, 0}};
  TRotatedExtent extent;
  for (const auto& [x, y] : corners) {
    const auto rx = static_cast<float>(platform::DelphiRound(x * c - y * s));
    const auto ry = static_cast<float>(platform::DelphiRound(x * s + y * c));
    // The extent starts at zero, so the minima never exceed 0 and the maxima never fall below it.
    extent.MinX = std::min(extent.MinX, rx);
    extent.MaxX = std::max(extent.MaxX, rx);
    extent.MinY = std::min(extent.MinY, ry);
    extent.MaxY = std::max(extent.MaxY, ry);
  }
  return extent;
}

TRotatedExtent TRotatedExtent::OfWholeMillimetres(float width, float height, float angle) {
  return Of(static_cast<float>(engine::RoundInt(width)),
            static_cast<float>(engine::RoundInt(height)), angle);
}

}  // namespace album
