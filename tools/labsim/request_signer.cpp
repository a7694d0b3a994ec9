/*
 * Signs request texts with a seed taken from an INI file. FromSecretsFile finds the seed and
 * passes it to the constructor, which refuses an empty one, so Sign can rely on having a seed.
 * Sign changes no state and may be called repeatedly.
 */
#include "request_signer.h"

#include <cryptopp/sha.h>

#include <fstream>
#include <stdexcept>

#include "text_codec.h"

namespace labsim {
namespace {

constexpr std::string_view kSeedSection = "SOAP";
constexpr std::string_view kSeedKey = "RequestSeed";

std::string Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(first, last - first + 1));
}

// Section and key names of an INI file compare without regard to case.
std::string ReadIniValue(const std::filesystem::path& file, std::string_view section,
                         std::string_view key) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("Cannot read secrets file " + file.string());
  std::string line;
  bool in_section = false;
  while (std::getline(in, line)) {
    const std::string text = Trim(line);
    // Blank lines and lines starting with a semicolon carry no value.
    if (text.empty() || text[0] == ';') continue;
    if (text.front() == '[' && text.back() == ']') {
      // The name is trimmed inside the brackets too, so "[ soap ]" opens the section SOAP.
      in_section = EqualsNoCase(Trim(std::string_view(text).substr(1, text.size() - 2)), section);
      continue;
    }
    const auto eq = text.find('=');
    // The first match wins. Splitting at the first equals sign keeps later ones in the value:
    // "RequestSeed = a=b" gives "a=b".
    if (in_section && eq != std::string::npos && EqualsNoCase(Trim(text.substr(0, eq)), key)) {
      return Trim(text.substr(eq + 1));
    }
  }
  // An absent key and a blank value look the same to the caller.
  return {};
}

}  // namespace

RequestSigner::RequestSigner(std::string seed) : seed_(std::move(seed)) {
  if (seed_.empty()) throw std::runtime_error("The request seed is empty");
}

RequestSigner RequestSigner::FromSecretsFile(const std::filesystem::path& secrets) {
  std::string seed = ReadIniValue(secrets, kSeedSection, kSeedKey);
  if (seed.empty()) {
    throw std::runtime_error("Missing [SOAP] RequestSeed in " + secrets.string());
  }
  return RequestSigner(std::move(seed));
}

std::string RequestSigner::Sign(std::string_view utf8_text) const {
  const std::string bytes = Utf8ToWindows1252(utf8_text) + Utf8ToWindows1252(seed_);
  // CalculateDigest writes 20 raw bytes into this buffer, so it must have its full size
  // beforehand.
  std::string digest(CryptoPP::SHA1::DIGESTSIZE, '\0');
  CryptoPP::SHA1().CalculateDigest(reinterpret_cast<CryptoPP::byte*>(digest.data()),
                                   reinterpret_cast<const CryptoPP::byte*>(bytes.data()),
                                   bytes.size());
  return HexUpper(digest);
}

}  // namespace labsim
