#include "engine/fonts/utf16_text.h"

#include "platform/cp1252.h"

namespace engine {

std::u16string ToUtf16(std::string_view text) {
  std::u16string units;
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
      cp -= 0x10000;
      units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
  }
  return units;
}

std::string FromUtf16(std::u16string_view units) {
  std::string text;
  text.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t cp = units[i];
    const bool high = cp >= 0xD800 && cp < 0xDC00;
    const bool low = cp >= 0xDC00 && cp < 0xE000;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
    } else if (high || low) {
      cp = 0xFFFD;
    }
    platform::AppendUtf8(text, cp);
  }
  return text;
}

}  // namespace engine
