/*
 * Checks the checksum, the cipher and the password header against values worked out in the tests
 * themselves, then the secrets file the header code relies on. The header tests lean on the
 * earlier ones: they take a header apart with RijndaelDecode and recompute its check values with
 * Crc16Arc. The path of the secrets file is shared by the whole process, so a test that sets it
 * must set it back to empty before the next one runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "packages/container/container_secrets.h"
#include "packages/container/crc16.h"
#include "packages/container/le_bytes.h"
#include "packages/container/password_header.h"
#include "packages/container/rijndael_cipher.h"
#include "packages/container/sfs_error.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace packages {
namespace {

TEST(Crc16Arc, MatchesTheCatalogueCheckValue) {
  const std::string text = "123456789";
  EXPECT_EQ(Crc16Arc(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0xBB3D);
  // An empty run never touches the pointer and gives the start value, 0.
  EXPECT_EQ(Crc16Arc(nullptr, 0), 0);
}

// Long runs take a folded path; every length around its steps and any alignment must give the
// bit-by-bit value.
TEST(Crc16Arc, LongRunsMatchTheBitwiseDefinition) {
  // The reference works low bit first with the reflected polynomial 0xA001 and a start value of 0,
  // one bit at a time.
  auto bitwise = [](const uint8_t* data, size_t length) {
    uint16_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
      crc ^= data[i];
      for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
  };
  std::vector<uint8_t> data(600000);
  uint32_t seed = 7;
  // The generator wraps at 32 bits; taking bits 16 to 23 avoids its low bits, which repeat after a
  // short period.
  for (auto& byte : data) byte = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
  // The last length at offset 3 ends exactly at the 600000th byte, so larger values here need a
  // larger buffer.
  for (size_t length :
       {255u, 256u, 257u, 271u, 272u, 319u, 320u, 321u, 1023u, 4097u, 524288u, 599997u})
    for (size_t offset : {0u, 1u, 3u})
      EXPECT_EQ(Crc16Arc(data.data() + offset, length), bitwise(data.data() + offset, length))
          << length << " bytes at " << offset;
}

TEST(RijndaelCipher, RoundTripsEveryLengthTheContainerUses) {
  // 17 is one byte past a 16-byte block and 100 is no multiple of 16, while 4064 is exactly 254
  // blocks. The cipher works in place and the length stays the same.
  for (size_t length : {17u, 32u, 100u, 512u, 4064u}) {
    std::vector<uint8_t> plain(length);
    for (size_t i = 0; i < length; ++i) plain[i] = static_cast<uint8_t>(i * 7 + 3);
    std::vector<uint8_t> buffer = plain;
    RijndaelEncode("key text", buffer.data(), buffer.size());
    EXPECT_NE(buffer, plain) << length;
    std::vector<uint8_t> again = plain;
    RijndaelEncode("key text", again.data(), again.size());
    EXPECT_EQ(again, buffer) << "each call starts afresh, " << length;
    RijndaelDecode("key text", buffer.data(), buffer.size());
    EXPECT_EQ(buffer, plain) << length;
  }
}

TEST(RijndaelCipher, RefusesOneBlockOrLess) {
  std::vector<uint8_t> buffer(16);
  EXPECT_THROW(RijndaelEncode("k", buffer.data(), buffer.size()), ESFSError);
}

class PasswordHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::WriteFileBytes(dir_ / "secrets.cfg", "[CONTAINER]\nHINTKEY=Tq7!mR]vK2%pLw8#z\n");
    SetContainerSecretsFile(dir_ / "secrets.cfg");
  }
  // Runs before dir_ is destroyed, so the setting does not outlive the folder it points into.
  void TearDown() override { SetContainerSecretsFile({}); }

  testsupport::TempDir dir_;
};

TEST_F(PasswordHeaderTest, WithoutHintOnlyTheKeyAndItsCheckAreSet) {
  TPasswordHeader header;
  MakePasswordHeader(header, "secret", "", "");
  // Bytes 32 to 63 hold the enciphered password and those from 68 on its check value and the
  // question; without a hint they stay zero.
  EXPECT_TRUE(std::all_of(header.begin() + 32, header.begin() + 64, [](uint8_t b) { return !b; }));
  EXPECT_TRUE(std::all_of(header.begin() + 68, header.end(), [](uint8_t b) { return !b; }));
  std::string keyText;
  ASSERT_TRUE(CheckPasswordHeader(header, "secret", keyText));
  ASSERT_EQ(keyText.size(), kKeyTextLength);
  EXPECT_EQ(keyText.back(), '\0');
  const auto* key = reinterpret_cast<const uint8_t*>(keyText.data());
  // The key text is 32 key bytes plus a closing zero, and the check value leaves that zero out.
  EXPECT_EQ(GetLE<uint32_t>(header.data() + 64), Crc16Arc(key, 32));
  EXPECT_FALSE(CheckPasswordHeader(header, "Secret", keyText));
}

TEST_F(PasswordHeaderTest, TheHintIsEncipheredWithTheHintKeyAndTheAnswer) {
  TPasswordHeader header;
  MakePasswordHeader(header, "pw", "Your cat?", "Tom");
  std::vector<uint8_t> question(header.begin() + 72, header.end());
  RijndaelDecode("Tq7!mR]vK2%pLw8#z", question.data(), question.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(question.data())), "Your cat?");
  std::vector<uint8_t> password(header.begin() + 32, header.begin() + 64);
  RijndaelDecode("Tom", password.data(), password.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(password.data())), "pw");
  // The check value covers the whole 32-byte field, so for "pw" it includes the 30 bytes behind
  // the text.
  EXPECT_EQ(GetLE<uint32_t>(header.data() + 68), Crc16Arc(password.data(), 32));
}

TEST_F(PasswordHeaderTest, LengthsAreCheckedBeforeAnythingIsMade) {
  TPasswordHeader header;
  EXPECT_NO_THROW(MakePasswordHeader(header, std::string(32, 'p'), "", ""));
  try {
    MakePasswordHeader(header, std::string(33, 'p'), "", "");
    FAIL();
  } catch (const ESFSError& error) {
    EXPECT_STREQ(error.what(), "Password length should be shorter then 32");
  }
  try {
    MakePasswordHeader(header, "p", std::string(101, 'q'), "a");
    FAIL();
  } catch (const ESFSError& error) {
    EXPECT_STREQ(error.what(), "Question length should be shorter then 100");
  }
  // The bytes are UTF-8 for a euro sign, which Windows-1252 has, and a check mark, which it lacks.
  EXPECT_THROW(MakePasswordHeader(header, "\xE2\x82\xAC\xE2\x9C\x93", "", ""), ESFSError)
      << "a password Windows-1252 cannot hold";
}

TEST(ContainerSecrets, TheSampleInstallationHoldsTheHintKey) {
  SetContainerSecretsFile(testsupport::FixturesDir().parent_path().parent_path() / "resources" /
                          "secrets.cfg");
  EXPECT_EQ(ContainerHintKey(), "Tq7!mR]vK2%pLw8#z");
  SetContainerSecretsFile({});
  EXPECT_EQ(ContainerSecretsFile().filename(), "secrets.cfg");
}

TEST_F(PasswordHeaderTest, AMissingHintKeyIsAClearError) {
  // SetUp has already set this path, so the test passes only if the key is looked up when a hint
  // needs it.
  testsupport::WriteFileBytes(dir_ / "secrets.cfg", "[OTHER]\nX=1\n");
  TPasswordHeader header;
  try {
    MakePasswordHeader(header, "pw", "q", "a");
    FAIL();
  } catch (const ESFSError& error) {
    EXPECT_NE(std::string(error.what()).find("HINTKEY"), std::string::npos);
  }
  EXPECT_NO_THROW(MakePasswordHeader(header, "pw", "", "")) << "no hint, no setting needed";
}

}  // namespace
}  // namespace packages
