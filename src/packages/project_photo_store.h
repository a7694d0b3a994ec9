#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/images/photo_store.h"

namespace packages {

// The photos of a project store, read through the foundation's photo seam. An opened project
// leaves empty placeholders in its working folder; the pictures stay in the store's
// "IMA_HIGHRES" until they are needed. Each read opens the store for that read only.
class TProjectPhotoStore : public foundation::IPhotoStore {
 public:
  explicit TProjectPhotoStore(std::filesystem::path storeFile) : FStoreFile(std::move(storeFile)) {}

  // The store path of a working picture: its file name in "IMA_HIGHRES".
  static std::string HighResPath(const std::filesystem::path& workingFile);

  const std::filesystem::path& StoreFile() const { return FStoreFile; }
  // pathInStore: folder and name separated by "\" or "/".
  std::vector<uint8_t> ReadFile(const std::string& pathInStore) override;

 private:
  std::filesystem::path FStoreFile;
};

}  // namespace packages
