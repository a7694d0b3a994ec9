#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace packages {

// The 172-byte password header: a random 32-byte key enciphered with the password, its CRC-16
// check, and an optional hint (the question enciphered with the hint key, the password enciphered
// with the answer). Texts are UTF-8 here and stored as Windows-1252.
using TPasswordHeader = std::array<uint8_t, 172>;

constexpr int kMaxPasswordLength = 32;
constexpr int kMaxQuestionLength = 100;
// The key text that pages are ciphered with: the 32 key bytes and a zero byte.
constexpr size_t kKeyTextLength = 33;

// Fills the header; raises ESFSError for an over-long password or question. The hint is written
// only when both question and answer are given.
void MakePasswordHeader(TPasswordHeader& header, const std::string& password,
                        const std::string& hintQuestion, const std::string& hintAnswer);

// True when the password opens the header. The key text is produced in any case and is
// meaningful only when the result is true.
bool CheckPasswordHeader(const TPasswordHeader& header, const std::string& password,
                         std::string& keyText);

}  // namespace packages
