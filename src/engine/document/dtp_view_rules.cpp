/*
 * Does the calculations behind hit testing, handle cursors, zooming, dragging and edge zones in
 * the view. Each function works from its arguments alone, so there is no shared state and no
 * required order of calls. TurnHandleKind prepares the kind that ResizeCursor looks up, and both
 * fit functions end in PositiveScale, which keeps unusable results out of the zoom.
 */
#include "engine/document/dtp_view_rules.h"

#include <algorithm>
#include <cmath>

#include "engine/document/control_input.h"
#include "engine/pixels/round_int.h"
#include "engine/shapes/dtp_handle.h"

namespace engine {

namespace {

// Sensitivities past this probe no further: each step adds four offsets to every point test.
constexpr int kMaxHitDistance = 64;

// Catches NaN and infinity too, so a page size of 0, which makes the division in FitScale infinite
// or NaN, ends as the minimum scale.
float PositiveScale(float scale) {
  return std::isfinite(scale) && scale > kMinFitScale ? scale : kMinFitScale;
}

}  // namespace

// A sensitivity of 1 gives n = 4 and 21 offsets: the centre, 16 on the axes and 4 diagonals at 3.
// Non-finite input counts as 0 and so gets n = 2.
std::vector<platform::TPoint> MakeHitOffsets(float sensitivity) {
  const double wanted = std::isfinite(sensitivity) ? static_cast<double>(sensitivity) * 4 : 0;
  // The inner clamp comes before rounding so that a huge sensitivity cannot overflow the int.
  const int n =
      std::clamp(RoundInt(std::clamp(wanted, 0.0, double{kMaxHitDistance})), 2, kMaxHitDistance);
  std::vector<platform::TPoint> offsets{{0, 0}};
  offsets.reserve(4 * n + 5);
  for (int k = n; k >= 1; --k) offsets.insert(offsets.end(), {{k, 0}, {-k, 0}, {0, k}, {0, -k}});
  // 0.71 is about 1/√2, which puts the diagonal probes roughly n away from the centre.
  const int m = RoundInt(n * 0.71);
  offsets.insert(offsets.end(), {{m, m}, {-m, m}, {m, -m}, {-m, -m}});
  return offsets;
}

// Kinds run around the shape in steps of 45 degrees. At 90 degrees the octant is 2 and kind 2
// becomes 4; at -45 it is -1, s is 7 and kind 2 becomes 9.
uint8_t TurnHandleKind(float angle, uint8_t kind) {
  if (kind < hkTopLeft || kind > hkTop || !std::isfinite(angle)) return kind;
  // Octants of the turned shape, counted down (not towards 0) for negative angles.
  const int octant = static_cast<int>(std::floor(RoundInt(angle + 22.5) / 45.0));
  // The remainder of a negative number is negative in C++, so 8 is added before the second one.
  const int s = (octant % 8 + 8) % 8;
  return static_cast<uint8_t>(hkTopLeft + (kind - hkTopLeft + s) % 8);
}

int16_t ResizeCursor(uint8_t kind, int16_t fallback) {
  switch (kind) {
    case hkTopLeft:
    case hkBottomRight:
      return crSizeNWSE;
    case hkLeft:
    case hkRight:
      return crSizeWE;
    case hkBottomLeft:
    case hkTopRight:
      return crSizeNESW;
    case hkBottom:
    case hkTop:
      return crSizeNS;
    default:
      return fallback;
  }
}

platform::TFloatPoint ZoomedScrollPosition(platform::TFloatPoint position, int clientWidth,
                                           int clientHeight, float factor) {
  // A view at the origin stays there instead of being moved to hold its centre.
  if (position.X == 0 && position.Y == 0) return position;
  const float cx = clientWidth * 0.5f, cy = clientHeight * 0.5f;
  // With a client width of 800, position 100 and factor 2, the result is (400 + 100) * 2 - 400 =
  // 600.
  return {(cx + position.X) * factor - cx, (cy + position.Y) * factor - cy};
}

float FitScale(int clientSize, int margin, float pageSize) {
  return PositiveScale(static_cast<float>(clientSize - margin) / pageSize);
}

float FitPageScale(int clientWidth, int clientHeight, int margin, float pageWidth,
                   float pageHeight) {
  // The tighter direction decides, so the page fits both ways.
  return std::min(FitScale(clientHeight, margin, pageHeight),
                  FitScale(clientWidth, margin, pageWidth));
}

bool DragThresholdPassed(platform::TFloatPoint delta, float scale) {
  const float x = delta.X * scale, y = delta.Y * scale;
  // Compares squared lengths and so needs no root; a movement of (3, 1) pixels gives exactly 10
  // and does not pass yet.
  return x * x + y * y > 10;
}

platform::TFloatPoint LockToAxis(platform::TFloatPoint delta) {
  if (std::abs(delta.X) <= std::abs(delta.Y)) return {0, delta.Y};
  return {delta.X, 0};
}

// For a client size of 1000 the zone is 70 wide: position 35 gives -0.5 and 965 gives 0.5. A
// client size of 0 returns before the division.
float HotzoneFactor(int position, int clientSize) {
  const float zone = 0.07f * clientSize;
  if (!(zone > 0)) return 0;
  if (position < zone) return position / zone - 1;
  if (clientSize - position < zone) return 1 - (clientSize - position) / zone;
  return 0;
}

}  // namespace engine
