/*
 * Splits a store path into folder and name and loads that file from the project store as bytes.
 */
#include "packages/project_photo_store.h"

#include "packages/package.h"
#include "platform/memory_stream.h"

namespace packages {

std::string TProjectPhotoStore::HighResPath(const std::filesystem::path& workingFile) {
  return "IMA_HIGHRES\\" + workingFile.filename().string();
}

std::vector<uint8_t> TProjectPhotoStore::ReadFile(const std::string& pathInStore) {
  // The last separator counts: "IMA_HIGHRES\a.jpg" gives "IMA_HIGHRES" and "a.jpg"; without one
  // the folder is empty.
  const size_t separator = pathInStore.find_last_of("\\/");
  const std::string folder =
      separator == std::string::npos ? std::string() : pathInStore.substr(0, separator);
  const std::string name =
      separator == std::string::npos ? pathInStore : pathInStore.substr(separator + 1);
  return TPackage::LoadStoreFileToMemory(FStoreFile, name, folder)->Bytes();
}

}  // namespace packages
