#pragma once

#include <string>
#include <string_view>

namespace platform {

// Two hexadecimal digits a byte (either case); other characters (line ends, blanks) are skipped
// and a lone last digit is dropped.
std::string BinHexDecode(std::string_view text);

}  // namespace platform
