/*
 * Checks the cache of SOAP answers, from the file format up to the hooks that read and write it. A
 * request's text, hashed with a salt, names its file; new answers go to the user's folder in
 * protected form, while older files in the installation folder are only read. The read hooks try
 * the user's file, then the installation's file of the same name, and some then a fixed answer
 * shipped with the program. An empty stream means that nothing was found.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "../soap_fixture.h"
#include "foundation/settings/secrets.h"
#include "foundation/settings/user_protection.h"
#include "foundation/soap/soap_cache.h"
#include "foundation/soap/soap_cache_codec.h"
#include "foundation/soap/soap_envelope.h"
#include "foundation/soap/soap_errors.h"
#include "support/files.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

TEST(SoapCacheCodec, OlderFormIsBase64OfRc4UnderTheSha1OfThePassString) {
  const std::string file =
      TSoapCacheCodec::EncodeLegacy("<answer>ok</answer>", SoapInstallation::kPass);
  // The literal fixes the format, so that files written earlier stay readable. RC4 keeps the
  // length: 19 bytes give 28 base64 characters, and a line break follows.
  EXPECT_EQ(file, "9On7uWwLDL9BHH1duPnxt2Ub3A==\r\n");
  EXPECT_EQ(TSoapCacheCodec::DecodeLegacy(file, SoapInstallation::kPass), "<answer>ok</answer>");
}

TEST(SoapCacheCodec, KeyIsTheSaltedSha1OfTheRequestText) {
  // The hash is written as 40 upper-case hex digits. The request's line break is part of the
  // hashed text, so leaving it out would give another key.
  EXPECT_EQ(TSoapCacheCodec::Key("<a>1</a>\r\n", SoapInstallation::kSalt),
            "850365A119AE3E262387810FBFFB6F8A533CFA1F");
}

TEST(SoapCacheCodec, ShippedInstallationAnswersAreAnswersOfTheirOperations) {
  // Reads the real files of the source tree with their own pass string, so a shipped answer that
  // cannot be decoded fails here.
  const fs::path resources = fs::path(PB_SOURCE_DIR) / "resources";
  const std::string pass = TSecrets::Read(resources / "secrets.cfg", "SOAP", "CachePass");
  const std::pair<const char*, const char*> answers[] = {
      {"install_distrib.xml", "getDistribData"},
      {"install_servdisp.xml", "getNewServicios"},
      {"install_catalog.xml", "getCatalog"}};
  for (const auto& [file, operation] : answers) {
    const std::string body =
        TSoapCacheCodec::DecodeLegacy(TSoapC::ReadCacheFile(resources / "XMLSOAP" / file), pass);
    // Decoding with a wrong pass string would still give bytes, so the answer is also parsed and
    // must hold a result for its operation.
    const TSoapEnvelope envelope(body, operation);
    EXPECT_TRUE(envelope.Result()) << file;
  }
}

class SoapCacheTest : public ::testing::Test {
 protected:
  // The hooks return their answer through a reference; this wrapper starts with an empty stream,
  // so nothing left from an earlier read can pass for an answer.
  std::string Read(void (*hook)(const std::string&, std::string&), const std::string& text) {
    std::string stream;
    hook(text, stream);
    return stream;
  }
  // Uses the same key function as the cache, so a test can look at or move the file of a given
  // request.
  fs::path UserFile(const std::string& text) const {
    return installation_.UserCache() / (TSoapC::CacheKey(text) + ".xml");
  }

  SoapInstallation installation_;
};

TEST_F(SoapCacheTest, WrittenAnswerIsProtectedAndReadBackExactly) {
  // The zero byte, the byte that is not valid UTF-8 and the line break must come back unchanged:
  // an answer is raw bytes, not text.
  std::string answer("<r>\xE9\0\r\n</r>", 10);
  TSoapC::WriteCache("request 1\r\n", answer);
  const fs::path file = UserFile("request 1\r\n");
  const std::string stored = ReadFileBytes(file);
  EXPECT_TRUE(stored.starts_with("P1:"));
  EXPECT_TRUE(stored.ends_with("\r\n"));
  EXPECT_EQ(stored.find("<r>"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(Read(TSoapC::ReadCache, "request 1\r\n"), answer);
  // Another request has its own file; the installation folder is never written.
  EXPECT_EQ(Read(TSoapC::ReadCache, "request 2\r\n"), "");
  EXPECT_FALSE(fs::exists(installation_.InstallCache()));
}

TEST_F(SoapCacheTest, RewritingReplacesTheFile) {
  std::string first = "<old/>", second = "<new/>";
  TSoapC::WriteCache("q\r\n", first);
  TSoapC::WriteCache("q\r\n", second);
  EXPECT_EQ(Read(TSoapC::ReadCache, "q\r\n"), "<new/>");
  // Exactly one entry also means that no temporary file is left beside the answer.
  EXPECT_EQ(std::distance(fs::directory_iterator(installation_.UserCache()), {}), 1);
}

TEST_F(SoapCacheTest, OlderFilesAndInstallationAnswersAreRead) {
  fs::create_directories(installation_.InstallCache());
  const auto legacy = [](const std::string& body) {
    return TSoapCacheCodec::EncodeLegacy(body, SoapInstallation::kPass);
  };
  // Stored under the request's own key, unlike the three files below, whose fixed names answer any
  // request without a file of its own.
  WriteFileBytes(installation_.InstallCache() / (TSoapC::CacheKey("old\r\n") + ".xml"),
                 legacy("<older/>"));
  WriteFileBytes(installation_.InstallCache() / "install_catalog.xml", legacy("<catalog/>"));
  WriteFileBytes(installation_.InstallCache() / "install_distrib.xml", legacy("<distrib/>"));
  WriteFileBytes(installation_.InstallCache() / "install_servdisp.xml", legacy("<servdisp/>"));

  EXPECT_EQ(Read(TSoapC::ReadCache, "old\r\n"), "<older/>");
  // The request's own older file comes before the shipped catalogue; the fixed answer is the last
  // resort.
  EXPECT_EQ(Read(TSoapC::ReadCacheOrInstallCatalog, "old\r\n"), "<older/>");
  EXPECT_EQ(Read(TSoapC::ReadCache, "new\r\n"), "");
  EXPECT_EQ(Read(TSoapC::ReadCacheOrInstallCatalog, "new\r\n"), "<catalog/>");
  EXPECT_EQ(Read(TSoapC::ReadCacheOrInstallDistrib, "new\r\n"), "<distrib/>");
  EXPECT_EQ(Read(TSoapC::ReadCacheOrInstallServDisp, "new\r\n"), "<servdisp/>");
  // The user's newer answer wins over the older file.
  std::string newer = "<newer/>";
  TSoapC::WriteCache("old\r\n", newer);
  EXPECT_EQ(Read(TSoapC::ReadCacheOrInstallCatalog, "old\r\n"), "<newer/>");
}

TEST_F(SoapCacheTest, WithoutCacheFolderNeitherHookTouchesTheDisk) {
  // An empty folder path turns the cache off for writing and for reading.
  TSoapC::SetCacheFolder({});
  std::string answer = "<a/>";
  TSoapC::WriteCache("q\r\n", answer);
  EXPECT_FALSE(fs::exists(installation_.UserCache()));
  EXPECT_EQ(Read(TSoapC::ReadCacheOrInstallCatalog, "q\r\n"), "");
}

TEST_F(SoapCacheTest, ProtectedFileOpensOnlyUnderItsOwnKey) {
  std::string answer = "<secret/>";
  TSoapC::WriteCache("a\r\n", answer);
  // Moved under another request's name, it does not open.
  fs::rename(UserFile("a\r\n"), UserFile("b\r\n"));
  // The answer is bound to the key it was written under. A file that does not open raises, whereas
  // an absent one reads as empty.
  std::string stream;
  EXPECT_THROW(TSoapC::ReadCache("b\r\n", stream), EProtectionError);
}

TEST_F(SoapCacheTest, WriteFailureIsDroppedAndLeavesTheAnswer) {
  fs::create_directories(installation_.UserCache().parent_path());
  // A plain file in the folder's place makes the write fail whatever rights the test runs with,
  // which a read-only folder would not do for root.
  WriteFileBytes(installation_.UserCache(), "a file where the folder should be");
  std::string answer = "<a/>";
  EXPECT_NO_THROW(TSoapC::WriteCache("q\r\n", answer));
  // The cache is only an extra: the answer in hand must still reach the caller when it cannot be
  // stored.
  EXPECT_EQ(answer, "<a/>");
}

TEST(SoapCacheFolder, UserFolderGoesByTheInstallationNotByTheRunningTool) {
  const testsupport::TempDir cache;
  const testsupport::ScopedEnv xdg("XDG_CACHE_HOME", cache.path().string());
  // The folder is named after the installation, so the tests' own program name does not appear in
  // it.
  EXPECT_EQ(TSoapC::DefaultUserCacheFolder(), cache / "photobook" / "XMLSOAP");
}

TEST(SoapCacheFile, AFolderIsRefusedForWhatItIs) {
  const testsupport::TempDir dir;
  try {
    // On Linux a folder can be opened for reading and fails only at the read, so it needs a check
    // of its own to get a clear message.
    TSoapC::ReadCacheFile(dir.path());
    ADD_FAILURE();
  } catch (const ESoapError& error) {
    EXPECT_NE(std::string(error.what()).find("is a folder, not a file"), std::string::npos)
        << error.what();
  }
}

TEST_F(SoapCacheTest, MissingSecretsRaiseWithoutAValue) {
  // Leaves out the salt. It is needed to work out the file's name, so the read raises even though
  // no cache file exists, instead of reporting an empty cache.
  installation_.WriteSecrets("[SOAP]\r\nRequestSeed=x\r\n");
  std::string stream;
  try {
    TSoapC::ReadCache("q\r\n", stream);
    ADD_FAILURE();
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find("CacheSalt"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace foundation
