#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// Raised when text cannot be written as Windows-1252 (a character outside the code page, or
// input that is not UTF-8).
class ECp1252Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Windows-1252 bytes to UTF-8. Every byte maps to a character: the five unassigned bytes
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 controls of the same number, as Windows does.
std::string Cp1252ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252 bytes; raises ECp1252Error naming the text when a character has no
// Windows-1252 byte or the input is not valid UTF-8.
std::string Utf8ToCp1252(std::string_view utf8);

// The same without raising: false (out unspecified) where Utf8ToCp1252 would raise.
bool TryUtf8ToCp1252(std::string_view utf8, std::string& out);

bool IsValidUtf8(std::string_view bytes);

// 8-bit text of a stored file: valid UTF-8 is taken as it is, anything else is Windows-1252.
std::string DecodeStoredText(std::string_view bytes);

// Decodes the UTF-8 sequence at text[pos] into cp and returns its length; 0 when the bytes there
// are not valid UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
size_t DecodeUtf8At(std::string_view text, size_t pos, char32_t& cp);

// Appends the UTF-8 form of cp.
void AppendUtf8(std::string& out, char32_t cp);

// The code point of a Windows-1252 byte, and the byte of a code point (-1 when there is none).
char32_t Cp1252CodePoint(unsigned char byte);
int Cp1252Byte(char32_t code_point);

}  // namespace platform
