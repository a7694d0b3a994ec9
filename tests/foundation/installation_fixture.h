#pragma once

#include <filesystem>
#include <string>

#include "foundation/settings/app_folders.h"
#include "foundation/settings/settings.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace foundation {

// A sample installation in a temporary folder: bin/ (made the executable's folder for the test)
// with connect.cfg and secrets.cfg, and recursos/ beside it.
class TestInstallation {
 public:
  static constexpr const char* kSeed = "0123456789abcdefghijklmnopqr";

  TestInstallation() {
    std::filesystem::create_directories(Bin());
    std::filesystem::create_directories(dir_ / "recursos");
    WriteSecrets(std::string("[SOAP]\r\nRequestSeed=") + kSeed +
                 "\r\n[SIGNATURE]\r\nDEFAULT=VELQOR_MARK\r\n[USERDATA]\r\nLegacyKey=WEZU\r\n");
    TAppFolders::SetExecutableDir(Bin());
    InitSettings();
  }
  ~TestInstallation() { TAppFolders::SetExecutableDir(previous_); }

  std::filesystem::path Bin() const { return dir_ / "bin"; }
  std::filesystem::path DataSign() const { return dir_ / "recursos" / "data.sign"; }
  void WriteSecrets(const std::string& text) const {
    testsupport::WriteFileBytes(Bin() / "secrets.cfg", text);
  }

 private:
  std::filesystem::path previous_ = TAppFolders::ExecutableDir();
  testsupport::TempDir dir_;
};

}  // namespace foundation
