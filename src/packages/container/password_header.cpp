/*
 * Builds the password header and tests a password against it. The pages are ciphered under a
 * random key, and the header holds that key enciphered with the password beside a CRC of the plain
 * key, so a password is tested by deciphering the key and comparing the CRC. Building does its
 * text conversions and length checks before it touches the header, so a rejected text leaves the
 * old contents in place.
 */
#include "packages/container/password_header.h"

#include <cryptopp/osrng.h>

#include <algorithm>

#include "packages/container/container_secrets.h"
#include "packages/container/crc16.h"
#include "packages/container/le_bytes.h"
#include "packages/container/rijndael_cipher.h"
#include "packages/container/sfs_error.h"
#include "packages/container/sfs_text.h"

namespace packages {
namespace {

// Byte ranges: key 0-31, password 32-63, the two check values 64-71, question 72-171, which ends
// the 172 bytes. Moving one makes stored headers unreadable.
constexpr size_t kKeyOffset = 0;
constexpr size_t kPasswordOffset = 32;
constexpr size_t kKeyCheckOffset = 64;
constexpr size_t kPasswordCheckOffset = 68;
constexpr size_t kQuestionOffset = 72;
constexpr size_t kKeyLength = 32;

// Writes the text alone: the padding is the zeros already in target, and the caller must have
// checked that the text fits.
void CopyPadded(uint8_t* target, const std::string& text) {
  std::copy(text.begin(), text.end(), target);
}

}  // namespace

void MakePasswordHeader(TPasswordHeader& header, const std::string& password,
                        const std::string& hintQuestion, const std::string& hintAnswer) {
  const std::string ansiPassword = ToAnsiOrThrow(password, "Password");
  const std::string ansiQuestion = ToAnsiOrThrow(hintQuestion, "Question");
  const std::string ansiAnswer = ToAnsiOrThrow(hintAnswer, "Answer");
  if (ansiPassword.size() > kMaxPasswordLength)
    throw ESFSError("Password length should be shorter then " + std::to_string(kMaxPasswordLength));
  if (ansiQuestion.size() > kMaxQuestionLength)
    throw ESFSError("Question length should be shorter then " + std::to_string(kMaxQuestionLength));
  const bool withHint = !ansiQuestion.empty() && !ansiAnswer.empty();
  const std::string hintKey =
      withHint ? ToAnsiOrThrow(ContainerHintKey(), "Hint key") : std::string();

  header.fill(0);
  uint8_t* key = header.data() + kKeyOffset;
  CryptoPP::AutoSeededRandomPool().GenerateBlock(key, kKeyLength);
  // The CRC has to be taken while the key is still plain, because the next step enciphers it in
  // place.
  PutLE<uint32_t>(header.data() + kKeyCheckOffset, Crc16Arc(key, kKeyLength));
  RijndaelEncode(ansiPassword, key, kKeyLength);
  if (!withHint) return;

  uint8_t* question = header.data() + kQuestionOffset;
  CopyPadded(question, ansiQuestion);
  RijndaelEncode(hintKey, question, kMaxQuestionLength);
  uint8_t* passwordField = header.data() + kPasswordOffset;
  CopyPadded(passwordField, ansiPassword);
  PutLE<uint32_t>(header.data() + kPasswordCheckOffset, Crc16Arc(passwordField, kKeyLength));
  RijndaelEncode(ansiAnswer, passwordField, kKeyLength);
}

bool CheckPasswordHeader(const TPasswordHeader& header, const std::string& password,
                         std::string& keyText) {
  std::array<uint8_t, kKeyLength> key;
  std::copy_n(header.begin() + kKeyOffset, kKeyLength, key.begin());
  const auto ansiPassword = ToAnsi(password);
  // A password that Windows-1252 cannot hold was never stored; it opens nothing.
  if (ansiPassword) RijndaelDecode(*ansiPassword, key.data(), key.size());
  // The added zero byte brings the key text to kKeyTextLength, 32 + 1 = 33.
  keyText.assign(key.begin(), key.end());
  keyText.push_back('\0');
  return ansiPassword &&
         Crc16Arc(key.data(), key.size()) == GetLE<uint32_t>(header.data() + kKeyCheckOffset);
}

}  // namespace packages
