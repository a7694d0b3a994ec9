#pragma once

#include <cstdint>
#include <vector>

#include "platform/bitmap32.h"
#include "platform/stream.h"

namespace foundation {

// Converts the bitmap's colours from the embedded ICC profile to sRGB through Little CMS
// (perceptual intent; alpha kept). A profile that cannot be read, or that does not describe RGB
// (the decoders hand every picture over as RGB), leaves the bitmap untouched and gives false.
bool ConvertBitmapToSrgb(platform::TBitmap32& bitmap, const std::vector<uint8_t>& profile);

// Decodes a CMYK JPEG at the stream's position through its CMYK profile into opaque sRGB
// (perceptual intent), from the ink the file holds rather than the decoder's RGB. False, with
// the stream's position put back, when the profile is not a readable CMYK one or the picture is
// not a CMYK JPEG that decodes; the plain decode then reports what is wrong.
bool DecodeCmykJpegToSrgb(platform::TStream& stream, platform::TBitmap32& bitmap,
                          const std::vector<uint8_t>& profile);

}  // namespace foundation
