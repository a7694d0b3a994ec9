#pragma once

#include <string>

namespace packages {

// One file of the project store as listed when the store is opened: its name and the
// first-level folder that holds it (empty for the root).
struct TFileInfo {
  std::string Name;
  std::string Folder;
};

}  // namespace packages
