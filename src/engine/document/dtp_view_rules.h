#pragma once

#include <cstdint>
#include <vector>

#include "platform/geometry.h"

namespace engine {

// The document view's arithmetic, free of any document state.

// The smallest zoom a fit gives (pixels per millimetre), for an empty page or a client area
// narrower than the margins.
inline constexpr float kMinFitScale = 0.01f;

// The offsets with which point tests probe around the mouse: (0, 0), then the four axis
// neighbours at each distance from n = round(sensitivity x 4) (at least 2) down to 1, then four
// diagonals at round(n x 0.71).
std::vector<platform::TPoint> MakeHitOffsets(float sensitivity);

// A resize handle's kind (2 to 9) turned with a shape at angle degrees; other kinds unchanged.
uint8_t TurnHandleKind(float angle, uint8_t kind);
// The resize cursor of a turned handle kind, fallback for every other kind.
int16_t ResizeCursor(uint8_t kind, int16_t fallback);

// The scroll position that keeps the client centre in place when the zoom changes by factor.
platform::TFloatPoint ZoomedScrollPosition(platform::TFloatPoint position, int clientWidth,
                                           int clientHeight, float factor);

// The fit scales: the page width into the client width, and the whole page into the client
// area; margin is what the view style keeps free around the page. Never below kMinFitScale.
float FitScale(int clientSize, int margin, float pageSize);
float FitPageScale(int clientWidth, int clientHeight, int margin, float pageWidth,
                   float pageHeight);

// A left-button drag becomes a move once it passes about 3.2 pixels.
bool DragThresholdPassed(platform::TFloatPoint delta, float scale);
// The Shift lock: the smaller component becomes 0, the horizontal one on a tie.
platform::TFloatPoint LockToAxis(platform::TFloatPoint delta);

// Hot-zone edge factors for a cursor at (x, y): -1 to 0 inside the leading 7 percent of the
// client size, 0 to 1 inside the trailing 7 percent, 0 elsewhere.
float HotzoneFactor(int position, int clientSize);

}  // namespace engine
