#include "packages/container/crc16.h"

#include <immintrin.h>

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

uint16_t TableCrc(uint16_t crc, const uint8_t* data, size_t length) {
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

// Carry-less folding: the CRC is that of a 32-bit register over x^32 + 0x8005 x^16, whose
// reflected form steps exactly like the 16-bit one. A 16-byte lane moved over distance bytes
// becomes its low half times x^(8 distance + 32) plus its high half times x^(8 distance - 32),
// both modulo that polynomial, reflected and shifted by one for the product's reflection.
constexpr uint64_t FoldFactor(int exponent) {
  uint64_t r = 1;
  for (int i = 0; i < exponent; ++i) {
    r <<= 1;
    if (r >> 32 & 1) r ^= (uint64_t{1} << 32) | (uint64_t{0x8005} << 16);
  }
  uint64_t reflected = 0;
  for (int bit = 0; bit < 32; ++bit)
    if (r >> bit & 1) reflected |= uint64_t{1} << (31 - bit);
  return reflected << 1;
}

constexpr long long kOver16Low = FoldFactor(8 * 16 + 32), kOver16High = FoldFactor(8 * 16 - 32);
constexpr long long kOver64Low = FoldFactor(8 * 64 + 32), kOver64High = FoldFactor(8 * 64 - 32);
// Below this the table is as quick.
constexpr size_t kFoldMinimum = 256;

__attribute__((target("pclmul,sse2"))) __m128i Fold(__m128i lane, __m128i factors, __m128i next) {
  const __m128i low = _mm_clmulepi64_si128(lane, factors, 0x00);
  const __m128i high = _mm_clmulepi64_si128(lane, factors, 0x11);
  return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

__attribute__((target("pclmul,sse2"))) uint16_t FoldedCrc(const uint8_t* data, size_t length) {
  auto load = [data](size_t at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
  };
  // Four lanes 64 bytes apart keep the multiplier busy, then fold into one.
  const __m128i over64 = _mm_set_epi64x(kOver64High, kOver64Low);
  __m128i lane[4] = {load(0), load(16), load(32), load(48)};
  size_t at = 64;
  for (; at + 64 <= length; at += 64)
    for (int k = 0; k < 4; ++k) lane[k] = Fold(lane[k], over64, load(at + 16 * k));
  const __m128i over16 = _mm_set_epi64x(kOver16High, kOver16Low);
  __m128i folded = lane[0];
  for (int k = 1; k < 4; ++k) folded = Fold(folded, over16, lane[k]);
  for (; at + 16 <= length; at += 16) folded = Fold(folded, over16, load(at));
  // The folded lane stands for everything before it: its CRC from 0 is the data's so far.
  uint8_t rest[16];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(rest), folded);
  return TableCrc(TableCrc(0, rest, sizeof rest), data + at, length - at);
}

}  // namespace

uint16_t Crc16Arc(const uint8_t* data, size_t length) {
  static const bool folding = __builtin_cpu_supports("pclmul");
  if (folding && length >= kFoldMinimum) return FoldedCrc(data, length);
  return TableCrc(0, data, length);
}

}  // namespace packages
