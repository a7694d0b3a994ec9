#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace packages {

// The traditional PKWARE stream cipher of zip archives, keyed by the password; one object per
// entry. Table-driven (zlib's CRC-32 table), with the keys held in locals over a whole buffer.
class TPkwareCipher {
 public:
  static constexpr size_t kHeaderSize = 12;

  explicit TPkwareCipher(std::string_view password);
  void Encrypt(uint8_t* data, size_t size);
  void Decrypt(uint8_t* data, size_t size);

 private:
  uint32_t FKey0 = 0x12345678;
  uint32_t FKey1 = 0x23456789;
  uint32_t FKey2 = 0x34567890;
};

}  // namespace packages
