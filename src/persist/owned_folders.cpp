/*
 * Guards recursive deletion: DeleteTree removes a folder only after IsOwned has found its resolved
 * path strictly below one of the program's roots. MakeTempFolder creates folders below the first
 * of these roots, so they pass the same check.
 */
#include "persist/owned_folders.h"

#include <system_error>
#include <vector>

#include "foundation/util/folder_helpers.h"
#include "packages/package.h"
#include "packages/template_package.h"
#include "persist/persist_error.h"
#include "platform/file_ops.h"

namespace persist {
namespace fs = std::filesystem;
namespace {

constexpr size_t kSuffixLength = 12;

// "/tmp/a/" has no file name part and becomes "/tmp/a"; with the separator left on, a link would
// be followed when its status is read.
fs::path WithoutTrailingSeparator(const fs::path& path) {
  return path.has_filename() ? path : path.parent_path();
}

std::vector<fs::path> OwnedRoots() {
  std::vector<fs::path> roots{packages::TPackage::GetTempDir()};
  try {
    roots.push_back(packages::TNVT::GetUserTemplatesDir());
  } catch (const std::exception&) {
    // Without a user folder there are no template caches to delete.
  }
  return roots;
}

// Below root "/tmp/p", "/tmp/p/x" gives "x" and passes; the root itself gives "." and "/tmp/q"
// gives "../q", so both fail.
bool IsStrictlyInside(const fs::path& canonical, const fs::path& root) {
  std::error_code error;
  const fs::path base = fs::weakly_canonical(root, error);
  if (error || base.empty()) return false;
  const fs::path inside = canonical.lexically_relative(WithoutTrailingSeparator(base));
  return !inside.empty() && inside != "." && *inside.begin() != "..";
}

bool HasRealBaseName(const fs::path& folder) {
  const std::string name = WithoutTrailingSeparator(folder).filename().string();
  return !name.empty() && name != "." && name != "..";
}

}  // namespace

bool TOwnedFolders::IsOwned(const fs::path& folder) {
  if (!HasRealBaseName(folder)) return false;
  std::error_code error;
  // symlink_status looks at the entry itself, so a link to a folder is not a directory here.
  if (!fs::is_directory(fs::symlink_status(WithoutTrailingSeparator(folder), error))) return false;
  // Resolves links in the parents as well, so the comparison uses the real location.
  const fs::path canonical = fs::canonical(folder, error);
  if (error) return false;
  for (const fs::path& root : OwnedRoots())
    if (IsStrictlyInside(canonical, root)) return true;
  return false;
}

void TOwnedFolders::DeleteTree(const fs::path& folder) {
  std::error_code error;
  const fs::path path = WithoutTrailingSeparator(folder);
  // A missing folder is accepted before the ownership test, which could only fail for it.
  if (HasRealBaseName(folder) && !fs::exists(fs::symlink_status(path, error))) return;
  if (!IsOwned(folder))
    throw EPersistError("Refused to delete \"" + folder.string() +
                        "\": not a folder of the program");
  foundation::ForceDeleteFolder(path);
}

fs::path TOwnedFolders::MakeTempFolder(const std::string& purpose) {
  const fs::path parent = packages::TPackage::GetTempDir() / purpose;
  fs::create_directories(parent);
  for (;;) {
    const fs::path folder = parent / platform::RandomNameSuffix(kSuffixLength);
    // False means the name is already taken, so another is tried; real errors throw and end the
    // loop.
    if (fs::create_directory(folder)) return folder;
  }
}

}  // namespace persist
