/*
 * Writes a working folder into a project store. SaveProjectToStore opens the store, lets RunSave
 * do the steps in a fixed order, and then closes it, or abandons it when a step throws. Old
 * content is moved to the OLD_ folders before its replacement is added, and TNVC::RestoreOldData
 * reads those same folders.
 */
#include "packages/project_store_save.h"

#include <algorithm>

#include "packages/package.h"
#include "platform/name_case.h"

namespace fs = std::filesystem;

namespace packages {

namespace {

void Check(bool done, const char* step) {
  if (!done) throw EPackageError(step);
}

// The first definition file of the working folder, empty when there is none.
std::string DefinitionName(const fs::path& workFolder) {
  std::vector<std::string> names;
  // With the error code, a folder that cannot be opened gives no names instead of an exception.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(workFolder, error))
    if (entry.is_regular_file() &&
        platform::SameNameNoCase(entry.path().extension().string(), ".def"))
      names.push_back(entry.path().filename().string());
  // Directory order is not fixed, so sorting makes the choice the same on each run.
  std::sort(names.begin(), names.end());
  return names.empty() ? std::string() : names.front();
}

// A root file replaced by the working folder's copy, the old one kept in OLD_DATA.
void ReplaceRootFile(TPackage& package, const std::string& storeMask, const fs::path& diskFile,
                     const char* step) {
  // The definition is passed as "*.def" because the stored one may have another name than the new
  // one.
  if (package.StoreFileExists(storeMask)) package.MoveStoreFileToFolder(storeMask, "OLD_DATA");
  Check(package.AddFilesSFDS(diskFile, "", true), step);
}

// The working folder's entry in any case: a folder made by the album has "ima_src", one
// unpacked from a store "IMA_SRC".
fs::path InWorkFolder(const fs::path& workFolder, const std::string& name) {
  // When nothing matches, the plain name still gives the following step a path to work with.
  return platform::FindFileNoCase(workFolder, name).value_or(workFolder / name);
}

void RunSave(TPackage& package, const fs::path& workFolder, platform::TStream* mainThumb,
             const TStoreStepEvent& onStep) {
  const auto step = [&](TStoreStep next) {
    if (onStep) onStep(next);
  };
  // OLD_IMA_HIGHRES is cleared first, so that it holds only the pictures this save removes.
  step(kStoreOldImages);
  package.DeleteDirSFDS("OLD_IMA_HIGHRES");
  const fs::path pictures = InWorkFolder(workFolder, "IMA_SRC") / "*.*";
  Check(package.RemovefilesSFDS(pictures, "IMA_HIGHRES", "OLD_IMA_HIGHRES"),
        "RemovefilesSFDS:IMA_HIGHRES");
  step(kStoreImages);
  Check(package.AddFilesSFDS(pictures, "IMA_HIGHRES", false), "AddFilesSFDS:IMA_HIGHRES");
  step(kStoreThumbs);
  // The old backup has to go before THUMBS can take its name; the rename is tried only if that
  // delete succeeded.
  Check(package.DeleteDirSFDS("OLD_THUMBS") && package.RenameStoreFolder("THUMBS", "OLD_THUMBS"),
        "DeleteDirSFDS(THUMBS)");
  Check(package.AddFilesSFDS(InWorkFolder(workFolder, "THUMBS") / "*.*", "THUMBS", true),
        "AddFilesSFDS:thumbs");
  step(kStoreMainThumb);
  // Without a new thumbnail the stored one stays as it is.
  if (mainThumb != nullptr) {
    if (package.StoreFileExists("main_thumb.jpg"))
      package.MoveStoreFileToFolder("main_thumb.jpg", "OLD_DATA");
    package.AddStreamSFDS("main_thumb.jpg", mainThumb);
  }
  // A missing definition is skipped and the stored one stays, whereas a failure to add session.ini
  // or fonts.dat ends the save.
  const std::string definition = DefinitionName(workFolder);
  if (!definition.empty())
    ReplaceRootFile(package, "*.def", workFolder / definition, "AddFilesSFDS:def");
  ReplaceRootFile(package, "session.ini", InWorkFolder(workFolder, "session.ini"),
                  "AddFilesSFDS:session.ini");
  ReplaceRootFile(package, "fonts.dat", InWorkFolder(workFolder, "fonts.dat"),
                  "AddFilesSFDS:fonts.dat");
}

}  // namespace

void SaveProjectToStore(TPackage& package, const fs::path& storeFile, const fs::path& workFolder,
                        const TProjectStoreValues& values, platform::TStream* mainThumb,
                        const TStoreStepEvent& onStep) {
  // Without the working folder the save would write a store of nothing over the project.
  if (!fs::is_directory(workFolder))
    throw EPackageError("The working folder " + workFolder.string() + " does not exist.");
  auto list =
      package.OpenStore(storeFile, values.ProductId, values.Collection, values.ExtendedCover,
                        values.TemplatePackage, values.Dir, values.Version, values.TemplateVersion);
  try {
    RunSave(package, workFolder, mainThumb, onStep);
  } catch (...) {
    package.AbandonStore(list);
    // The original exception goes on to the caller, including one thrown by onStep.
    throw;
  }
  package.CloseStore(list);
}

}  // namespace packages
