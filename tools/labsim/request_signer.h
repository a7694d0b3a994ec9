#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace labsim {

// The lab's request signature: SHA-1 over the Windows-1252 bytes of the signed text followed by
// the request seed, as 40 upper-case hexadecimal digits.
class RequestSigner {
 public:
  explicit RequestSigner(std::string seed);

  // Reads the seed from the installation's secrets file ([SOAP] RequestSeed).
  static RequestSigner FromSecretsFile(const std::filesystem::path& secrets);

  std::string Sign(std::string_view utf8_text) const;

 private:
  std::string seed_;
};

}  // namespace labsim
