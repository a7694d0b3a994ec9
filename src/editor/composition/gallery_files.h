#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace editor {

// The pictures the wizard's two galleries show, from the open template package; none without
// a package.
class TGalleryFiles {
 public:
  static constexpr const char* kConfig = "config.txt";
  static constexpr const char* kThumbs = ".thumbs";

  // The low-resolution backgrounds: the names of the "config.txt" beside the folder, in its
  // order, when it exists; otherwise every image of the folder by lower-cased path.
  static std::vector<std::string> Backgrounds(const std::filesystem::path& lowFolder);
  // The thumbnails of the cover designs, by lower-cased path.
  static std::vector<std::string> Covers(const std::filesystem::path& coversFolder);
};

}  // namespace editor
