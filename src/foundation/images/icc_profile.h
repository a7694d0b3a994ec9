#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/stream.h"

namespace foundation {

// The ICC colour profile embedded in a picture: ".JPG" (upper-cased) reads the JPEG's APP2
// markers, ".TIF" the TIFF tag 34675; other extensions find nothing. A profile split over
// several APP2 markers is not assembled. Never raises: any read error gives false. Reads from
// the stream's position and, unless reading failed, puts it back.
bool ExtractIccProfile(platform::TStream& stream, const std::string& extension,
                       std::vector<uint8_t>& profile);

// The JPEG path of ExtractIccProfile; raises on a damaged file.
bool ReadJpegIccProfile(platform::TStream& stream, std::vector<uint8_t>& profile);

}  // namespace foundation
