#pragma once

#include <array>

namespace album {

// The album effects a document accepts on its photo frames, in the order the document lists them.
inline constexpr std::array<const char*, 9> kAlbumEffectClasses = {
    "TRGB",      "TSatBrillCont", "TStateIcon", "TAlertEffect", "TRedEye",
    "TMskForma", "TMskMarc",      "TShadow",    "TVirtualImage"};

}  // namespace album
