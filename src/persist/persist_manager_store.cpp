// TPersistManager: the project store.
#include <system_error>

#include "foundation/settings/settings.h"
#include "packages/project_package.h"
#include "packages/project_store_save.h"
#include "packages/template_package.h"
#include "persist/persist_manager.h"
#include "platform/name_case.h"
#include "platform/safe_file.h"

namespace persist {
namespace fs = std::filesystem;

int32_t TPersistManager::StoredTemplateVersion(const TProjectStoreInfo& info) const {
  if (info.TemplateVersion != -1) return info.TemplateVersion;
  fs::path package = info.TemplateFile;
  if (platform::FoldNameCase(package.extension().string()) != packages::TNVT::GetExt()) {
    const std::string base = package.stem().string();
    package = packages::TNVT::GetUserTemplatesDir() / base / (base + packages::TNVT::GetExt());
  }
  return packages::TNVT::ReadPackageVersion(package);
}

void TPersistManager::StoreProjectPackage(const fs::path& workFolder, const fs::path& packageFile,
                                          const TProjectStoreInfo& info) {
  const packages::TProjectStoreValues values{info.Product,
                                             info.Collection,
                                             info.ExtendedCover,
                                             info.TemplateFile,
                                             info.FolderText,
                                             foundation::GetAppFileVersion(),
                                             StoredTemplateVersion(info)};
  // A save whose input is that of the store's last two saves would rewrite every generation the
  // store keeps with what it holds: it is skipped.
  const std::string input = TStoreGenerations::InputDigest(workFolder, values, info.MainThumb);
  const bool untouched = FGenerations.Untouched(packageFile);
  if (untouched && FGenerations.WouldChangeNothing(input)) return;
  packages::TNVC package;
  package.OnProgress = [this](uint8_t, bool& abort, int64_t done, int64_t total) {
    if (OnProgress) OnProgress(FStage, abort, done, total);
  };
  const auto onStep = [this](packages::TStoreStep step) { FStage = step; };
  std::error_code error;
  if (fs::exists(packageFile, error)) {
    // Changed in place under the container's journal: a failed or killed save leaves the
    // previous store whole, at the cost of what it changes and not of a copy.
    packages::SaveProjectToStore(package, packageFile, workFolder, values, info.MainThumb, onStep);
  } else {
    platform::TSafeFile file(packageFile);
    fs::remove(file.TempPath());
    packages::SaveProjectToStore(package, file.TempPath(), workFolder, values, info.MainThumb,
                                 onStep);
    file.Commit();
  }
  FGenerations.Saved(packageFile, input, untouched);
}

}  // namespace persist
