/*
 * Converts between UTF-8 and UTF-16 and picks glyph codes for single units. Malformed input is
 * replaced and never rejected, so the conversions need no error path.
 */
#include "engine/fonts/utf16_text.h"

#include "platform/cp1252.h"

namespace engine {

std::u16string ToUtf16(std::string_view text) {
  std::u16string units;
  units.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    char32_t cp = 0;
    size_t length = platform::DecodeUtf8At(text, pos, cp);
    // Only the one bad byte is consumed, so decoding resumes at the next byte.
    if (length == 0) {
      cp = platform::Cp1252CodePoint(static_cast<unsigned char>(text[pos]));
      length = 1;
    }
    pos += length;
    if (cp < 0x10000) {
      units.push_back(static_cast<char16_t>(cp));
    } else {
      // U+1F600 leaves 0xF600 here, which splits into 0xD83D and 0xDE00.
      cp -= 0x10000;
      units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
  }
  return units;
}

namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

}  // namespace

std::string FromUtf16(std::u16string_view units) {
  std::string text;
  text.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t cp = units[i];
    const bool high = IsHighSurrogate(units[i]);
    const bool low = IsLowSurrogate(units[i]);
    if (high && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      // The increment takes the low half too, so the loop does not see it again as a lone
      // surrogate.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
    } else if (high || low) {
      cp = 0xFFFD;
    }
    platform::AppendUtf8(text, cp);
  }
  return text;
}

char16_t GlyphCodeAt(std::u16string_view units, size_t i) {
  const char16_t unit = units[i];
  // The bounds test comes first, so a high surrogate ending the text never reads past it.
  if (IsHighSurrogate(unit) && (i + 1 == units.size() || !IsLowSurrogate(units[i + 1])))
    return 0xFFFD;
  if (IsLowSurrogate(unit) && (i == 0 || !IsHighSurrogate(units[i - 1]))) return 0xFFFD;
  return unit;
}

}  // namespace engine
