/*
 * Reads a folder into a sorted vector and settles each entry's kind on the way, without following
 * links. IsFileOrLinkToFile is the second step for callers that care about a link's target: only
 * there is a link followed, at the cost of a call to the file system.
 */
#include "platform/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace platform {
namespace {

TEntryKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return TEntryKind::ekFile;
  if (S_ISDIR(mode)) return TEntryKind::ekFolder;
  if (S_ISLNK(mode)) return TEntryKind::ekLink;
  return TEntryKind::ekOther;
}

TEntryKind KindOf(DIR* folder, const dirent& entry) {
  switch (entry.d_type) {
    case DT_REG:
      return TEntryKind::ekFile;
    case DT_DIR:
      return TEntryKind::ekFolder;
    case DT_LNK:
      return TEntryKind::ekLink;
    case DT_UNKNOWN: {
      struct stat status {};
      // The name is resolved relative to the open folder, so no path has to be built. An entry
      // that vanished since it was listed becomes ekOther.
      if (::fstatat(::dirfd(folder), entry.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return TEntryKind::ekOther;
      return KindOfMode(status.st_mode);
    }
    default:
      return TEntryKind::ekOther;
  }
}

}  // namespace

std::vector<TFolderEntry> ListFolder(const std::filesystem::path& folder) {
  std::vector<TFolderEntry> entries;
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
  if (!listing) return entries;
  while (const dirent* entry = ::readdir(listing.get())) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    entries.push_back({entry->d_name, KindOf(listing.get(), *entry)});
  }
  // readdir gives the entries in no defined order.
  std::sort(entries.begin(), entries.end(),
            [](const TFolderEntry& a, const TFolderEntry& b) { return a.Name < b.Name; });
  return entries;
}

bool IsFileOrLinkToFile(const std::filesystem::path& folder, const TFolderEntry& entry) {
  if (entry.Kind != TEntryKind::ekLink) return entry.Kind == TEntryKind::ekFile;
  std::error_code error;
  // With the error argument a dangling link gives false instead of an exception.
  return std::filesystem::is_regular_file(folder / entry.Name, error);
}

}  // namespace platform
