#pragma once

#include <cstdint>
#include <filesystem>

namespace order {

// One production image the export has written, queued for the upload.
struct TFileSaved {
  std::filesystem::path Path;
  int32_t ImageNumber = 0;
  int32_t ImageCount = 0;
};

}  // namespace order
