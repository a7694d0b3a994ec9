#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "sources/clipart/clips_index.h"

namespace sources {

// Raised when a downloaded collection cannot be installed; nothing of it stays behind.
class EInstallError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file work of one resource folder's collections: the index, installing a zipped collection
// and listing what belongs to each.
class Tclipartmanager {
 public:
  // Larger archives, or archives that unpack to more, are refused.
  static constexpr uint64_t kMaxZipBytes = uint64_t{256} << 20;
  static constexpr uint64_t kMaxUnpackedBytes = uint64_t{1} << 30;

  Tclipartmanager(const std::filesystem::path& folder, const std::vector<std::string>& extensions);

  const std::filesystem::path& Folder() const { return FFolder; }
  TClipsIndex& Index() { return FIndex; }
  bool RemoveCollection(const std::string& name) { return FIndex.RemoveCollection(name); }
  std::vector<std::string> ListCollections(bool predefined) const {
    return FIndex.ListCollections(predefined);
  }
  bool HasCollection(bool predefined, const std::string& name) const {
    return FIndex.HasCollection(predefined, name);
  }
  std::vector<std::string> ListCollectionFiles(const std::string& name) const {
    return FIndex.ListCollectionFiles(name);
  }

  // Unpacks the zip (under the package password, every entry kept inside its work folder) and
  // copies its signed pictures of the extensions into the folder, replacing files of the same
  // name, then lists them in the "downloaded" collection. The copies are written and the index
  // saved before any copy is put in place; a failure restores the index and the old files.
  // files gets the pictures new to the collection.
  void InstallCollection(const std::filesystem::path& zipFile, const std::string& name,
                         std::vector<std::string>& files,
                         const std::vector<std::string>& extensions);

 private:
  void CheckArchive(const std::filesystem::path& zipFile) const;
  std::vector<std::string> CollectionPictures(const std::filesystem::path& work,
                                              const std::vector<std::string>& extensions) const;
  void CopyAndIndex(const std::filesystem::path& work, const std::string& name,
                    std::vector<std::string>& files);

  std::filesystem::path FFolder;
  TClipsIndex FIndex;
};

}  // namespace sources
