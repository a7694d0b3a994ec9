/*
 * Stores one on/off switch in an INI file of the per-user folder. Reading first brings over a file
 * left beside the executable, then looks up the key; writing goes straight to the per-user file.
 * Neither lets a standard exception from the INI access reach the caller.
 */
#include "foundation/settings/dirs_and_files_config.h"

#include <system_error>
#include <utility>

#include "foundation/settings/app_folders.h"
#include "platform/ini_file.h"

namespace foundation {
namespace fs = std::filesystem;
namespace {

constexpr const char* kFileName = "config_perm.ini";
constexpr const char* kSection = "DIPI";
constexpr const char* kKey = "ENABLED";

}  // namespace

TDirsAndFilesConfig::TDirsAndFilesConfig()
    : TDirsAndFilesConfig(TAppFolders::ExecutableDir(), TAppFolders::GetUserAppDir()) {}

// Takes the folders explicitly, so an instance can work on folders other than the program's.
TDirsAndFilesConfig::TDirsAndFilesConfig(fs::path executableDir, fs::path userDir)
    : FExecutableDir(std::move(executableDir)), FUserDir(std::move(userDir)) {}

TDirsAndFilesConfig& TDirsAndFilesConfig::GetInstance() {
  return TSingleton::GetInstance<TDirsAndFilesConfig>();
}

fs::path TDirsAndFilesConfig::UserFile() const { return FUserDir / kFileName; }

// Copy first and delete the old file only once the copy is there, so a failure keeps both.
void TDirsAndFilesConfig::MoveOldFile() const {
  const fs::path old = FExecutableDir / kFileName;
  std::error_code error;
  // After a successful move this test fails, which makes the later calls cheap and leaves the
  // per-user file alone.
  if (!fs::is_regular_file(old, error)) return;
  // The old file replaces a per-user file that already exists. On an error copy_file returns false
  // and the old file is kept.
  if (!fs::copy_file(old, UserFile(), fs::copy_options::overwrite_existing, error)) return;
  if (fs::is_regular_file(UserFile(), error)) fs::remove(old, error);
}

bool TDirsAndFilesConfig::GetAlertsEnabled() const {
  // Must come before the read, so that a switch set in the old file already counts in this call.
  MoveOldFile();
  try {
    return platform::TIniFile(UserFile()).ReadBool(kSection, kKey, true);
  } catch (const std::exception&) {
    // A file that cannot be read counts as alerts on, the same default as for a missing key.
    return true;
  }
}

void TDirsAndFilesConfig::SetAlertsEnabled(bool enabled) const {
  try {
    platform::TIniFile(UserFile()).WriteBool(kSection, kKey, enabled);
  } catch (const std::exception&) {
    // An unwritable per-user folder keeps the previous switch.
  }
}

}  // namespace foundation
