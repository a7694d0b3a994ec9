/*
 * Turns a caption into the upper-case text a cell draws. ThumbnailCaptionText cuts the extension
 * and the page prefix as views into the caller's bytes, and the first copy is made when the rest
 * is upper-cased, before it is shortened. The text is handled as UTF-8 throughout, with no locale
 * involved.
 */
#include "sources/thumbs/caption_text.h"

#include <array>
#include <utility>

namespace sources {

namespace {

constexpr size_t kMaxCaptionCharacters = 300;
constexpr size_t kPagePrefixLength = 5;  // "#" + three digits + "@"

// The accented lower-case letters the cells upper-case, with their capitals (UTF-8).
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kAccented = {{
    {"\xC3\xA1", "\xC3\x81"},  // á
    {"\xC3\xA0", "\xC3\x80"},  // à
    {"\xC3\xA9", "\xC3\x89"},  // é
    {"\xC3\xA8", "\xC3\x88"},  // è
    {"\xC3\xAD", "\xC3\x8D"},  // í
    {"\xC3\xB3", "\xC3\x93"},  // ó
    {"\xC3\xB2", "\xC3\x92"},  // ò
    {"\xC3\xBA", "\xC3\x9A"},  // ú
}};

std::string_view WithoutExtension(std::string_view text) {
  // A dot counts only after the last separator, so "v1.2/foto" stays whole while "foto.v2.jpg"
  // gives "foto.v2".
  const size_t dot = text.find_last_of(".\\/");
  if (dot == std::string_view::npos || text[dot] != '.') return text;
  return text.substr(0, dot);
}

std::string_view WithoutPagePrefix(std::string_view text) {
  // The first '@' must be at index 4: "#012@Playa" gives "Playa", while "#12@Playa" keeps its
  // prefix.
  if (text.size() >= kPagePrefixLength && text[0] == '#' && text.find('@') == 4)
    return text.substr(kPagePrefixLength);
  return text;
}

std::string CaptionUpperCase(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [lower, upper] : kAccented) {
      // Near the end substr gives fewer bytes, so a cut-off sequence just fails to match.
      if (text.substr(i, lower.size()) == lower) {
        result += upper;
        i += lower.size();
        replaced = true;
        break;
      }
    }
    if (replaced) continue;
    const char c = text[i++];
    result += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return result;
}

// The first count characters (UTF-8 sequences kept whole).
std::string FirstCharacters(const std::string& text, size_t count) {
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Continuation bytes start no character, so the cut falls before a lead byte: two characters
    // of "aéb" are its first three bytes.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (characters++ == count) return text.substr(0, i);
  }
  return text;
}

}  // namespace

std::string UpperAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

std::string ThumbnailCaptionText(std::string_view caption, bool withExtension) {
  std::string_view text = withExtension ? caption : WithoutExtension(caption);
  text = WithoutPagePrefix(text);
  return FirstCharacters(CaptionUpperCase(text), kMaxCaptionCharacters);
}

}  // namespace sources
