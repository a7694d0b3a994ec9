/*
 * Converts text between Windows-1252 and UTF-8 and decides which of the two some stored bytes
 * hold. kHigh lists where the code page departs from Latin-1; Cp1252CodePoint reads it forward and
 * Cp1252Byte backward. The whole-string functions walk their input front to back, taking ASCII
 * eight bytes at a time where they can and passing other characters to the single-character
 * functions. DecodeUtf8At holds the rules for valid UTF-8, so IsValidUtf8 and TryUtf8ToCp1252
 * agree on what is malformed.
 */
#include "platform/cp1252.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// Code points of bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Needs eight readable bytes at p. memcpy avoids an unaligned read, and as the mask tests the top
// bit of each byte, byte order does not matter.
bool IsAsciiWord(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return (word & 0x8080808080808080ull) == 0;
}

// Length of the leading run of ASCII bytes, tested eight at a time.
size_t AsciiPrefix(std::string_view s, size_t from) {
  size_t i = from;
  while (i + 8 <= s.size() && IsAsciiWord(s.data() + i)) i += 8;
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  return i - from;
}

}  // namespace

// Does not check cp: surrogates and values past U+10FFFF go through the same arithmetic, so the
// caller must pass a valid code point. U+20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The position i must be below s.size(), as the first byte is read without a check. When the
// result is 0, cp may already hold a partial value.
size_t DecodeUtf8At(std::string_view s, size_t i, char32_t& cp) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char b0 = byte(0);
  size_t len;
  char32_t min;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(k) & 0x3F);
  }
  // min is the smallest value that needs this length: C0 80 decodes to 0, which is below 0x80, and
  // is refused as overlong.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

char32_t Cp1252CodePoint(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte;
}

int Cp1252Byte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  // The 32 characters of 0x80..0x9F all lie below U+2200: a table of their bytes built once.
  static const auto kBytes = [] {
    std::array<uint8_t, 0x2200> bytes{};
    for (int i = 0; i < 32; ++i) bytes[kHigh[i]] = static_cast<uint8_t>(0x80 + i);
    return bytes;
  }();
  // A zero entry means no byte, which works because the stored bytes start at 0x80. U+0080 gives
  // -1, since byte 0x80 stands for U+20AC.
  return cp < kBytes.size() && kBytes[cp] ? kBytes[cp] : -1;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  // At most three bytes per character; written through a pointer, trimmed at the end.
  std::string out(bytes.size() * 3, '\0');
  char* o = out.data();
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p < end) {
    // The eight bytes fit in the output, as o has advanced by at most three for each byte read.
    if (end - p >= 8 && IsAsciiWord(p)) {
      std::memcpy(o, p, 8);
      o += 8, p += 8;
      continue;
    }
    const auto b = static_cast<unsigned char>(*p++);
    if (b < 0x80) {
      *o++ = static_cast<char>(b);
      continue;
    }
    const char32_t cp = Cp1252CodePoint(b);
    if (cp < 0x800) {
      *o++ = static_cast<char>(0xC0 | (cp >> 6));
    } else {
      *o++ = static_cast<char>(0xE0 | (cp >> 12));
      *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    *o++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  out.resize(static_cast<size_t>(o - out.data()));
  return out;
}

// utf8 must not view the buffer of out, which is overwritten before the first read.
bool TryUtf8ToCp1252(std::string_view utf8, std::string& out) {
  // Never longer than the input.
  out.assign(utf8.size(), '\0');
  char* o = out.data();
  size_t i = 0;
  const size_t n = utf8.size();
  while (i < n) {
    if (n - i >= 8 && IsAsciiWord(utf8.data() + i)) {
      std::memcpy(o, utf8.data() + i, 8);
      o += 8, i += 8;
      continue;
    }
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      *o++ = static_cast<char>(b);
      ++i;
      continue;
    }
    char32_t cp;
    const size_t len = DecodeUtf8At(utf8, i, cp);
    const int byte = len ? Cp1252Byte(cp) : -1;
    if (byte < 0) return false;
    *o++ = static_cast<char>(byte);
    i += len;
  }
  out.resize(static_cast<size_t>(o - out.data()));
  return true;
}

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  if (!TryUtf8ToCp1252(utf8, out)) {
    throw ECp1252Error("The text \"" + std::string(utf8) +
                       "\" holds characters that Windows-1252 cannot represent");
  }
  return out;
}

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    i += AsciiPrefix(bytes, i);
    // The ASCII run may reach the end, where DecodeUtf8At has no byte to read.
    if (i == bytes.size()) break;
    char32_t cp;
    const size_t len = DecodeUtf8At(bytes, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

// Windows-1252 text whose high bytes happen to form valid UTF-8 is taken as UTF-8: C3 A9 is read
// as the single character U+00E9.
std::string DecodeStoredText(std::string_view bytes) {
  return IsValidUtf8(bytes) ? std::string(bytes) : Cp1252ToUtf8(bytes);
}

}  // namespace platform
