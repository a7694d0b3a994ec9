/*
 * Manages gradient colour stops, turns them into 256-entry palettes, and moves both to and from
 * XML. AddColorStop keeps the list sorted, and BuildColorStopPalette relies on that order for its
 * single forward pass. Loading inserts through AddColorStop too, so stops in a file may come in
 * any order. Wavelength conversion is separate and shares no state with the stops.
 */
#include "engine/effects/dtp_color_stop.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/pixels/round_int.h"
#include "engine/storage/xml_values.h"
#include "platform/name_case.h"
#include "platform/number_text.h"

namespace engine {

using platform::TColor32;

namespace {

constexpr float kStep = 1.0f / 255;

uint8_t LerpChannel(uint8_t a, uint8_t b, double t) {
  return static_cast<uint8_t>(std::clamp(RoundInt((1 - t) * a + t * b), 0, 255));
}

// Raises the dimmed value to the power 0.8: a full channel at intensity 0.3 gives 255 * 0.382,
// rounded to 97.
uint8_t WavelengthChannel(double value, double intensity) {
  if (value == 0) return 0;
  return static_cast<uint8_t>(RoundInt(255 * std::pow(value * intensity, 0.8)));
}

bool IsElement(pugi::xml_node node, const char* name) {
  return node.type() == pugi::node_element && platform::SameNameNoCase(node.name(), name);
}

}  // namespace

void AddColorStop(TdtpColorStopList& list, TColor32 color, double position) {
  const auto at =
      std::upper_bound(list.begin(), list.end(), position,
                       [](double p, const TdtpColorStop& stop) { return p < stop.Position; });
  list.insert(at, {position, color});
}

// The pointer refers into the vector, so adding a stop or reloading the list invalidates it.
const TdtpColorStop* GetColorStop(const TdtpColorStopList& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr;
}

void SaveColorStopsToXml(const TdtpColorStopList& list, pugi::xml_node node) {
  for (const TdtpColorStop& stop : list) {
    pugi::xml_node element = AddNode(node, "Stop");
    // Written as a signed number, so opaque black (0xFF000000) appears as -16777216; the loader's
    // cast back restores the bits.
    element.append_attribute("Color").set_value(static_cast<int32_t>(stop.Color));
    element.append_attribute("Position").set_value(platform::FloatToXmlText(stop.Position).c_str());
  }
}

void LoadColorStopsFromXml(TdtpColorStopList& list, pugi::xml_node node) {
  list.clear();
  for (pugi::xml_node element : node.children()) {
    if (!IsElement(element, "Stop")) continue;
    const auto color =
        static_cast<TColor32>(platform::ParseIntDef(element.attribute("Color").as_string(), 0));
    AddColorStop(list, color,
                 platform::ParseFloatDef(element.attribute("Position").as_string(), 0));
  }
}

void BuildColorStopPalette(const TdtpColorStopList& list, TdtpPalette& palette) {
  if (list.size() < 2) return;
  size_t k = 0;
  double start = 0, end = 0, factor = 1;
  // Caches the segment between stops k and k + 1. Two stops at the same position would divide by
  // zero, so their factor is 1.
  const auto enter = [&](size_t segment) {
    k = segment;
    start = list[k].Position;
    end = list[k + 1].Position;
    factor = end - start > 0 ? 1 / (end - start) : 1;
  };
  enter(0);
  for (int j = 0; j < 256; ++j) {
    // Positions only grow, so the segment only moves forward, and it stops at the last pair. With
    // stops at 0, 0.25 and 1, entry 63 (0.247) is still in the first segment and entry 64 (0.251)
    // enters the second.
    const float g = static_cast<float>(j) * kStep;
    while (g > end && k + 2 < list.size()) enter(k + 1);
    // The clamp gives entries before the first stop its colour, and entries after the last stop
    // that one's colour.
    const double t = std::clamp((g - start) * factor, 0.0, 1.0);
    palette[j] = LerpColor32(list[k].Color, list[k + 1].Color, t);
  }
}

void WritePaletteToXml(const TdtpPalette& palette, pugi::xml_node node) {
  for (TColor32 entry : palette) {
    // Room for "$", eight digits and the terminating zero.
    char text[10];
    std::snprintf(text, sizeof text, "$%08X", entry);
    AddNode(node, "C").text().set(text);
  }
}

void ReadPaletteFromXml(TdtpPalette& palette, pugi::xml_node node) {
  size_t i = 0;
  for (pugi::xml_node element : node.children()) {
    if (i == palette.size()) break;
    if (!IsElement(element, "C")) continue;
    palette[i++] = static_cast<TColor32>(platform::ParseIntDef(element.text().as_string(), 0));
  }
}

TColor32 LerpColor32(TColor32 a, TColor32 b, double t) {
  using namespace platform;
  return Color32(LerpChannel(RedComponent(a), RedComponent(b), t),
                 LerpChannel(GreenComponent(a), GreenComponent(b), t),
                 LerpChannel(BlueComponent(a), BlueComponent(b), t),
                 LerpChannel(AlphaComponent(a), AlphaComponent(b), t));
}

void WavelengthToRgb(double lambda, uint8_t& red, uint8_t& green, uint8_t& blue) {
  // The whole part picks the band while the blend uses the exact value, so 644.5 falls in the band
  // ending at 644 and no gap opens before 645.
  const auto w = static_cast<int64_t>(std::trunc(lambda));
  double r = 0, g = 0, b = 0;
  if (w >= 380 && w < 440) {
    r = (440 - lambda) / 60, b = 1;
  } else if (w >= 440 && w < 490) {
    g = (lambda - 440) / 50, b = 1;
  } else if (w >= 490 && w < 510) {
    g = 1, b = (510 - lambda) / 20;
  } else if (w >= 510 && w < 580) {
    r = (lambda - 510) / 70, g = 1;
  } else if (w >= 580 && w <= 644) {
    r = 1, g = (645 - lambda) / 65;
  } else if (w >= 645 && w <= 780) {
    r = 1;
  }
  // Brightness rises from 0.3 at 380 to 1 at 420 and falls from 1 at 700 back to 0.3 at 780.
  // Outside that range the channels stay 0, which gives black.
  double f = 0;
  if (w >= 380 && w < 420)
    f = 0.3 + 0.7 * (lambda - 380) / 40;
  else if (w >= 420 && w <= 700)
    f = 1;
  else if (w > 700 && w <= 780)
    f = 0.3 + 0.7 * (780 - lambda) / 80;
  red = WavelengthChannel(r, f);
  green = WavelengthChannel(g, f);
  blue = WavelengthChannel(b, f);
}

}  // namespace engine
