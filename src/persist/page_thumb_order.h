#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace persist {

// The order in which a project's page thumbnails are shown: covers ("TAPA...") first, then by
// page number ("Página 2", "3-4"); names that both begin with "#" compare as text.
class TPageThumbOrder {
 public:
  // Whether the thumbnail named a comes before the one named b (file names with extension).
  static bool Less(const std::string& a, const std::string& b);
  // Sorts the files by their names, keeping equal ones in their order.
  static void Sort(std::vector<std::filesystem::path>& files);

  // The page number of a name without extension: every "Página" removed and one leading blank
  // dropped, else the part of that before the first "-", else 0.
  static int PageNumber(const std::string& stem);
  static bool IsCover(const std::string& stem);
};

}  // namespace persist
