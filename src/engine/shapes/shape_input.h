#pragma once

#include <cstdint>

namespace engine {

// Keyboard and mouse input that the document routes to a shape it edits in place: virtual key
// codes and the shift set as the platform's key events deliver them.
using TShiftState = uint8_t;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;

inline constexpr uint16_t vkCancel = 3;
inline constexpr uint16_t vkBack = 8;
inline constexpr uint16_t vkTab = 9;
inline constexpr uint16_t vkReturn = 13;
inline constexpr uint16_t vkEscape = 27;
inline constexpr uint16_t vkEnd = 35;
inline constexpr uint16_t vkHome = 36;
inline constexpr uint16_t vkLeft = 37;
inline constexpr uint16_t vkUp = 38;
inline constexpr uint16_t vkRight = 39;
inline constexpr uint16_t vkDown = 40;
inline constexpr uint16_t vkExecute = 43;
inline constexpr uint16_t vkDelete = 46;
inline constexpr uint16_t vkF2 = 113;

// The buttons held and the modifier keys at a mouse event; the point in client pixels.
struct TShapeMouse {
  bool Left = false;
  bool Right = false;
  bool Shift = false;
  bool Ctrl = false;
  int X = 0;
  int Y = 0;
};

}  // namespace engine
