#pragma once

#include <cstdint>
#include <filesystem>

namespace packages {

constexpr int64_t kMinPartSize = 380;
constexpr int64_t kFallbackPartSize = 2147483647;

// The largest part file the volume holding `file` (or its folder, before the file exists) takes,
// from the file-system type that statfs reports.
int64_t DefaultPartSize(const std::filesystem::path& file);

// Free bytes on the volume holding `file`, or -1 when it cannot be queried.
int64_t VolumeFreeBytes(const std::filesystem::path& file);

}  // namespace packages
