#pragma once

#include <cstddef>
#include <cstdint>

namespace order {

// The CRC-32 of zlib and ZIP kept as its register, without the final inversion: the package
// stores the register over its bytes, so the standard CRC-32 of a whole good package, its CRC
// field included, is always 0xFFFFFFFF.
inline constexpr uint32_t kCrcRegisterStart = 0xFFFFFFFF;

uint32_t UpdateCrcRegister(uint32_t crcRegister, const void* data, size_t size);
// The register after a part of `size` bytes whose own CRC-32 is crc, without reading it again.
uint32_t CombineCrcRegister(uint32_t crcRegister, uint32_t crc, int64_t size);

// The standard CRC-32 (the register inverted) and back.
inline uint32_t CrcOfRegister(uint32_t crcRegister) { return ~crcRegister; }

}  // namespace order
