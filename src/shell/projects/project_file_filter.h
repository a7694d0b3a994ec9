#pragma once

#include <filesystem>
#include <vector>

namespace shell {

// The package kinds the open-project window knows, by extension.
enum class TProjectKind { None, Legacy, Store, Archive, Compiled };

// Which files of a folder the open-project window lists: old projects (".nvc") and project
// stores (".nvc2"), and the album packages (".nvb2", ".nvb3") only for an installation with a
// file "expert" beside the executable.
class TProjectFileFilter {
 public:
  explicit TProjectFileFilter(bool expert) : FExpert(expert) {}
  static TProjectFileFilter ForInstallation(const std::filesystem::path& executableDir);

  static TProjectKind KindOf(const std::filesystem::path& file);
  bool Lists(const std::filesystem::path& file) const;
  // The listed files of the folder in the order the file system gives them; none when the path
  // is no folder.
  std::vector<std::filesystem::path> ListFolder(const std::filesystem::path& folder) const;
  bool Expert() const { return FExpert; }

 private:
  bool FExpert;
};

}  // namespace shell
