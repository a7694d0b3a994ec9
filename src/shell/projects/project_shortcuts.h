#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace shell {

// One entry of the open-project window's drive list.
struct TShortcut {
  std::string Caption;  // a recent folder's caption is its path, shortened where it is shown
  std::filesystem::path Folder;
  bool Recent = false;
};

// The user's folders the drive list offers after the drives.
struct TShortcutFolders {
  std::filesystem::path Documents;
  std::filesystem::path Projects;
  std::filesystem::path Desktop;
  // The folder tree's root for the user's own folders (the home folder): the tree shows the
  // file system from a drive's root only for a folder outside it.
  std::filesystem::path Home;
};

// The drive list of the open-project window: the mounted drives, then the documents, projects
// and desktop folders and the recent project folders of "MRU.dat".
class TProjectShortcuts {
 public:
  static constexpr const char* kDocuments = "Mis Documentos";
  static constexpr const char* kProjects = "Mis Proyectos ";
  static constexpr const char* kDesktop = "Escritorio";

  // The user's folders, then each recent folder (doubled separators collapsed) that exists and
  // is none of the user's folders, in list order.
  static std::vector<TShortcut> Extra(const TShortcutFolders& folders,
                                      const std::string& applicationName,
                                      const std::vector<std::string>& recentFolders);
  // "/" and the mount points of block devices, in the order of the mount table.
  static std::vector<std::filesystem::path> Drives(
      const std::filesystem::path& mountTable = "/proc/self/mounts");
  // The drive holding the path: the longest mount point it lies under.
  static std::optional<size_t> DriveOf(const std::filesystem::path& path,
                                       const std::vector<std::filesystem::path>& drives);
  // Where the folder tree starts to show the folder: the home folder when the folder lies in
  // it, else the drive holding it, else the folder's own root.
  static std::filesystem::path TreeRoot(const std::filesystem::path& folder,
                                        const std::filesystem::path& home,
                                        const std::vector<std::filesystem::path>& drives);
  // The recent-folder list: the package temporary folder's text followed directly by "MRU.dat".
  static std::filesystem::path MruFile(const std::filesystem::path& tempDir);
};

}  // namespace shell
