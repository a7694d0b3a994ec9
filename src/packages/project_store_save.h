#pragma once

#include <filesystem>
#include <string>

namespace platform {
class TStream;
}

namespace packages {

class TPackage;

// The values a save writes into "config.txt".
struct TProjectStoreValues {
  std::string ProductId;
  std::string Collection;
  int ExtendedCover = 0;
  std::filesystem::path TemplatePackage;
  std::string Dir;
  std::string Version;
  int TemplateVersion = 0;
};

// Saves the working folder into the project store: pictures of IMA_SRC new since the last save
// are imported, those removed move to OLD_IMA_HIGHRES, THUMBS is replaced (the old one kept as
// OLD_THUMBS) and the root files' previous copies go to OLD_DATA. A failed step raises
// EPackageError naming it; the store is closed on every path. A missing working folder raises
// EPackageError before the store is touched.
void SaveProjectToStore(TPackage& package, const std::filesystem::path& storeFile,
                        const std::filesystem::path& workFolder, const TProjectStoreValues& values,
                        platform::TStream* mainThumb);

}  // namespace packages
