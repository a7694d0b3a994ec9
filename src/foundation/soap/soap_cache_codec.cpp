/*
 * Converts answers to and from the older cache form and derives cache keys. Both directions use
 * the same RC4 step, keyed by a digest of the pass string, and differ only in where Base64 is
 * applied.
 */
#include "foundation/soap/soap_cache_codec.h"

// Crypto++ offers ARC4 in its Weak namespace only if this is defined before the header is
// included.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/arc4.h>
#include <cryptopp/sha.h>

#include "platform/base64.h"
#include "platform/cp1252.h"

namespace foundation {
namespace {

using Digest = std::array<CryptoPP::byte, CryptoPP::SHA1::DIGESTSIZE>;

// The two parts are hashed as one run of bytes: "ab" and "c" give the digest of "abc".
Digest Sha1(std::string_view first, std::string_view second = {}) {
  CryptoPP::SHA1 sha;
  sha.Update(reinterpret_cast<const CryptoPP::byte*>(first.data()), first.size());
  sha.Update(reinterpret_cast<const CryptoPP::byte*>(second.data()), second.size());
  Digest digest;
  sha.Final(digest.data());
  return digest;
}

// RC4 is its own inverse.
std::string Rc4(std::string bytes, std::string_view passString) {
  // The pass string is hashed as Windows-1252 bytes, so an accented letter counts as one byte, not
  // two.
  const Digest key = Sha1(platform::Utf8ToCp1252(passString));
  CryptoPP::Weak::ARC4 cipher(key.data(), key.size());
  auto* data = reinterpret_cast<CryptoPP::byte*>(bytes.data());
  cipher.ProcessData(data, data, bytes.size());
  return bytes;
}

}  // namespace

std::string TSoapCacheCodec::EncodeLegacy(std::string_view body, std::string_view passString) {
  return platform::Base64Encode(Rc4(std::string(body), passString)) + "\r\n";
}

std::string TSoapCacheCodec::DecodeLegacy(std::string_view fileText, std::string_view passString) {
  return Rc4(platform::Base64Decode(fileText), passString);
}

std::string TSoapCacheCodec::Key(std::string_view requestText, std::string_view salt) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const Digest digest = Sha1(requestText, platform::Utf8ToCp1252(salt));
  std::string key;
  for (const CryptoPP::byte b : digest) {
    // The high half comes first: 0xA7 gives "A", then "7".
    key.push_back(kHex[b >> 4]);
    key.push_back(kHex[b & 15]);
  }
  return key;
}

}  // namespace foundation
