/*
 * Converts numbers to text and back without the process locale. Both float writers share one
 * formatter and differ only in their digit count. Each reader is built on a Try function that
 * reports failure by its result and leaves the output untouched; the others turn that failure into
 * an exception or a fallback.
 */
#include "platform/number_text.h"

#include <charconv>
#include <cmath>
#include <string>

namespace platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The "%g" form (locale-free) rewritten the class library's way: "E", no "+", no leading
// exponent zeros.
std::string GeneralText(double value, int digits) {
  if (value == 0 || !std::isfinite(value)) return "0";  // also -0
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
  const std::string s(buf, res.ptr);
  const size_t e = s.find('e');
  if (e == std::string::npos) return s;
  int exponent = 0;
  // from_chars refuses a leading "+", so it is skipped, while "-" is parsed with the digits:
  // "1e+20" becomes "1E20" and "1.5e-05" becomes "1.5E-5".
  std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
  return s.substr(0, e) + "E" + std::to_string(exponent);
}

// Appends the digits at i to out and moves i past them; false when there were none.
bool ParseDigits(std::string_view s, size_t& i, std::string& out) {
  const size_t start = i;
  while (i < s.size() && IsDigit(s[i])) out += s[i++];
  return i > start;
}

int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string FloatToXmlText(double value) { return GeneralText(value, 6); }

std::string FloatToText(double value) { return GeneralText(value, 15); }

bool TryParseFloat(std::string_view text, double& value) {
  const std::string_view s = TrimBlanks(text);
  // Rebuilt with a point and converted without the process locale.
  std::string norm;
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    // A leading "+" is dropped, as from_chars would refuse it; one in the exponent is allowed and
    // copied below.
    if (s[i] == '-') norm += '-';
    ++i;
  }
  const bool int_digits = ParseDigits(s, i, norm);
  bool frac_digits = false;
  if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
    norm += '.';
    ++i;
    frac_digits = ParseDigits(s, i, norm);
  }
  // One side of the separator may be empty, so "5." and ",5" pass, but a lone separator or sign
  // does not.
  if (!int_digits && !frac_digits) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    norm += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) norm += s[i++];
    if (!ParseDigits(s, i, norm)) return false;
  }
  // Anything left over, such as a second separator in "1.234,5", makes the text invalid.
  if (i != s.size()) return false;
  double v = 0;
  const auto res = std::from_chars(norm.data(), norm.data() + norm.size(), v);
  // Magnitudes past the double range (either way) are refused.
  if (res.ec != std::errc() || res.ptr != norm.data() + norm.size()) return false;
  value = v;
  return true;
}

double ParseFloat(std::string_view text) {
  double v;
  if (!TryParseFloat(text, v)) {
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
  }
  return v;
}

double ParseFloatDef(std::string_view text, double fallback) {
  double v;
  return TryParseFloat(text, v) ? v : fallback;
}

bool TryParseInt(std::string_view text, int32_t& value) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  // The sign comes before the base prefix: "-$10" is -16, while "$-10" fails at the "-".
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16, ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16, i += 2;
  }
  // Refuses empty text as well as a sign or prefix with no digits after it.
  if (i == text.size()) return false;
  uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int d = base == 16 ? HexDigit(text[i]) : IsDigit(text[i]) ? text[i] - '0' : -1;
    if (d < 0) return false;
    magnitude = magnitude * base + d;
    // Checked after each digit, so the next multiplication cannot overflow 64 bits however long
    // the text is.
    if (magnitude > 0xFFFFFFFFull) return false;
  }
  // Hexadecimal text may name the 32-bit pattern ("$FFFFFFFF" is -1); decimal must fit.
  int64_t v;
  if (base == 16) {
    v = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
  } else {
    v = static_cast<int64_t>(magnitude);
    // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is not.
    if (v > (negative ? 2147483648LL : 2147483647LL)) return false;
  }
  // Negated in 64 bits, where even the lowest 32-bit value has a positive counterpart.
  value = static_cast<int32_t>(negative ? -v : v);
  return true;
}

int32_t ParseInt(std::string_view text) {
  int32_t v;
  if (!TryParseInt(text, v)) {
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
  }
  return v;
}

int32_t ParseIntDef(std::string_view text, int32_t fallback) {
  int32_t v;
  return TryParseInt(text, v) ? v : fallback;
}

}  // namespace platform
