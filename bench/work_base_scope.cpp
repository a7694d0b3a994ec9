/*
 * Reads the application work folder at construction and sets it again at destruction.
 */
#include "work_base_scope.h"

#include "foundation/settings/app_folders.h"

namespace bench {

TWorkBaseScope::TWorkBaseScope() : FSaved(foundation::TAppFolders::WorkDir()) {}

// Delegating first saves the old folder before base replaces it.
TWorkBaseScope::TWorkBaseScope(const std::filesystem::path& base) : TWorkBaseScope() {
  foundation::TAppFolders::SetWorkDir(base);
}

TWorkBaseScope::~TWorkBaseScope() { foundation::TAppFolders::SetWorkDir(FSaved); }

}  // namespace bench
