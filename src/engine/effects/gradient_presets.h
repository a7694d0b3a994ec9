#pragma once

#include <string_view>
#include <vector>

#include "engine/effects/dtp_color_stop.h"

namespace engine {

inline constexpr int kGradientPresetCount = 24;
// The preset without stops: the visible spectrum.
inline constexpr int kRainbowPreset = 15;

// The XML name of a preset (0..23).
std::string_view GradientPresetName(int index);
// -1 for a name that is no preset's.
int FindGradientPreset(std::string_view name);
// The preset's stops, all opaque; empty for the rainbow.
TdtpColorStopList GradientPresetStops(int index);

}  // namespace engine
