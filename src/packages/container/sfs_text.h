#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace packages {

// Names, passwords and hints are stored as 8-bit Windows-1252 text; the program's text is UTF-8.
// Thin forms of the platform codec with the container's own error.

// The Windows-1252 bytes of a UTF-8 text, or nothing when a character has no Windows-1252 form.
std::optional<std::string> ToAnsi(std::string_view utf8);

// As ToAnsi, but raises ESFSError naming what the text is for ("Name", "Password", ...).
std::string ToAnsiOrThrow(std::string_view utf8, std::string_view what);

// The UTF-8 form of stored 8-bit text.
std::string FromAnsi(std::string_view ansi);

}  // namespace packages
