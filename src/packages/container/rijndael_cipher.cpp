/*
 * Enciphers or deciphers a buffer in place through one template, whose Mode argument alone sets
 * the direction. Both directions derive the key from the text in the same way, so a buffer needs
 * the same key text to be restored.
 */
#include "packages/container/rijndael_cipher.h"

#include <cryptopp/filters.h>
#include <cryptopp/modes.h>
#include <cryptopp/rijndael.h>
#include <cryptopp/ripemd.h>

#include <array>
#include <vector>

#include "packages/container/sfs_error.h"

namespace packages {
namespace {

using Digest = std::array<CryptoPP::byte, CryptoPP::RIPEMD256::DIGESTSIZE>;

// The 32-byte digest gives a 256-bit key whatever the length of the text.
Digest KeyOf(std::string_view keyText) {
  Digest digest{};
  CryptoPP::RIPEMD256().CalculateDigest(
      digest.data(), reinterpret_cast<const CryptoPP::byte*>(keyText.data()), keyText.size());
  return digest;
}

template <class Mode>
void Transform(std::string_view keyText, uint8_t* buffer, size_t length) {
  if (length <= CryptoPP::Rijndael::BLOCKSIZE)
    throw ESFSError("Rijndael - buffer of " + std::to_string(length) +
                    " bytes is too short; ciphertext stealing needs more than one block.");
  const Digest key = KeyOf(keyText);
  const std::array<CryptoPP::byte, CryptoPP::Rijndael::BLOCKSIZE> iv{};
  Mode mode(key.data(), key.size(), iv.data());
  // The result is built apart and copied back last, so an exception in the cipher leaves the
  // caller's buffer unchanged.
  std::vector<uint8_t> out(length);
  // The filter owns the sink and deletes it. MessageEnd is required, as the final blocks are held
  // back for the stealing step until then.
  CryptoPP::StreamTransformationFilter filter(mode, new CryptoPP::ArraySink(out.data(), length));
  filter.Put(buffer, length);
  filter.MessageEnd();
  std::copy(out.begin(), out.end(), buffer);
}

}  // namespace

void RijndaelEncode(std::string_view keyText, uint8_t* buffer, size_t length) {
  Transform<CryptoPP::CBC_CTS_Mode<CryptoPP::Rijndael>::Encryption>(keyText, buffer, length);
}

void RijndaelDecode(std::string_view keyText, uint8_t* buffer, size_t length) {
  Transform<CryptoPP::CBC_CTS_Mode<CryptoPP::Rijndael>::Decryption>(keyText, buffer, length);
}

}  // namespace packages
