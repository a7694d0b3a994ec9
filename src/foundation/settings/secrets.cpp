/*
 * Looks up one installation secret per call, opening the INI file afresh each time. The shorter
 * Read only supplies the default path; the other returns a non-empty value or throws, so callers
 * need no check for an empty result.
 */
#include "foundation/settings/secrets.h"

#include "foundation/settings/app_folders.h"
#include "platform/ini_file.h"

namespace foundation {

std::filesystem::path TSecrets::DefaultFile() {
  return TAppFolders::ExecutableDir() / "secrets.cfg";
}

std::string TSecrets::Read(std::string_view section, std::string_view key) {
  return Read(DefaultFile(), section, key);
}

std::string TSecrets::Read(const std::filesystem::path& file, std::string_view section,
                           std::string_view key) {
  const platform::TIniFile secrets(file, platform::TIniFile::TUpdateMode::Buffered);
  std::string value = secrets.ReadString(section, key, "");
  // A missing key reads as the empty default, so it and an empty entry are treated alike.
  if (value.empty())
    throw ESecretMissing("The installation's secrets file " + file.string() + " lacks [" +
                         std::string(section) + "] " + std::string(key) + ".");
  return value;
}

}  // namespace foundation
