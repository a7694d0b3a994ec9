#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/stream.h"

namespace foundation {

// The ICC colour profile embedded in a picture: a JPEG extension (".jpg", ".jpeg", any case)
// reads the JPEG's APP2 markers, a TIFF one (".tif", ".tiff") the TIFF tag 34675; other
// extensions find nothing. Never raises: any read error gives false. Reads from the stream's
// position and, unless reading failed, puts it back.
bool ExtractIccProfile(platform::TStream& stream, const std::string& extension,
                       std::vector<uint8_t>& profile);

// The JPEG path of ExtractIccProfile: the profile's chunks joined in their numbered order;
// raises on a damaged file.
bool ReadJpegIccProfile(platform::TStream& stream, std::vector<uint8_t>& profile);

// The profile of a JPEG, TIFF or PNG picture, the format known from its first bytes; false for
// none or a damaged one (the decode reports real damage). The stream's position is put back.
bool ReadEmbeddedIccProfile(platform::TStream& stream, std::vector<uint8_t>& profile);

// The extensions that name JPEG and TIFF pictures, compared without regard to case.
bool IsJpegExtension(const std::string& extension);
bool IsTiffExtension(const std::string& extension);

}  // namespace foundation
