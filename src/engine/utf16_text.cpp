/*
 * Converts UTF-8 to UTF-16; a byte that does not decode is read as a Cp1252 character instead of
 * failing.
 */
#include "engine/utf16_text.h"

#include "platform/cp1252.h"

namespace engine {

std::u16string ToUtf16(std::string_view text) {
  std::u16string units;
  // Enough for the whole result, as no character takes more UTF-16 units than input bytes.
  units.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    char32_t cp = 0;
    size_t length = platform::DecodeUtf8At(text, pos, cp);
    if (length == 0) {
      cp = platform::Cp1252CodePoint(static_cast<unsigned char>(text[pos]));
      length = 1;
    }
    pos += length;
    if (cp < 0x10000) {
      units.push_back(static_cast<char16_t>(cp));
    } else {
      // A surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D and 0xDE00.
      cp -= 0x10000;
      units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
  }
  return units;
}

}  // namespace engine
