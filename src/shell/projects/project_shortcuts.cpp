/*
 * Builds the shortcut entries of the project window and answers where its folder tree starts.
 * Extra puts three fixed folders first and adds the recent ones that still exist; the drive
 * questions are passed to the mount table functions, whose index refers to the drive list the
 * caller supplies.
 */
#include "shell/projects/project_shortcuts.h"

#include <system_error>

#include "foundation/util/mount_table.h"

namespace shell {

namespace fs = std::filesystem;

namespace {

std::string CollapseDoubledSeparators(std::string text) {
  // One character goes per match until no pair is left, so "a///b" becomes "a//b" and then "a/b".
  for (const char* doubled : {"\\\\", "//"})
    for (size_t at; (at = text.find(doubled)) != std::string::npos;) text.erase(at, 1);
  return text;
}

bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ignored;
  // equivalent compares the folders themselves, so a symbolic link or another spelling still
  // matches. An error, such as a missing folder, counts as different.
  return !a.empty() && !b.empty() && fs::equivalent(a, b, ignored);
}

}  // namespace

std::vector<TShortcut> TProjectShortcuts::Extra(const TShortcutFolders& folders,
                                                const std::string& applicationName,
                                                const std::vector<std::string>& recentFolders) {
  std::vector<TShortcut> entries{{kDocuments, folders.Documents},
                                 {kProjects + applicationName, folders.Projects},
                                 {kDesktop, folders.Desktop}};
  for (const std::string& recent : recentFolders) {
    const fs::path folder = CollapseDoubledSeparators(recent);
    std::error_code ignored;
    // Recent folders are compared with the three fixed ones but not with each other, so a repeated
    // one gives two entries.
    if (!fs::is_directory(folder, ignored) || SameFolder(folder, folders.Documents) ||
        SameFolder(folder, folders.Projects) || SameFolder(folder, folders.Desktop))
      continue;
    entries.push_back({folder.string(), folder, true});
  }
  return entries;
}

std::vector<fs::path> TProjectShortcuts::Drives(const fs::path& mountTable) {
  return foundation::ListBlockMounts(mountTable);
}

std::optional<size_t> TProjectShortcuts::DriveOf(const fs::path& path,
                                                 const std::vector<fs::path>& drives) {
  return foundation::MountIndexOf(path, drives);
}

fs::path TProjectShortcuts::TreeRoot(const fs::path& folder, const fs::path& home,
                                     const std::vector<fs::path>& drives) {
  // Home is tested before the drives, so a folder that matches both gets home as its root. With
  // neither, the path's own root is used.
  if (!home.empty() && foundation::MountIndexOf(folder, {home})) return home.lexically_normal();
  if (const std::optional<size_t> drive = DriveOf(folder, drives)) return drives[*drive];
  return folder.root_path();
}

fs::path TProjectShortcuts::MruFile(const fs::path& tempDir) {
  // Plain text is joined here, so tempDir must end in a separator: "/tmp/x/" gives
  // "/tmp/x/MRU.dat", but "/tmp/x" gives "/tmp/xMRU.dat".
  return fs::path(tempDir.string() + "MRU.dat");
}

}  // namespace shell
