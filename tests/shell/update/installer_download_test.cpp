/*
 * Downloads installers from a local lab and checks that a file stays at the target only when its
 * size and signature both match. Download() turns the outcome into a text, empty on success, which
 * the tests compare while they look at what remains in the folder. One test repeats the download
 * with a failure at each successive file operation, and the last calls the signature check
 * directly.
 */
#include "shell/update/installer_download.h"

#include <gtest/gtest.h>

#include "installer_fixture.h"
#include "platform/base64.h"
#include "platform/file_ops.h"
#include "shell_fixture.h"
#include "support/failing_file_ops.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

class InstallerDownloadTest : public ::testing::Test {
 protected:
  InstallerDownloadTest() : lab_(installation_.Lab()) {}

  fs::path Target() const { return folder_ / "photobook"; }
  // Runs the download; returns the error text, empty on success.
  std::string Download(const std::string& name, int64_t size,
                       const std::string& key = SignedInstallerLab::kPublicKey) {
    TInstallerDownload download(lab_.Url(name), size, Target(), key);
    // Set before Run() so that the first reports are recorded too.
    download.OnProgress = [this](int64_t read) { progress_.push_back(read); };
    // Only EInstallerError becomes a text; another exception type would escape and fail the test.
    try {
      download.Run();
      return {};
    } catch (const EInstallerError& error) {
      return error.what();
    }
  }

  // Has to precede lab_, which the constructor builds from installation_.Lab().
  ShellInstallation installation_;
  SignedInstallerLab lab_;
  testsupport::TempDir folder_;
  std::vector<int64_t> progress_;
};

TEST_F(InstallerDownloadTest, ASignedInstallerOfTheAnnouncedSizeIsKept) {
  // An older file at the target must be replaced by the new bytes, not kept or appended to.
  testsupport::WriteFileBytes(Target(), "left over");
  EXPECT_EQ(Download("good", SignedInstallerLab::kSize), "");
  EXPECT_EQ(testsupport::ReadFileBytes(Target()), SignedInstallerLab::Installer());
  ASSERT_FALSE(progress_.empty());
  EXPECT_EQ(progress_.back(), int64_t(SignedInstallerLab::kSize));
  // Equal neighbours pass, so a repeated position is allowed but a step backwards is not.
  EXPECT_TRUE(std::is_sorted(progress_.begin(), progress_.end()));
}

TEST_F(InstallerDownloadTest, NothingUnverifiedIsLeftToRun) {
  const std::string otherKey = "11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=";
  struct Case {
    const char* name;
    const char* file;
    int64_t size;
    std::string key;
    const char* reason;
  };
  // The size cases shift the announced size by one against the same good file, so each side of the
  // limit has its own message. A null reason asks only for some error, whatever its wording.
  const Case cases[] = {
      {"a changed byte", "tampered", SignedInstallerLab::kSize, SignedInstallerLab::kPublicKey,
       "La firma del instalador no es válida"},
      {"another key", "good", SignedInstallerLab::kSize, otherKey,
       "La firma del instalador no es válida"},
      {"no key", "good", SignedInstallerLab::kSize, "",
       "La clave para comprobar el instalador no es válida"},
      {"no signature", "unsigned", SignedInstallerLab::kSize, SignedInstallerLab::kPublicKey,
       nullptr},
      {"fewer bytes than announced", "good", SignedInstallerLab::kSize + 1,
       SignedInstallerLab::kPublicKey, "El fichero descargado no tiene el tamaño anunciado"},
      {"more bytes than announced", "good", SignedInstallerLab::kSize - 1,
       SignedInstallerLab::kPublicKey, "El fichero descargado es mayor que el anunciado"},
      {"no such file", "missing", SignedInstallerLab::kSize, SignedInstallerLab::kPublicKey,
       nullptr},
  };
  for (const Case& c : cases) {
    testsupport::WriteFileBytes(Target(), "left over");
    const std::string error = Download(c.file, c.size, c.key);
    EXPECT_FALSE(error.empty()) << c.name;
    if (c.reason != nullptr) {
      EXPECT_EQ(error, c.reason) << c.name;
    }
    EXPECT_FALSE(fs::exists(Target())) << c.name << ": the leftover goes too";
    // The distance between the iterators counts the entries in the folder, which must be zero.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 0)
        << c.name << ": no temporary stays";
  }
}

TEST_F(InstallerDownloadTest, EachFailedWriteLeavesNoInstaller) {
  // Run n makes a later operation fail than run n - 1. The loop ends at the first run in which no
  // failure was triggered, so it needs no fixed number of steps.
  for (int n = 0;; ++n) {
    testsupport::TFailingNth ops(n);
    std::string error;
    {
      // The failing operations are in force only inside this block, so the checks afterwards run
      // without them.
      platform::TScopedFileOps scope(ops);
      error = Download("good", SignedInstallerLab::kSize);
    }
    if (!ops.Failed()) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(testsupport::ReadFileBytes(Target()), SignedInstallerLab::Installer());
      break;
    }
    EXPECT_FALSE(error.empty()) << "step " << n;
    // The body runs only for a file that was left, and its path then appears in the failure.
    for (const auto& entry : fs::directory_iterator(folder_.path()))
      EXPECT_TRUE(false) << "step " << n << " left " << entry.path();
  }
}

TEST(InstallerSignatureTest, TheOpenSslSignatureVerifies) {
  testsupport::TempDir folder;
  testsupport::WriteFileBytes(folder / "installer", SignedInstallerLab::Installer());
  // SignatureValid takes the decoded key bytes, while the download is given the Base64 text.
  const std::string key = platform::Base64Decode(SignedInstallerLab::kPublicKey);
  EXPECT_TRUE(TInstallerDownload::SignatureValid(folder / "installer",
                                                 SignedInstallerLab::Signature(), key));
  // Dropping the first character must give false, and so must a missing file below, without an
  // exception.
  EXPECT_FALSE(TInstallerDownload::SignatureValid(folder / "installer",
                                                  SignedInstallerLab::Signature().substr(1), key));
  EXPECT_FALSE(
      TInstallerDownload::SignatureValid(folder / "missing", SignedInstallerLab::Signature(), key));
}

}  // namespace
}  // namespace shell
