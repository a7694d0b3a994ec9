/*
 * Compares and matches stored names byte by byte, so no locale setting changes the result.
 * Ordering goes through an upper-case table built at compile time, and name equality rests on that
 * order. Masks do not use the table: they have a letter-case rule of their own, applied only when
 * the caller asks for it.
 */
#include "packages/container/sfs_str_func.h"

#include <array>
#include <cstdint>

namespace packages {
namespace {

constexpr std::array<uint8_t, 256> MakeUpperTable() {
  std::array<uint8_t, 256> upper{};
  for (int c = 0; c < 256; ++c) upper[c] = static_cast<uint8_t>(c);
  for (int c = 'a'; c <= 'z'; ++c) upper[c] = static_cast<uint8_t>(c - 32);
  for (int c = 0xE0; c <= 0xFE; ++c)
    if (c != 0xF7) upper[c] = static_cast<uint8_t>(c - 32);  // à..þ, not the division sign
  upper[0x9A] = 0x8A;                                        // š Š
  upper[0x9C] = 0x8C;                                        // œ Œ
  upper[0x9E] = 0x8E;                                        // ž Ž
  upper[0xFF] = 0x9F;                                        // ÿ Ÿ
  return upper;
}

constexpr std::array<uint8_t, 256> kUpper = MakeUpperTable();

uint8_t Upper(char c) { return kUpper[static_cast<uint8_t>(c)]; }

bool SameChar(char maskChar, char nameChar, bool caseInsensitive) {
  if (maskChar == nameChar) return true;
  if (!caseInsensitive) return false;
  const auto a = static_cast<uint8_t>(maskChar);
  const auto b = static_cast<uint8_t>(nameChar);
  // 'a' 97 and 'A' 65 differ by 32 and have the AND 65, so they match; '0' 48 and 'P' 80 also
  // differ by 32, but their AND is 16.
  return (a > b ? a - b : b - a) == 32 && (a & b) > 64;
}

}  // namespace

int CompareNames(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    const uint8_t ua = Upper(a[i]);
    const uint8_t ub = Upper(b[i]);
    if (ua != ub) return ua < ub ? -1 : 1;
  }
  // With an equal common part the shorter name comes first: "AB" is before "abc".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareNames(a, b) == 0;
}

bool MatchesMask(std::string_view name, std::string_view mask, bool caseInsensitive) {
  if (mask == "*.*" || mask == "*") return true;
  // Backtracking to the last '*' only: every '*' before it has matched as little as it can.
  size_t n = 0, m = 0, starMask = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() && (mask[m] == '?' || SameChar(mask[m], name[n], caseInsensitive))) {
      ++n;
      ++m;
    } else if (starMask != std::string_view::npos) {
      // The last star takes one more character and the rest of the mask is tried again: for "aab"
      // and "*ab" the star first takes nothing, fails at the second 'a', then takes one 'a' and
      // matches.
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace packages
