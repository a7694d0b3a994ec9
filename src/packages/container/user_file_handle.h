#pragma once

#include <cstdint>
#include <string>

namespace packages {

// One open contained file: its item, position, the mode it was opened with and, for a file with
// its own password, the key text of its pages.
struct TUserFileHandle {
  int32_t ItemNo = -1;
  int64_t Position = 0;
  uint32_t Mode = 0;
  std::string FileKeyText;
};

}  // namespace packages
