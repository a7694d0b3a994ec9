/*
 * Converts a TColor, which holds either a plain RGB value or a marked index into the system
 * colours, to RGB, to a bitmap pixel, and to and from text. ColorToRGB resolves the indices
 * through a fixed table, and ColorToColor32 passes through it before changing the format. Both
 * text directions search one name table, so an entry added there serves writing and reading alike;
 * hexadecimal output and number parsing take over when no name matches.
 */
#include "platform/color.h"

#include <cstdio>
#include <iterator>

#include "platform/name_case.h"
#include "platform/number_text.h"

namespace platform {
namespace {

// Red goes in the lowest byte and blue in the third: Rgb(0, 120, 215) is 0x00D77800.
constexpr TColor Rgb(uint8_t r, uint8_t g, uint8_t b) {
  return TColor{r} | (TColor{g} << 8) | (TColor{b} << 16);
}

// Indexed by the system colour index.
constexpr TColor kSystemRgb[31] = {
    Rgb(200, 200, 200), Rgb(0, 0, 0),       Rgb(153, 180, 209), Rgb(191, 205, 219),
    Rgb(240, 240, 240), Rgb(255, 255, 255), Rgb(100, 100, 100), Rgb(0, 0, 0),
    Rgb(0, 0, 0),       Rgb(0, 0, 0),       Rgb(180, 180, 180), Rgb(244, 247, 252),
    Rgb(171, 171, 171), Rgb(0, 120, 215),   Rgb(255, 255, 255), Rgb(240, 240, 240),
    Rgb(160, 160, 160), Rgb(109, 109, 109), Rgb(0, 0, 0),       Rgb(0, 0, 0),
    Rgb(255, 255, 255), Rgb(105, 105, 105), Rgb(227, 227, 227), Rgb(0, 0, 0),
    Rgb(255, 255, 225), Rgb(0, 0, 0),       Rgb(0, 102, 204),   Rgb(185, 209, 234),
    Rgb(215, 228, 242), Rgb(0, 120, 215),   Rgb(240, 240, 240)};

struct TNamedColor {
  TColor Value;
  const char* Name;
};

// Searched from the top, so if two entries share a value, the earlier one supplies the name that
// ColorToString returns.
constexpr TNamedColor kNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clHotLight, "clHotLight"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuBar, "clMenuBar"},
};

}  // namespace

TColor ColorToRGB(TColor color) {
  if ((color & kSystemColorBase) == 0) return color;
  // Only the low byte selects the entry; the table covers 0 to 30, and an index from 31 to 255
  // gives black instead of reading past its end.
  const TColor index = color & 0xFF;
  return index < std::size(kSystemRgb) ? kSystemRgb[index] : clBlack;
}

TColor32 ColorToColor32(TColor color) {
  // Tested before ColorToRGB, which has no notion of transparency and would return some ordinary
  // colour value.
  if (color == clNone) return clTransparent32;
  return Color32FromColor(ColorToRGB(color));
}

std::string ColorToString(TColor color) {
  for (const TNamedColor& n : kNames) {
    if (n.Value == color) return n.Name;
  }
  // Room for "$", eight digits and the terminating zero, ten characters in all.
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(color));
  return buf;
}

// Names are tried first, and only text matching none of them reaches the number parser. System
// colours come back as their symbolic value, not resolved to RGB.
TColor StringToColor(std::string_view text) {
  for (const TNamedColor& n : kNames) {
    if (SameNameNoCase(n.Name, text)) return n.Value;
  }
  return static_cast<TColor>(ParseInt(text));
}

}  // namespace platform
