/*
 * Checks TUserData, which keeps the login in user.data, together with TUserProtection, which seals
 * the values under a key file of the user. Values in the older shifted form must stay readable and
 * turn into protected ones at the next login. The fixture keeps the data in the test installation
 * and the key in a separate profile folder, so a test can change the key, the secrets or the data
 * independently.
 */
#include "foundation/settings/user_data.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../installation_fixture.h"
#include "foundation/settings/secrets.h"
#include "platform/cp1252.h"

namespace foundation {
namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

// The legacy form: each Windows-1252 byte raised by the shift of the key "WEZU".
std::string LegacyForm(const std::string& utf8) {
  // The conversion comes first because the shift works on single bytes, and "í" is one byte only
  // in Windows-1252.
  std::string bytes = platform::Utf8ToCp1252(utf8);
  // The sum is cut back to eight bits, so high bytes wrap round: 250 + 13 = 263 becomes 7.
  for (char& c : bytes) c = static_cast<char>(static_cast<unsigned char>(c) + 13);
  return bytes;
}

class UserDataTest : public ::testing::Test {
 protected:
  std::filesystem::path KeyFile() const { return profile_ / "photobook" / "user.key"; }
  // Built anew for each call, so secrets rewritten by a test are seen by the next object.
  TUserProtection Protection() const {
    return TUserProtection(KeyFile(), installation_.Bin() / "secrets.cfg");
  }
  TUserData UserData() const { return TUserData(installation_.Bin() / "user.data", Protection()); }
  std::filesystem::path File() const { return installation_.Bin() / "user.data"; }

  TestInstallation installation_;
  TempDir profile_;
};

TEST_F(UserDataTest, LegacyValuesReadAndComeBackProtected) {
  const std::string mail = "maría.tux@example.com";
  const std::string legacyMail = LegacyForm(mail);
  const std::string legacyCode = LegacyForm("PRO-77");
  WriteFileBytes(File(), "[VIRTUAL]\r\nID=SHOP1\r\n[DATA]\r\nMAIL=" + legacyMail +
                             "\r\nPWD=" + LegacyForm("s3cret") + "\r\nPROFCODE=" + legacyCode +
                             "\r\nSAVE=1\r\n");
  TUserData data = UserData();
  EXPECT_EQ(data.Mail(), mail);
  EXPECT_EQ(data.Password(), "s3cret");
  EXPECT_EQ(data.ProfCode(), "PRO-77");
  EXPECT_TRUE(data.Remember());
  // Reading alone does not convert the file; the older form is still stored after four reads.
  EXPECT_FALSE(data.IsStoredProtected("MAIL"));

  // The professional code is not passed here, yet it must be protected afterwards too: a login
  // save converts the older values it finds and keeps their meaning.
  data.WriteLogin(mail, "n3w");
  const std::string stored = ReadFileBytes(File());
  EXPECT_EQ(stored.find(legacyMail), std::string::npos);
  EXPECT_EQ(stored.find(legacyCode), std::string::npos);
  EXPECT_EQ(stored.find("maria"), std::string::npos);
  EXPECT_EQ(stored.find("n3w"), std::string::npos);
  EXPECT_NE(stored.find("MAIL=P1:"), std::string::npos);
  for (const char* key : {"MAIL", "PWD", "PROFCODE"}) EXPECT_TRUE(data.IsStoredProtected(key));
  EXPECT_EQ(data.Mail(), mail);
  EXPECT_EQ(data.Password(), "n3w");
  EXPECT_EQ(data.ProfCode(), "PRO-77");
  EXPECT_EQ(data.ShopCode(), "SHOP1");

  struct stat info {};
  ASSERT_EQ(stat(KeyFile().c_str(), &info), 0);
  // The mask drops the file type bits. Only the owner may read or write the key.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_size, 32);
}

TEST_F(UserDataTest, ForgettingClearsTheLogin) {
  TUserData data = UserData();
  // The optional third argument stores the professional code, which survives forgetting; mail and
  // password do not.
  data.WriteLogin("a@b.c", "pw", std::string("PC"));
  EXPECT_TRUE(data.Remember());
  data.WriteForgotten();
  EXPECT_FALSE(data.Remember());
  EXPECT_EQ(data.Mail(), "");
  EXPECT_EQ(data.Password(), "");
  EXPECT_EQ(data.ProfCode(), "PC");
  data.WriteShopCode("V9");
  EXPECT_EQ(data.ShopCode(), "V9");
}

TEST_F(UserDataTest, ProtectionIsBoundToUserAndKey) {
  const TUserProtection protection = Protection();
  const std::string stored = protection.Protect("DATA", "PWD", "pw");
  EXPECT_TRUE(stored.starts_with("P1:"));
  EXPECT_NE(protection.Protect("DATA", "PWD", "pw"), stored);  // a fresh nonce each time
  EXPECT_EQ(protection.Open("DATA", "PWD", stored), "pw");
  // The entry's name is part of the protection, so a value copied from PWD to MAIL does not open.
  EXPECT_THROW(protection.Open("DATA", "MAIL", stored), EProtectionError);
  // Another user's key.
  TempDir other;
  const TUserProtection stranger(other / "user.key", installation_.Bin() / "secrets.cfg");
  EXPECT_THROW(stranger.Open("DATA", "PWD", stored), EProtectionError);
  // The prefix alone is not enough: a value too short to be a sealed one raises as well.
  EXPECT_THROW(protection.Open("DATA", "PWD", "P1:AAAA"), EProtectionError);
}

TEST_F(UserDataTest, ValueOfAnotherUserReadsEmpty) {
  // Writes the same data file under a different key. Open would raise on such a value, as tested
  // above, but TUserData turns that into an empty text.
  TUserData(File(), TUserProtection(profile_ / "other.key", installation_.Bin() / "secrets.cfg"))
      .WriteLogin("a@b.c", "pw");
  EXPECT_EQ(UserData().Mail(), "");
}

TEST_F(UserDataTest, LegacyValueWithoutLegacyKeyIsAClearError) {
  WriteFileBytes(File(), "[DATA]\r\nMAIL=" + LegacyForm("a@b.c") + "\r\n");
  // The new secrets leave out the legacy key, without which the shift is unknown. Returning the
  // shifted bytes as a mail address would be worse than raising.
  installation_.WriteSecrets("[SOAP]\r\nRequestSeed=x\r\n");
  EXPECT_THROW(UserData().Mail(), ESecretMissing);
  // A save leaves the value as it is rather than losing it.
  UserData().WriteShopCode("S");
  // The bytes are kept exactly, so the value can still be read once the key is there again.
  EXPECT_NE(ReadFileBytes(File()).find(LegacyForm("a@b.c")), std::string::npos);
}

TEST_F(UserDataTest, UserIdentity) {
  WriteFileBytes(installation_.Bin() / "connect.cfg", "[IDS]\r\nidDiST=MAZEK\r\n");
  WriteFileBytes(
      File(), "[VIRTUAL]\r\nID=SHOP1\r\n[DATA]\r\nMAIL=" + LegacyForm("a@b.c") + "\r\nSAVE=0\r\n");
  // The distributor comes from connect.cfg, shop and mail from user.data. The mail is returned
  // even though SAVE is 0.
  std::string distributor, shop, mail;
  ReadUserIdentity(distributor, shop, mail);
  EXPECT_EQ(distributor, "MAZEK");
  EXPECT_EQ(shop, "SHOP1");
  EXPECT_EQ(mail, "a@b.c");
}

}  // namespace
}  // namespace foundation
