#pragma once

#include <cstddef>
#include <cstdint>

namespace packages {

// CRC-16/ARC: polynomial 0x8005 reflected (0xA001), initial value 0, no final XOR.
uint16_t Crc16Arc(const uint8_t* data, size_t length);

}  // namespace packages
