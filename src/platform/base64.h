#pragma once

#include <string>
#include <string_view>

namespace platform {

// Standard Base64 (A-Z a-z 0-9 + /, "=" filling an incomplete last group), no line breaks.
std::string Base64Encode(std::string_view bytes);

// Decodes the complete groups of four alphabet characters; characters outside the alphabet
// (line ends, blanks) are skipped, decoding stops at the first "=", and an incomplete last group
// is dropped.
std::string Base64Decode(std::string_view text);

}  // namespace platform
