#pragma once

#include <string>

namespace sources {

// A web photo for a browser: the thumbnail already in a local file, and where the photo is.
struct TWebPhotoEntry {
  std::string LocalFile;
  std::string PhotoAddress;
};

}  // namespace sources
