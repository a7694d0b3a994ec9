/*
 * Advances the CRC register in two ways: over the bytes themselves, or past a block of which only
 * the CRC and length are known.
 */
#include "order/upload/running_crc.h"

#include <zlib.h>

namespace order {

uint32_t UpdateCrcRegister(uint32_t crcRegister, const void* data, size_t size) {
  // zlib takes and gives the inverted register.
  return ~static_cast<uint32_t>(
      crc32_z(~crcRegister & 0xFFFFFFFFu, static_cast<const Bytef*>(data), size));
}

uint32_t CombineCrcRegister(uint32_t crcRegister, uint32_t crc, int64_t size) {
  return ~static_cast<uint32_t>(crc32_combine64(~crcRegister & 0xFFFFFFFFu, crc, size));
}

}  // namespace order
