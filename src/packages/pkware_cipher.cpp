/*
 * Encrypts or decrypts a buffer in place with three chained keys. The constructor feeds the
 * password through them, and each call goes on from the state the last one left, so a stream's
 * bytes must come in order.
 */
#include "packages/pkware_cipher.h"

#include <zlib.h>

namespace packages {

namespace {

struct TKeys {
  uint32_t K0, K1, K2;

  // Takes one plain byte into the keys.
  void Update(const z_crc_t* table, uint8_t plain) {
    K0 = table[(K0 ^ plain) & 0xFF] ^ (K0 >> 8);
    K1 = (K1 + (K0 & 0xFF)) * 134775813u + 1;
    K2 = table[(K2 ^ (K1 >> 24)) & 0xFF] ^ (K2 >> 8);
  }
  uint8_t StreamByte() const {
    // t is at most 0xFFFF, so the product fits in 32 bits.
    const uint32_t t = (K2 | 2) & 0xFFFF;
    return static_cast<uint8_t>((t * (t ^ 1)) >> 8);
  }
};

}  // namespace

TPkwareCipher::TPkwareCipher(std::string_view password) {
  const z_crc_t* table = get_crc_table();
  TKeys keys{FKey0, FKey1, FKey2};
  for (const char c : password) keys.Update(table, static_cast<uint8_t>(c));
  FKey0 = keys.K0;
  FKey1 = keys.K1;
  FKey2 = keys.K2;
}

void TPkwareCipher::Encrypt(uint8_t* data, size_t size) {
  const z_crc_t* table = get_crc_table();
  TKeys keys{FKey0, FKey1, FKey2};
  for (size_t i = 0; i < size; ++i) {
    const uint8_t plain = data[i];
    data[i] = plain ^ keys.StreamByte();
    keys.Update(table, plain);
  }
  FKey0 = keys.K0;
  FKey1 = keys.K1;
  FKey2 = keys.K2;
}

void TPkwareCipher::Decrypt(uint8_t* data, size_t size) {
  const z_crc_t* table = get_crc_table();
  TKeys keys{FKey0, FKey1, FKey2};
  for (size_t i = 0; i < size; ++i) {
    // The keys take the plain byte in both directions, so here it must be recovered before Update.
    const uint8_t plain = data[i] ^ keys.StreamByte();
    data[i] = plain;
    keys.Update(table, plain);
  }
  FKey0 = keys.K0;
  FKey1 = keys.K1;
  FKey2 = keys.K2;
}

}  // namespace packages
