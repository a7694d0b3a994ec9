#pragma once

#include <cstddef>
#include <cstdint>

namespace packages {

// Decoder of TPpmRangeEncoder's output. Reading past the end yields zeros and is counted, so a
// truncated block is detected instead of read out of bounds.
class TPpmRangeDecoder {
 public:
  TPpmRangeDecoder(const uint8_t* source, size_t length) : FIn(source), FLength(length) {
    for (int i = 0; i < 4; ++i) FCode = (FCode << 8) | Get();
  }

  uint32_t GetCount(uint32_t scale) { return (FCode - FLow) / (FRange /= scale); }
  uint32_t GetShiftCount(int bits) { return (FCode - FLow) / (FRange >>= bits); }
  void Remove(uint32_t low, uint32_t high) {
    FLow += low * FRange;
    FRange *= high - low;
    Normalize();
  }
  // Bytes asked for beyond the end of the input.
  size_t Overrun() const { return FPos > FLength ? FPos - FLength : 0; }

 private:
  static constexpr uint32_t kTop = 1u << 24, kBottom = 1u << 15;

  void Normalize() {
    for (;;) {
      if ((FLow ^ (FLow + FRange)) >= kTop) {
        if (FRange >= kBottom) return;
        FRange = (0u - FLow) & (kBottom - 1);
      }
      FCode = (FCode << 8) | Get();
      FRange <<= 8;
      FLow <<= 8;
    }
  }
  uint32_t Get() {
    uint32_t byte = FPos < FLength ? FIn[FPos] : 0;
    ++FPos;
    return byte;
  }

  const uint8_t* FIn;
  size_t FLength;
  size_t FPos = 0;
  uint32_t FCode = 0, FLow = 0, FRange = 0xFFFFFFFFu;
};

}  // namespace packages
