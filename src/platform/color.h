#pragma once

#include <string>
#include <string_view>

#include "platform/color32.h"

namespace platform {

// The class library's TColor (0x00BBGGRR; TColor itself is declared in color32.h). Values with
// the top bit set name a system colour by its index in the low byte; they resolve to the fixed
// RGB values below, which are the Windows defaults, so stored documents look the same everywhere.

inline constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000,
                        clOlive = 0x008080, clNavy = 0x800000, clPurple = 0x800080,
                        clTeal = 0x808000, clGray = 0x808080, clSilver = 0xC0C0C0, clRed = 0x0000FF,
                        clLime = 0x00FF00, clYellow = 0x00FFFF, clBlue = 0xFF0000,
                        clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
                        clMoneyGreen = 0xC0DCC0, clSkyBlue = 0xF0CAA6, clCream = 0xF0FBFF,
                        clMedGray = 0xA4A0A0;

inline constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;

inline constexpr TColor kSystemColorBase = 0x80000000;
inline constexpr TColor clScrollBar = kSystemColorBase | 0, clBackground = kSystemColorBase | 1,
                        clActiveCaption = kSystemColorBase | 2,
                        clInactiveCaption = kSystemColorBase | 3, clMenu = kSystemColorBase | 4,
                        clWindow = kSystemColorBase | 5, clWindowFrame = kSystemColorBase | 6,
                        clMenuText = kSystemColorBase | 7, clWindowText = kSystemColorBase | 8,
                        clCaptionText = kSystemColorBase | 9,
                        clActiveBorder = kSystemColorBase | 10,
                        clInactiveBorder = kSystemColorBase | 11,
                        clAppWorkSpace = kSystemColorBase | 12, clHighlight = kSystemColorBase | 13,
                        clHighlightText = kSystemColorBase | 14, clBtnFace = kSystemColorBase | 15,
                        clBtnShadow = kSystemColorBase | 16, clGrayText = kSystemColorBase | 17,
                        clBtnText = kSystemColorBase | 18,
                        clInactiveCaptionText = kSystemColorBase | 19,
                        clBtnHighlight = kSystemColorBase | 20,
                        cl3DDkShadow = kSystemColorBase | 21, cl3DLight = kSystemColorBase | 22,
                        clInfoText = kSystemColorBase | 23, clInfoBk = kSystemColorBase | 24,
                        clHotLight = kSystemColorBase | 26,
                        clGradientActiveCaption = kSystemColorBase | 27,
                        clGradientInactiveCaption = kSystemColorBase | 28,
                        clMenuHighlight = kSystemColorBase | 29, clMenuBar = kSystemColorBase | 30;

// System colours resolved to RGB (unknown indexes give black); other values unchanged.
TColor ColorToRGB(TColor color);

// A TColor as an opaque TColor32, system colours resolved; clNone is transparent.
TColor32 ColorToColor32(TColor color);

// "clBtnFace", "clNone", ... for named values, else "$" and eight upper-case hex digits.
std::string ColorToString(TColor color);

// The reverse: a colour name (without regard to case) or integer text ("$00FF0000", "255").
// Raises EConvertError (number_text.h) for anything else.
TColor StringToColor(std::string_view text);

}  // namespace platform
