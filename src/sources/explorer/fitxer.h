#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/date_time.h"

namespace sources {

// One image file of a folder listing.
struct Tfitxer {
  std::filesystem::path Path;
  std::filesystem::file_time_type FileDate;
  uint32_t Size = 0;
  platform::TDateTime PhotoDate = platform::Now();
  bool PhotoDateSet = false;
};

// The orders of a listing, ascending; equal items keep no particular order.
enum TFitxerOrder : int { foFileDate = 0, foSize = 1, foPath = 2, foPhotoDate = 3 };

// The ".JPG", ".TIF" and ".BMP" files (any case) of a folder, of its sub-folders too when
// recursive, sorted by the order; empty when the folder does not exist. totalBytes, when given,
// receives the size of every listed file.
std::vector<Tfitxer> ListFolderImages(int order, const std::filesystem::path& folder,
                                      bool recursive, uint64_t* totalBytes = nullptr);
// The paths of the same listing in the same order.
std::vector<std::string> ListFolderImagePaths(int order, const std::filesystem::path& folder,
                                              bool recursive);
// Whole megabytes (bytes / 1024 / 1024).
int64_t TotalMegabytes(uint64_t bytes);

}  // namespace sources
