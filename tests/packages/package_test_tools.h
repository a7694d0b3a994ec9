/*
 * Puts a known tree on disk, packs it with the external zip program and lists what an archive
 * holds. A test can write a folder with WriteTree, hand it to ZipTool and read the names back
 * through ZipNames.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/settings/settings.h"
#include "packages/zip_archive.h"
#include "support/files.h"

namespace packages::testing {

inline void WriteTree(const std::filesystem::path& root,
                      const std::vector<std::pair<std::string, std::string>>& files) {
  for (const auto& [name, bytes] : files) {
    std::filesystem::create_directories((root / name).parent_path());
    testsupport::WriteFileBytes(root / name, bytes);
  }
}

// Zips what folder holds with the zip tool: stored entries under the package password.
inline void ZipTool(const std::filesystem::path& zipFile, const std::filesystem::path& folder) {
  // The cd makes the stored names relative to folder; it also means that a relative zipFile would
  // be created inside folder.
  const std::string command = "cd '" + folder.string() + "' && zip -q -r -0 -P '" +
                              foundation::PackagePassword() + "' '" + zipFile.string() + "' .";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

inline std::vector<std::string> ZipNames(const std::filesystem::path& zipFile) {
  TZipArchive archive(zipFile, TZipArchive::omRead);
  std::vector<std::string> names;
  for (const TZipEntry& entry : archive.Entries()) names.push_back(entry.Name);
  // Sorted so that expectations need not know the archive's order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace packages::testing
