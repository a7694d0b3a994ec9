/*
 * Makes random GUIDs and converts between the binary fields and the braced text. Both NewGuid and
 * TryStringToGuid first collect 16 bytes in text order and then share GuidFromBytes, so the byte
 * order is settled in one place.
 */
#include "platform/guid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace platform {
namespace {

void FillRandom(uint8_t* data, size_t size) {
  while (size > 0) {
    // getrandom may deliver fewer bytes than asked, so the loop goes on with the rest.
    const ssize_t n = getrandom(data, size, 0);
    if (n < 0 && errno == EINTR) continue;
    // The system's random source does not fail on a working system.
    if (n <= 0) throw std::runtime_error("The system's random source failed");
    data += n;
    size -= static_cast<size_t>(n);
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Bytes in the order of the text form.
TGUID GuidFromBytes(const uint8_t* b) {
  TGUID g;
  // Shifting makes the result independent of the machine's byte order: 12 34 56 78 becomes
  // 0x12345678, which prints in the same order.
  g.D1 = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
  g.D2 = static_cast<uint16_t>((b[4] << 8) | b[5]);
  g.D3 = static_cast<uint16_t>((b[6] << 8) | b[7]);
  std::memcpy(g.D4.data(), b + 8, 8);
  return g;
}

}  // namespace

TGUID NewGuid() {
  uint8_t b[16];
  FillRandom(b, sizeof b);
  // Only the upper four bits are replaced: 0xAB becomes 0x4B, so the third group of the text
  // starts with 4.
  b[6] = (b[6] & 0x0F) | 0x40;  // version 4
  b[8] = (b[8] & 0x3F) | 0x80;  // RFC 4122 variant
  return GuidFromBytes(b);
}

std::string GuidToString(const TGUID& g) {
  // Room for the 38 characters and the terminating zero.
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(g.D1), g.D2, g.D3, g.D4[0], g.D4[1], g.D4[2], g.D4[3],
                g.D4[4], g.D4[5], g.D4[6], g.D4[7]);
  return buf;
}

bool TryStringToGuid(std::string_view text, TGUID& guid) {
  static constexpr std::string_view kShape = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
  if (text.size() != kShape.size()) return false;
  uint8_t bytes[16];
  int nibble = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (kShape[i] != 'X') {
      if (text[i] != kShape[i]) return false;
      continue;
    }
    const int v = HexValue(text[i]);
    if (v < 0) return false;
    uint8_t& b = bytes[nibble / 2];
    // The first digit of a pair sets the whole byte, the second fills its lower half: "A7" gives
    // 0xA0, then 0xA7. The array therefore needs no clearing.
    b = nibble % 2 == 0 ? static_cast<uint8_t>(v << 4) : static_cast<uint8_t>(b | v);
    ++nibble;
  }
  // Assigned only after the whole text has matched; on false the caller's value is untouched.
  guid = GuidFromBytes(bytes);
  return true;
}

std::string NewGuidString() { return GuidToString(NewGuid()); }

}  // namespace platform
