#pragma once

#include <cstdint>
#include <string>

namespace order {

// One stream the server has taken: its name in the order folder and its CRC-32.
struct TPacket {
  std::string Name;
  uint32_t Crc = 0;
};

}  // namespace order
