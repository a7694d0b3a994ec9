#pragma once

#include <string>
#include <string_view>

namespace album {

// The text with every line break as CR LF, the form stored files hold: Qt's editors hand in LF,
// older files may hold a lone CR.
std::string ToCrLf(std::string_view text);

}  // namespace album
