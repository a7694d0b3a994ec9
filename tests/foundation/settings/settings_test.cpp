/*
 * Checks the values read from an installation's configuration: server list, connection settings,
 * hashing seed, package password and extensions, and the signatures at the end of files.
 * TestInstallation supplies the folder and its secrets, and the tests overwrite single files in
 * it. The package values are taken up through InitSettings, so tests that change their file call
 * it before asking again, while TConnectSettings::Read sees a changed file by itself.
 */
#include "foundation/settings/settings.h"

#include <gtest/gtest.h>

#include <cryptopp/hex.h>
#include <cryptopp/sha.h>

#include "../installation_fixture.h"
#include "foundation/settings/connect_settings.h"
#include "foundation/settings/secrets.h"
#include "platform/file_stream.h"
#include "platform/ini_file.h"

namespace foundation {
namespace {

using testsupport::TempDir;
using testsupport::WriteFileBytes;

// Computes the expected hash directly with Crypto++, apart from the code under test. The source
// pumps its whole input during construction, so hex is complete on the next line. Each filter owns
// the one passed to it, which is why they are created with new and not deleted here. The final
// true asks for upper-case digits.
std::string Sha1Hex(const std::string& bytes) {
  std::string hex;
  CryptoPP::SHA1 sha;
  CryptoPP::StringSource(
      bytes, true,
      new CryptoPP::HashFilter(sha, new CryptoPP::HexEncoder(new CryptoPP::StringSink(hex), true)));
  return hex;
}

TEST(Settings, ServerListHasTwoEntriesWithTheLegacyAddressReplaced) {
  TempDir dir;
  // The address stands in the URL twice, as host and in the path, to show that only the first one
  // is replaced.
  WriteFileBytes(dir / "connect.cfg", std::string("[ids]\r\nip=http://") +
                                          std::string(kLegacyServerAddress) + ":80/" +
                                          std::string(kLegacyServerAddress) + "\r\n");
  const platform::TIniFile connect(dir / "connect.cfg");
  // The stale entry must disappear: the list is rebuilt, not appended to.
  std::vector<std::string> list = {"stale"};
  ReadServerList(connect, list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0],
            "http://" + std::string(kDownloadHost) + ":80/" + std::string(kLegacyServerAddress));
  EXPECT_EQ(list[1], "");
}

TEST(Settings, ConnectSettingsAndDefaults) {
  TestInstallation installation;
  WriteFileBytes(installation.Bin() / "connect.cfg",
                 "[IDS]\r\nidProd=QUIRN\r\nidDiST=MAZEK\r\nIP=127.0.0.1:8089\r\n"
                 "DBINTERFACE=/db.asmx\r\n[LITE]\r\nON=5\r\n");
  const TConnectSettings s = TConnectSettings::Read();
  EXPECT_EQ(s.ProductId, "QUIRN");
  EXPECT_EQ(s.DistributorId, "MAZEK");
  EXPECT_EQ(s.DbInterface, "/db.asmx");
  // ON=5 counts as on, so the value need not be 1. The section names no format, so PDF is the
  // default.
  EXPECT_TRUE(s.LiteOn);
  EXPECT_EQ(s.LiteFormat, "PDF");
  std::string product;
  ReadProductId(product);
  EXPECT_EQ(product, "QUIRN");
}

TEST(Settings, SpellingFolderDefaultsToDebiansDictionaries) {
  TestInstallation installation;
  WriteFileBytes(installation.Bin() / "connect.cfg", "[IDS]\r\nidProd=QUIRN\r\n");
  EXPECT_EQ(TConnectSettings::Read().SpellingFolder, "/usr/share/hunspell");
  WriteFileBytes(installation.Bin() / "connect.cfg", "[SPELLING]\r\nFOLDER=/opt/dictionaries\r\n");
  EXPECT_EQ(TConnectSettings::Read().SpellingFolder, "/opt/dictionaries");
}

TEST(Settings, HashWithSeed) {
  TestInstallation installation;
  // With an empty text only the seed is hashed; the next line shows that the seed follows the
  // text.
  EXPECT_EQ(HashWithSeed(""), Sha1Hex(TestInstallation::kSeed));
  // "ñ" is hashed as the single Windows-1252 byte F1, not as its two UTF-8 bytes. The literal is
  // split because "\xF11" would be read as one hex escape.
  EXPECT_EQ(HashWithSeed("ñ1"), Sha1Hex(std::string("\xF1") + "1" + TestInstallation::kSeed));
  EXPECT_EQ(HashWithSeed("x").size(), 40u);
}

TEST(Settings, MissingSecretNamesTheKeyButNoValue) {
  TestInstallation installation;
  // The section exists and holds another key, so the error has to name the exact key. The
  // neighbour's value must stay out of the text, since error texts may be shown or logged.
  installation.WriteSecrets("[SOAP]\r\nOther=secretvalue\r\n");
  try {
    HashWithSeed("x");
    FAIL() << "no error";
  } catch (const ESecretMissing& error) {
    const std::string text = error.what();
    EXPECT_NE(text.find("[SOAP] RequestSeed"), std::string::npos) << text;
    EXPECT_EQ(text.find("secretvalue"), std::string::npos) << text;
  }
}

TEST(Settings, PackagePasswordAndExtensions) {
  TestInstallation installation;
  EXPECT_EQ(PackagePassword(), "VELQOR_MARK");
  EXPECT_EQ(ProjectPackageExtension(), ".nvc2");
  EXPECT_EQ(CompiledPackageExtension(), ".nvb3");

  // The file's default replaces the password and the project extension, while the compiled
  // extension keeps its value.
  WriteFileBytes(installation.DataSign(),
                 "[SIGNATURE]\r\nDEFAULT=OTHER_MARK1\r\n[EXTENSION]\r\nDEFAULT=.abc\r\n");
  InitSettings();
  EXPECT_EQ(PackagePassword(), "OTHER_MARK1");
  EXPECT_EQ(ProjectPackageExtension(), ".abc");
  EXPECT_EQ(CompiledPackageExtension(), ".nvb3");

  std::filesystem::remove(installation.DataSign());
  // With neither the signature file nor a secret to read, there is no built-in password to fall
  // back on.
  installation.WriteSecrets("");
  InitSettings();
  EXPECT_THROW(PackagePassword(), ESecretMissing);
}

TEST(Settings, FileEndsWithSignature) {
  TempDir dir;
  const std::string sig = "VELQOR_MARK";
  // The file must be longer than the signature: 11 bytes equal to an 11-byte signature do not
  // count, one more byte in front does. The last pair differs only in the first of 20 characters,
  // so a longer signature has to be compared over its whole length.
  struct Case {
    std::string content, signature;
    bool expected;
  } cases[] = {
      {sig, sig, false},                               // exactly as long
      {"ABCDEFGHIJ", sig, false},                      // shorter
      {"x" + sig, sig, true},                          // 12 bytes, matching tail
      {"x" + std::string("velqor_mark"), sig, false},  // only case differs
      {"x" + sig, "", true},                           // empty matches the zeroed window
      {"payload" + std::string(20, 'L'), std::string(20, 'L'), true},  // longer signature
      {"payload" + std::string(20, 'L'), "M" + std::string(19, 'L'), false},
  };
  for (const Case& c : cases) {
    WriteFileBytes(dir / "f", c.content);
    EXPECT_EQ(FileEndsWithSignature(dir / "f", c.signature), c.expected)
        << c.content << " / " << c.signature;
  }
  // A missing file raises instead of returning false, so callers can tell it from an unsigned one.
  EXPECT_THROW(FileEndsWithSignature(dir / "missing", sig), platform::EFOpenError);
}

TEST(Settings, PictureSignature) {
  TestInstallation installation;
  const std::string marker = PictureSignatureMarker();
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(marker.rfind("PBSIG1:", 0), 0u);
  EXPECT_EQ(marker.find("VELQOR_MARK"), std::string::npos);
  TempDir dir;
  struct Case {
    std::string content;
    bool signed_;
  } cases[] = {
      {"jpegbytes" + marker, true},
      {"jpegbytes" + std::string("VELQOR_MARK"), true},  // the older trailer
      {"jpegbytes" + marker.substr(0, marker.size() - 1), false},
      {"jpegbytes", false},
  };
  // Both the marker and the older plain trailer count as signed, but a marker that lacks its last
  // character does not.
  for (const Case& c : cases) {
    WriteFileBytes(dir / "p.jpg", c.content);
    EXPECT_EQ(FileHasPictureSignature(dir / "p.jpg"), c.signed_) << c.content;
  }
  WriteFileBytes(installation.DataSign(), "[SIGNATURE]\r\nDEFAULT=OTHER_MARK1\r\n");
  InitSettings();
  // The marker is derived from the signature text, so another signature gives another marker.
  EXPECT_NE(PictureSignatureMarker(), marker);
}

}  // namespace
}  // namespace foundation
