#pragma once

#include <cstdint>
#include <vector>

#include "platform/bitmap32.h"

namespace foundation {

// Converts the bitmap's colours from the embedded ICC profile to sRGB through Little CMS
// (perceptual intent; alpha kept). A profile that cannot be read, or that does not describe RGB
// (the decoders hand every picture over as RGB), leaves the bitmap untouched and gives false.
bool ConvertBitmapToSrgb(platform::TBitmap32& bitmap, const std::vector<uint8_t>& profile);

}  // namespace foundation
