#pragma once

#include <optional>
#include <string>

#include "engine/fonts/font_location.h"
#include "engine/fonts/font_style.h"

namespace engine {

// The best installed outline face (TrueType or CFF) for a family and the bold and italic bits of
// style, with the synthetic bold or slant that fontconfig's rules ask for; nothing when no
// outline face is installed at all.
std::optional<TFontLocation> LocateSystemFont(const std::string& family, TFontStyles style);

}  // namespace engine
