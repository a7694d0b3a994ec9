/*
 * Reads an enciphered log back as plain text so that tests can compare it. A file is taken whole
 * and cut at CR LF into raw lines; DecodeLog then passes each of them with the pass string to
 * DecodeLine. No state is carried from line to line, so the lines can be decoded in any order.
 */
#include "log_decoder.h"

// Has to stand before arc4.h, which declares the CryptoPP::Weak namespace used below only when
// this is set.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/arc4.h>
#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/sha.h>
#include <gtest/gtest.h>

#include "support/files.h"

namespace shell {
namespace {

std::string DecodeLine(const std::string& line, const std::string& pass) {
  std::string bytes;
  // The true argument pumps the whole text inside the constructor, so bytes is complete when the
  // statement ends. Each filter owns the one attached to it, hence no delete.
  CryptoPP::StringSource(line, true, new CryptoPP::Base64Decoder(new CryptoPP::StringSink(bytes)));
  CryptoPP::byte key[CryptoPP::SHA1::DIGESTSIZE];
  CryptoPP::SHA1().CalculateDigest(key, reinterpret_cast<const CryptoPP::byte*>(pass.data()),
                                   pass.size());
  // RC4 applies the same key stream both ways, so this one operation also deciphers.
  CryptoPP::Weak::ARC4 rc4(key, sizeof key);
  std::string plain(bytes.size(), '\0');
  rc4.ProcessData(reinterpret_cast<CryptoPP::byte*>(plain.data()),
                  reinterpret_cast<const CryptoPP::byte*>(bytes.data()), bytes.size());
  return plain;
}

}  // namespace

std::vector<std::string> RawLogLines(const std::filesystem::path& file) {
  const std::string text = testsupport::ReadFileBytes(file);
  std::vector<std::string> lines;
  size_t start = 0;
  // The next search begins past the two bytes of the separator: "a\r\nb\r\n" gives starts 0, 3 and
  // 6.
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  // Text after the last CR LF is not returned but fails the test here; an empty file passes with 0
  // equal to 0.
  EXPECT_EQ(start, text.size()) << "a line without CR LF in " << file;
  return lines;
}

std::vector<std::string> DecodeLog(const std::filesystem::path& file, const std::string& pass) {
  std::vector<std::string> lines;
  for (const std::string& line : RawLogLines(file)) lines.push_back(DecodeLine(line, pass));
  return lines;
}

}  // namespace shell
