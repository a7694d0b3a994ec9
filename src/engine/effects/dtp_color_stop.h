#pragma once

#include <array>
#include <vector>

#include "platform/color32.h"

namespace pugi {
class xml_node;
}

namespace engine {

// One colour of a gradient at a position from 0 to 1.
struct TdtpColorStop {
  double Position = 0;
  platform::TColor32 Color = 0;
};

// Kept sorted by position.
using TdtpColorStopList = std::vector<TdtpColorStop>;
using TdtpPalette = std::array<platform::TColor32, 256>;

// Inserts before the first stop of a greater position (after stops of an equal one).
void AddColorStop(TdtpColorStopList& list, platform::TColor32 color, double position);
// nullptr outside the list.
const TdtpColorStop* GetColorStop(const TdtpColorStopList& list, int index);
// "Stop" elements with the attributes "Color" (decimal) and "Position".
void SaveColorStopsToXml(const TdtpColorStopList& list, pugi::xml_node node);
void LoadColorStopsFromXml(TdtpColorStopList& list, pugi::xml_node node);
// The stops spread over 256 entries; fewer than two stops leave the palette as it is.
void BuildColorStopPalette(const TdtpColorStopList& list, TdtpPalette& palette);
// 256 "C" elements of "$" and eight hexadecimal digits; bad text reads 0, extra entries are
// ignored and missing ones keep their value.
void WritePaletteToXml(const TdtpPalette& palette, pugi::xml_node node);
void ReadPaletteFromXml(TdtpPalette& palette, pugi::xml_node node);

// Each channel (1 - t) a + t b, rounded half to even.
platform::TColor32 LerpColor32(platform::TColor32 a, platform::TColor32 b, double t);
// The visible spectrum from 380 to 780 nanometres, dimmed towards both ends.
void WavelengthToRgb(double wavelength, uint8_t& red, uint8_t& green, uint8_t& blue);

}  // namespace engine
