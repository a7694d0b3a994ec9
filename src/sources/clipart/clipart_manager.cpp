/*
 * Installs a zipped collection in stages: the name and the archive are checked, the zip is
 * unpacked into a temporary work folder, its usable pictures are picked, and these are copied into
 * the resource folder and listed in the index. Nothing in the resource folder changes before the
 * last stage. That stage can be undone, because the staged copies put back the old files and the
 * index's earlier text is kept until the copies are in place.
 */
#include "sources/clipart/clipart_manager.h"

#include "foundation/settings/settings.h"
#include "foundation/util/folder_helpers.h"
#include "packages/package.h"
#include "packages/zip_archive.h"
#include "sources/clipart/collection_name.h"
#include "sources/clipart/staged_copies.h"
#include "sources/loading/file_signature.h"
#include "sources/loading/load_folder.h"
#include "sources/thumbs/caption_text.h"

namespace sources {

namespace fs = std::filesystem;

namespace {

// Removes the work folder whatever happens.
class TWorkFolder {
 public:
  explicit TWorkFolder(fs::path folder) : FFolder(std::move(folder)) {
    // Pictures left from an earlier run would otherwise be taken for part of this collection.
    foundation::ForceDeleteFolder(FFolder);
    fs::create_directories(FFolder);
  }
  ~TWorkFolder() {
    try {
      foundation::ForceDeleteFolder(FFolder);
    } catch (const std::exception&) {
      // a left-over work folder is removed by the next install of the collection
    }
  }
  TWorkFolder(const TWorkFolder&) = delete;
  TWorkFolder& operator=(const TWorkFolder&) = delete;
  const fs::path& Path() const { return FFolder; }

 private:
  fs::path FFolder;
};

}  // namespace

Tclipartmanager::Tclipartmanager(const fs::path& folder, const std::vector<std::string>& extensions)
    : FFolder(folder), FIndex(folder / TClipsIndex::kFileName, extensions) {}

void Tclipartmanager::CheckArchive(const fs::path& zipFile) const {
  if (UpperAscii(zipFile.extension().string()) != ".ZIP")
    throw EInstallError("no es un archivo .zip: " + zipFile.filename().string());
  std::error_code error;
  const uintmax_t size = fs::file_size(zipFile, error);
  if (error || size > kMaxZipBytes)
    throw EInstallError("archivo demasiado grande: " + zipFile.filename().string());
  // Adds up the sizes the entries declare, so a small zip that unpacks to more than the limit is
  // refused before anything is extracted.
  uint64_t unpacked = 0;
  packages::TZipArchive archive(zipFile, packages::TZipArchive::omRead);
  for (const packages::TZipEntry& entry : archive.Entries()) unpacked += entry.Size;
  if (unpacked > kMaxUnpackedBytes)
    throw EInstallError("archivo demasiado grande: " + zipFile.filename().string());
}

std::vector<std::string> Tclipartmanager::CollectionPictures(
    const fs::path& work, const std::vector<std::string>& extensions) const {
  std::vector<std::string> files;
  // The iterator does not descend, so pictures in subfolders of the zip are left out and a bare
  // file name is enough to find each one.
  for (const fs::directory_entry& entry : fs::directory_iterator(work)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    if (TLoadFolder::PassesExtensionTest(name, extensions) &&
        FileCarriesItemSignature(entry.path()))
      files.push_back(name);
  }
  return files;
}

void Tclipartmanager::CopyAndIndex(const fs::path& work, const std::string& name,
                                   std::vector<std::string>& files) {
  TStagedCopies copies;
  // All pictures are staged, also those the collection already lists, because the next step cuts
  // files down to the new ones. A copy that fails here leaves the index and the old files
  // untouched.
  for (const std::string& file : files) copies.Stage(work / file, FFolder / file);
  // Must be read before the items are added, since that saves the index and replaces the saved
  // text.
  const std::string before = FIndex.SavedText();
  FIndex.AddCollectionItems(name, false, files);
  try {
    copies.Commit();
  } catch (...) {
    // Commit has already rolled back its files when it throws, so only the index is left to undo.
    FIndex.Restore(before);
    throw;
  }
}

void Tclipartmanager::InstallCollection(const fs::path& zipFile, const std::string& name,
                                        std::vector<std::string>& files,
                                        const std::vector<std::string>& extensions) {
  // Comes first because the name becomes part of the work folder's path, which is deleted and
  // created anew below.
  CheckCollectionName(name);
  CheckArchive(zipFile);
  // Outside the resource folder, so that no name can reach one of its own folders.
  TWorkFolder work(packages::TPackage::GetTempDir() / ("collection-" + name));
  packages::TPackage().Extract(zipFile, work.Path(), "*.*", true);
  files = CollectionPictures(work.Path(), extensions);
  CopyAndIndex(work.Path(), name, files);
}

}  // namespace sources
