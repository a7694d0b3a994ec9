/*
 * Sorts files into package kinds by extension alone, without opening them, and picks those a
 * folder list shows. The expert flag is fixed at construction and decides whether Lists accepts
 * album packages; ListFolder applies Lists to each regular file it meets. File system errors
 * shorten the result instead of throwing.
 */
#include "shell/projects/project_file_filter.h"

#include <system_error>

#include "packages/project_package.h"
#include "packages/resource_package.h"

namespace shell {

namespace fs = std::filesystem;

TProjectFileFilter TProjectFileFilter::ForInstallation(const fs::path& executableDir) {
  std::error_code ignored;
  // An error while looking counts as no such file, so the installation is not expert.
  return TProjectFileFilter(fs::exists(executableDir / "expert", ignored));
}

TProjectKind TProjectFileFilter::KindOf(const fs::path& file) {
  const std::string extension = file.extension().string();
  if (packages::TNVC::IsExt(extension)) return TProjectKind::Legacy;
  if (packages::TNVC::IsProjectExt(extension)) return TProjectKind::Store;
  if (packages::TNVB::IsExt2(extension)) return TProjectKind::Archive;
  if (packages::TNVB::IsCompiledExt(extension)) return TProjectKind::Compiled;
  return TProjectKind::None;
}

bool TProjectFileFilter::Lists(const fs::path& file) const {
  switch (KindOf(file)) {
    case TProjectKind::Legacy:
    case TProjectKind::Store:
      return true;
    case TProjectKind::Archive:
    case TProjectKind::Compiled:
      return FExpert;
    case TProjectKind::None:
      break;
  }
  return false;
}

std::vector<fs::path> TProjectFileFilter::ListFolder(const fs::path& folder) const {
  std::vector<fs::path> files;
  std::error_code error;
  // An error midway ends the loop, and the files gathered so far are returned.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    // Kept apart from the loop's error so that one unreadable entry is skipped without ending the
    // listing.
    std::error_code kindError;
    if (it->is_regular_file(kindError) && Lists(it->path())) files.push_back(it->path());
  }
  return files;
}

}  // namespace shell
