#pragma once

#include <bit>
#include <cstdint>

namespace engine {

// Truncating division of a 16-bit sum of bytes (at most 255 x the divisor) by an odd divisor
// d, as a high-half multiply by the reciprocal rounded up with s = floor(log2 d) extra bits and a
// shift by s: a form compilers keep on 16-bit vector lanes. Exact for every such sum while
// d <= kMaxDivisor (a test checks them all); not for 203 and some divisors above.
class TWordDivider {
 public:
  static constexpr uint32_t kMaxDivisor = 201;
  static constexpr bool Fits(uint32_t d) { return d % 2 == 1 && d >= 3 && d <= kMaxDivisor; }

  explicit TWordDivider(uint32_t d)
      : FShift(static_cast<uint16_t>(std::bit_width(d) - 1)),
        FMagic(static_cast<uint16_t>(((uint32_t{1} << (16 + FShift)) + d - 1) / d)) {}
  uint8_t operator()(uint16_t sum) const {
    const auto high = static_cast<uint16_t>(uint32_t{sum} * FMagic >> 16);
    // The mask tells the vectoriser that the shift fits a 16-bit lane.
    return static_cast<uint8_t>(high >> (FShift & 15));
  }

 private:
  uint16_t FShift;
  uint16_t FMagic;
};

}  // namespace engine
