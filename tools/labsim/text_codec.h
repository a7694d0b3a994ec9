#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace labsim {

// Windows-1252 bytes of a UTF-8 text; characters the code page lacks become '?', as the
// program's own conversion to the system code page does.
std::string Utf8ToWindows1252(std::string_view utf8);

// UTF-8 text of single-byte Latin-1 text (each byte is the code point U+0000..U+00FF).
std::string Latin1ToUtf8(std::string_view bytes);

// Standard alphabet, '=' filling, no line breaks.
std::string Base64Encode(std::string_view bytes);

// Strict decoding: nullopt unless the text is whole groups of the standard alphabet.
std::optional<std::string> Base64Decode(std::string_view text);

// ASCII letters compared without regard to case, as INI keys and file names on the lab's side.
bool EqualsNoCase(std::string_view a, std::string_view b);
std::string AsciiLower(std::string_view text);

// Upper-case hexadecimal digits, two per byte.
std::string HexUpper(std::string_view bytes);

}  // namespace labsim
