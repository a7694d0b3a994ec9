#pragma once

#include <cstddef>
#include <cstdint>

namespace packages {

// Carry-less range encoder of the PPM model, writing into a bounded buffer. Once the buffer is
// full further bytes are dropped and Overflowed() tells so.
class TPpmRangeEncoder {
 public:
  TPpmRangeEncoder(uint8_t* target, size_t capacity) : FOut(target), FCapacity(capacity) {}

  void Encode(uint32_t low, uint32_t high, uint32_t scale) {
    FLow += low * (FRange /= scale);
    FRange *= high - low;
    Normalize();
  }
  // The same with a power-of-two scale of 2^bits.
  void EncodeShift(uint32_t low, uint32_t high, int bits) {
    FLow += low * (FRange >>= bits);
    FRange *= high - low;
    Normalize();
  }
  void Flush() {
    for (int i = 0; i < 4; ++i, FLow <<= 8) Put(static_cast<uint8_t>(FLow >> 24));
  }
  size_t Written() const { return FCount; }
  bool Overflowed() const { return FOverflow; }

 private:
  static constexpr uint32_t kTop = 1u << 24, kBottom = 1u << 15;

  void Normalize() {
    for (;;) {
      if ((FLow ^ (FLow + FRange)) >= kTop) {
        if (FRange >= kBottom) return;
        FRange = (0u - FLow) & (kBottom - 1);
      }
      Put(static_cast<uint8_t>(FLow >> 24));
      FRange <<= 8;
      FLow <<= 8;
    }
  }
  void Put(uint8_t byte) {
    if (FCount < FCapacity)
      FOut[FCount++] = byte;
    else
      FOverflow = true;
  }

  uint8_t* FOut;
  size_t FCapacity;
  size_t FCount = 0;
  bool FOverflow = false;
  uint32_t FLow = 0, FRange = 0xFFFFFFFFu;
};

}  // namespace packages
