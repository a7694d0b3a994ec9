#pragma once

#include <filesystem>
#include <string>

namespace editor {

// The kinds of file the editor window opens and saves, told by their extensions in any case.
class TProjectKinds {
 public:
  static bool SameName(const std::string& a, const std::string& b);
  // The old project kind ".nvc".
  static bool IsOldProject(const std::filesystem::path& file);
  // The project store kind (".nvc2").
  static bool IsProjectStore(const std::filesystem::path& file);
  // ".nvb2" or the compiled album kind: never overwritten.
  static bool IsAlbumArchive(const std::filesystem::path& file);
};

}  // namespace editor
