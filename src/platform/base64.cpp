/*
 * Converts bytes to Base64 text and back, using an alphabet and its reverse table, which is built
 * at compile time. Decoding takes whole groups quickly until one holds a character outside the
 * alphabet, then finishes in a slower loop that skips such characters and ends at the first '='.
 * Bad input raises no error.
 */
#include "platform/base64.h"

#include <array>
#include <cstdint>

namespace platform {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Both markers lie above 63, so they cannot be mistaken for a 6-bit value.
constexpr uint8_t kSkip = 0xFF;
constexpr uint8_t kPad = 0xFE;

constexpr std::array<uint8_t, 256> DecodeTable() {
  std::array<uint8_t, 256> table{};
  table.fill(kSkip);
  for (uint8_t i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = i;
  table['='] = kPad;
  return table;
}

constexpr std::array<uint8_t, 256> kDecode = DecodeTable();

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  // Rounds up to whole groups: 4 bytes give 8 characters. Filling with '=' means the tail below
  // writes only the characters that carry data.
  std::string text((bytes.size() + 2) / 3 * 4, '=');
  const auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
  char* out = text.data();
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3, out += 4) {
    const uint32_t v = (uint32_t{in[i]} << 16) | (uint32_t{in[i + 1]} << 8) | in[i + 2];
    out[0] = kAlphabet[v >> 18];
    out[1] = kAlphabet[(v >> 12) & 63];
    out[2] = kAlphabet[(v >> 6) & 63];
    out[3] = kAlphabet[v & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    // One byte left, 'M' (77), gives indexes 19 and 16, so "TQ==".
    const uint32_t v = (uint32_t{in[i]} << 16) | (rest == 2 ? uint32_t{in[i + 1]} << 8 : 0);
    out[0] = kAlphabet[v >> 18];
    out[1] = kAlphabet[(v >> 12) & 63];
    if (rest == 2) out[2] = kAlphabet[(v >> 6) & 63];
  }
  return text;
}

std::string Base64Decode(std::string_view text) {
  // An upper bound, with room for a padded tail; the resize at the end trims it.
  std::string bytes(text.size() / 4 * 3 + 3, '\0');
  char* out = bytes.data();
  const auto* in = reinterpret_cast<const uint8_t*>(text.data());
  size_t i = 0;
  // Whole groups of four alphabet characters, the common case, without the per-character state.
  for (; i + 4 <= text.size(); i += 4, out += 3) {
    const uint8_t a = kDecode[in[i]], b = kDecode[in[i + 1]], c = kDecode[in[i + 2]],
                  d = kDecode[in[i + 3]];
    // Values below 64 stay below 64 when ORed, so one test covers all four. Leaving before i
    // advances lets the slower loop reread this group from its start.
    if ((a | b | c | d) >= 64) break;
    const uint32_t v = (uint32_t{a} << 18) | (uint32_t{b} << 12) | (uint32_t{c} << 6) | d;
    out[0] = static_cast<char>(v >> 16);
    out[1] = static_cast<char>(v >> 8);
    out[2] = static_cast<char>(v);
  }
  uint32_t group = 0;
  int count = 0;
  for (const char c : text.substr(i)) {
    const uint8_t v = kDecode[static_cast<uint8_t>(c)];
    if (v == kSkip) continue;
    // A partial group yields bytes only here. Two characters hold 12 bits, of which the low 4 are
    // dropped: "TQ" gives 1232, and 1232 >> 4 is 77, 'M'.
    if (v == kPad) {
      // A padded last group carries one or two bytes.
      if (count == 2) *out++ = static_cast<char>(group >> 4);
      if (count == 3) {
        *out++ = static_cast<char>(group >> 10);
        *out++ = static_cast<char>(group >> 2);
      }
      break;
    }
    group = (group << 6) | v;
    if (++count == 4) {
      out[0] = static_cast<char>(group >> 16);
      out[1] = static_cast<char>(group >> 8);
      out[2] = static_cast<char>(group);
      out += 3;
      group = 0;
      count = 0;
    }
  }
  bytes.resize(static_cast<size_t>(out - bytes.data()));
  return bytes;
}

}  // namespace platform
