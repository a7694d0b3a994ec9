#pragma once

#include <cstdint>
#include <vector>

#include "platform/bitmap32.h"
#include "platform/stream.h"

namespace foundation {

// Colour management through Little CMS, always into sRGB with the perceptual intent: what the
// screen shows and what the lab prints.

// Converts the decoded bitmap's colours from the profile (alpha kept): an RGB profile converts
// any bitmap, a grey one a grey bitmap (the decoders hand grey pictures over as equal channels).
// A profile that cannot be read or does not fit leaves the bitmap untouched and gives false.
bool ConvertBitmapToSrgb(platform::TBitmap32& bitmap, const std::vector<uint8_t>& profile);

// Decodes a CMYK or YCCK JPEG (at 1/scaleDenominator) or a CMYK TIFF at the stream's position
// through its CMYK profile into opaque sRGB, from the ink the file holds rather than the
// decoder's RGB. False, with the stream's position put back, when the profile is not a readable
// CMYK one or the picture holds no ink that decodes; the plain decode then reports what is wrong.
bool DecodeCmykToSrgb(platform::TStream& stream, platform::TBitmap32& bitmap,
                      const std::vector<uint8_t>& profile, int scaleDenominator = 1);

// Decodes the picture at the stream's position into sRGB through the profile it embeds (JPEG
// scaled as TPictureDecoder::Decode). False, with nothing decoded, when it embeds none that
// applies: the caller decodes it its own way. Decoding errors raise; the position is put back.
bool DecodeThroughEmbeddedProfile(platform::TStream& stream, platform::TBitmap32& bitmap,
                                  int scaleDenominator = 1);

}  // namespace foundation
