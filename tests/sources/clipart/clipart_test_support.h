#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "foundation/settings/settings.h"
#include "packages/zip_archive.h"
#include "sources/sources_test_support.h"
#include "support/files.h"

namespace sources {

// A PNG that carries the item signature (the derived marker) when signed.
inline void WriteItem(const std::filesystem::path& file, bool signedItem,
                      platform::TColor32 colour = 0xFF3060C0) {
  WritePicture(file, 8, 8, colour);
  if (signedItem)
    testsupport::WriteFileBytes(
        file, testsupport::ReadFileBytes(file) + foundation::PictureSignatureMarker());
}

// A zip of (entry name, file) pairs under the package password.
inline void WriteZip(const std::filesystem::path& zip,
                     const std::vector<std::pair<std::string, std::filesystem::path>>& entries) {
  packages::TZipArchive archive(zip, packages::TZipArchive::omCreateOrModify);
  archive.SetPassword(foundation::PackagePassword());
  for (const auto& [name, file] : entries) archive.AddFile(name, file, true);
  archive.Close();
}

// Every name in the folder (sorted), to see that nothing was left behind.
inline std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace sources
