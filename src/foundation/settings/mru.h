#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// The recently used image and project folders, "MRU.dat" (sections "IMAGES" and "PROJECTS",
// keys "0", "1", ... in list order). The lists change in memory only and reach the file when the
// object is destroyed (program end).
class TMRU {
 public:
  // Reads both lists; a missing or unreadable file gives empty lists.
  explicit TMRU(std::filesystem::path fileName);
  // Saves; errors are ignored and keep the previous file.
  ~TMRU();
  TMRU(const TMRU&) = delete;
  TMRU& operator=(const TMRU&) = delete;

  // The program's instance, made from the path on the first call; later paths are ignored.
  // Destroyed (and so saved) at program end.
  static TMRU& GetInstance(const std::filesystem::path& fileName);

  // Appends the folder to Images (images true) or Projects unless that list already holds it,
  // compared without regard to case. A folder with a line break cannot be stored and is ignored.
  void Add(bool images, std::string_view folder);

  // Writes both lists over the file in one safe step (all new, or the old file untouched).
  void Save() const;

  // The path shortened with an ellipsis in the middle so that its width, as textWidth measures
  // UTF-8 text, fits width; as much as possible of the part after the last separator is kept.
  // A path that fits comes back unchanged.
  static std::string MinimizePathText(std::string_view path,
                                      const std::function<int(std::string_view)>& textWidth,
                                      int width);

  const std::filesystem::path FileName;
  std::vector<std::string> Projects;
  std::vector<std::string> Images;
};

}  // namespace foundation
