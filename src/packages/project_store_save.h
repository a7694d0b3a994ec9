#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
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

// The steps of a save, reported before each begins.
enum TStoreStep : uint8_t {
  kStoreThumbs = 4,
  kStoreOldImages = 5,
  kStoreImages = 6,
  kStoreMainThumb = 7,
};
using TStoreStepEvent = std::function<void(TStoreStep step)>;

// Saves the working folder into the project store: pictures of IMA_SRC new since the last save
// are imported, those removed move to OLD_IMA_HIGHRES, THUMBS is replaced (the old one kept as
// OLD_THUMBS) and the root files' previous copies go to OLD_DATA. A failed step raises
// EPackageError naming it; the store is closed on every path. An existing store is changed in
// place and is the old one again after any failure (TSingleFileSystem::BeginUpdate). A missing
// working folder raises
// EPackageError before the store is touched. The working folder's "IMA_SRC", "THUMBS",
// "session.ini" and "fonts.dat" are found in any case.
void SaveProjectToStore(TPackage& package, const std::filesystem::path& storeFile,
                        const std::filesystem::path& workFolder, const TProjectStoreValues& values,
                        platform::TStream* mainThumb, const TStoreStepEvent& onStep = nullptr);

}  // namespace packages
