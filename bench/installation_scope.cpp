/*
 * Switches the process-wide executable folder and work base on construction and puts them back on
 * destruction, initialising the settings again after each change of the executable folder.
 */
#include "installation_scope.h"

#include "foundation/settings/app_folders.h"
#include "foundation/settings/settings.h"

namespace bench {

using foundation::TAppFolders;

TInstallationScope::TInstallationScope(const std::filesystem::path& executableDir,
                                       const std::filesystem::path& workBase)
    : FWorkBase(workBase), FSavedExecutableDir(TAppFolders::ExecutableDir()) {
  // The old folder is already saved by the initialiser list, before this replaces it.
  TAppFolders::SetExecutableDir(executableDir);
  foundation::InitSettings();
}

TInstallationScope::~TInstallationScope() {
  TAppFolders::SetExecutableDir(FSavedExecutableDir);
  foundation::InitSettings();
}

}  // namespace bench
