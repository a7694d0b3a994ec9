#pragma once

#include <cstdint>

#include "engine/shapes/shape_input.h"

namespace engine {

// Mouse buttons and the button part of the shift set of a mouse event, as the class library's.
enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

inline constexpr TShiftState ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64;

// Screen cursor numbers of the class library.
inline constexpr int16_t crDefault = 0, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6,
                         crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crHourGlass = -11,
                         crDrag = -12, crNoDrop = -13, crAppStart = -19, crHandPoint = -21,
                         crSizeAll = -22;

}  // namespace engine
