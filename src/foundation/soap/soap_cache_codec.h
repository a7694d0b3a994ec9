#pragma once

#include <string>
#include <string_view>

namespace foundation {

// The response cache's older file form, in which the installation ships its answers: one line,
// the Base64 of the answer enciphered with RC4 under the SHA-1 digest of the pass string (a
// fresh key stream per file), then CR LF. And the key of a request text.
class TSoapCacheCodec {
 public:
  static std::string EncodeLegacy(std::string_view body, std::string_view passString);
  // Decodes the complete Base64 groups (the line end is ignored) and deciphers them. A damaged
  // file gives bytes that do not parse as an answer.
  static std::string DecodeLegacy(std::string_view fileText, std::string_view passString);
  // SHA-1 over the request text's bytes and the salt's Windows-1252 bytes: 40 upper-case
  // hexadecimal digits.
  static std::string Key(std::string_view requestText, std::string_view salt);
};

}  // namespace foundation
