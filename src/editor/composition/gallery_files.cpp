/*
 * Lists picture paths for the background and cover galleries; an empty folder path gives an empty
 * list.
 */
#include "editor/composition/gallery_files.h"

#include "sources/browser/folder_config.h"
#include "sources/explorer/fitxer.h"

namespace editor {

std::vector<std::string> TGalleryFiles::Backgrounds(const std::filesystem::path& lowFolder) {
  if (lowFolder.empty()) return {};
  const std::filesystem::path config = lowFolder.parent_path() / kConfig;
  if (!std::filesystem::exists(config))
    return sources::ListFolderImagePaths(sources::foPath, lowFolder, false);
  std::vector<std::string> files;
  // Configured names are joined to the folder as they are, without checking that the files exist,
  // and the configuration's order is kept.
  for (const std::string& name : sources::ReadFolderConfigNames(config))
    files.push_back((lowFolder / name).string());
  return files;
}

std::vector<std::string> TGalleryFiles::Covers(const std::filesystem::path& coversFolder) {
  if (coversFolder.empty()) return {};
  return sources::ListFolderImagePaths(sources::foPath, coversFolder / kThumbs, false);
}

}  // namespace editor
