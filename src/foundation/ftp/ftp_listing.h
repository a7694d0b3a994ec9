#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// Reads folder entries out of listing lines: machine form (MLSD) or the classic forms of LIST
// (Unix "drwxr-xr-x 2 u g 4096 Jan 1 10:00 name" and DOS "01-01-24 10:00AM <DIR> name").
// Links ("name -> target") count as folders. Class methods only.
class TFtpListing {
 public:
  // The folder a line names, or nothing when it names a file.
  static std::optional<std::string> FolderName(std::string_view line, bool machine);
  // Whether a line names a folder of that name, compared without regard to case.
  static bool HasFolder(const std::vector<std::string>& lines, std::string_view name, bool machine);
};

}  // namespace foundation
