#include "packages/container/crc16.h"

#include <array>

namespace packages {
namespace {

constexpr std::array<uint16_t, 256> MakeTable() {
  std::array<uint16_t, 256> table{};
  for (unsigned n = 0; n < 256; ++n) {
    uint16_t crc = static_cast<uint16_t>(n);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    table[n] = crc;
  }
  return table;
}

// Slicing by eight: kTables[k] advances a byte followed by k zero bytes.
constexpr std::array<std::array<uint16_t, 256>, 8> MakeTables() {
  std::array<std::array<uint16_t, 256>, 8> tables{};
  tables[0] = MakeTable();
  for (int k = 1; k < 8; ++k)
    for (unsigned n = 0; n < 256; ++n)
      tables[k][n] =
          static_cast<uint16_t>((tables[k - 1][n] >> 8) ^ tables[0][tables[k - 1][n] & 0xFF]);
  return tables;
}

constexpr std::array<std::array<uint16_t, 256>, 8> kTables = MakeTables();
constexpr const std::array<uint16_t, 256>& kTable = kTables[0];

}  // namespace

uint16_t Crc16Arc(const uint8_t* data, size_t length) {
  uint16_t crc = 0;
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    const uint8_t* d = data + i;
    crc = kTables[7][(crc ^ d[0]) & 0xFF] ^ kTables[6][((crc >> 8) ^ d[1]) & 0xFF] ^
          kTables[5][d[2]] ^ kTables[4][d[3]] ^ kTables[3][d[4]] ^ kTables[2][d[5]] ^
          kTables[1][d[6]] ^ kTables[0][d[7]];
  }
  for (; i < length; ++i) crc = (crc >> 8) ^ kTable[(crc ^ data[i]) & 0xFF];
  return crc;
}

}  // namespace packages
