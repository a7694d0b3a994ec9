#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace packages {

// The container's one cipher: Rijndael (AES, 16-byte blocks) under the RIPEMD-256 digest of a key
// text. Buffers keep their length (32, 100 and page data sizes occur), so the chaining mode is
// CBC with ciphertext stealing and an all-zero initial vector. Each call starts from a fresh cipher
// object, so a buffer deciphers on its own wherever it is stored (repair copies enciphered pages
// to other page numbers). The chaining mode of the cipher library the original program used is
// not reproduced: pages and password headers enciphered by that program may not decipher here.
//
// Both throw ESFSError for a buffer of one block or less; the container never ciphers one.
void RijndaelEncode(std::string_view keyText, uint8_t* buffer, size_t length);
void RijndaelDecode(std::string_view keyText, uint8_t* buffer, size_t length);

}  // namespace packages
