#pragma once

#include <cstdint>

namespace platform {

// A 32-bit colour 0xAARRGGBB, not premultiplied; in memory (little-endian) the bytes are B, G, R,
// A.
using TColor32 = uint32_t;

// The class library's colour 0x00BBGGRR.
using TColor = uint32_t;

constexpr TColor32 Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 0xFF) {
  return (TColor32{a} << 24) | (TColor32{r} << 16) | (TColor32{g} << 8) | TColor32{b};
}

constexpr uint8_t AlphaComponent(TColor32 c) { return static_cast<uint8_t>(c >> 24); }
constexpr uint8_t RedComponent(TColor32 c) { return static_cast<uint8_t>(c >> 16); }
constexpr uint8_t GreenComponent(TColor32 c) { return static_cast<uint8_t>(c >> 8); }
constexpr uint8_t BlueComponent(TColor32 c) { return static_cast<uint8_t>(c); }

constexpr TColor32 SetAlpha(TColor32 c, uint8_t a) {
  return (c & 0x00FFFFFFu) | (TColor32{a} << 24);
}

// TColor (0x00BBGGRR) to an opaque TColor32, and back (alpha dropped).
constexpr TColor32 Color32FromColor(TColor c) {
  return Color32(static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                 static_cast<uint8_t>(c >> 16));
}
constexpr TColor WinColor(TColor32 c) {
  return TColor{RedComponent(c)} | (TColor{GreenComponent(c)} << 8) |
         (TColor{BlueComponent(c)} << 16);
}

// Luminance-weighted grey level 0..255 (weights 61/174/21 of 256).
constexpr uint8_t Intensity(TColor32 c) {
  return static_cast<uint8_t>(
      (RedComponent(c) * 61u + GreenComponent(c) * 174u + BlueComponent(c) * 21u) >> 8);
}

constexpr TColor32 Gray32(uint8_t level, uint8_t a = 0xFF) {
  return Color32(level, level, level, a);
}

inline constexpr TColor32 clBlack32 = 0xFF000000u;
inline constexpr TColor32 clWhite32 = 0xFFFFFFFFu;
inline constexpr TColor32 clRed32 = 0xFFFF0000u;
inline constexpr TColor32 clGreen32 = 0xFF00FF00u;
inline constexpr TColor32 clBlue32 = 0xFF0000FFu;
inline constexpr TColor32 clTransparent32 = 0x00000000u;

}  // namespace platform
