#pragma once

#include <string>
#include <vector>

#include "sources/thumbs/viewer_options.h"

namespace sources {

// How a load treats the family's viewers: opAdd appends, opNew frees them first.
enum class TOperation { opAdd = 0, opNew = 1 };

// One folder or file list to turn into viewers. An empty folder selects the file list.
struct TLoadRequest {
  std::string Folder;
  std::vector<std::string> Files;
  // With their dots; empty accepts every file.
  std::vector<std::string> Extensions;
  // When set, only files ending with it are loaded.
  std::string Signature;
  TViewerOptions Options;
};

}  // namespace sources
