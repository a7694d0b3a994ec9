#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace packages {

// The rest of the first (or, with last, the last) line of the text that begins with key, as in
// "id=T-17" for the key "id="; lines end with LF or CR LF. Nothing when no line begins so.
std::optional<std::string> KeyLineValue(std::string_view text, std::string_view key, bool last);

}  // namespace packages
