#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace editor {

// The bytes an unprivileged user may still write on the disk that holds the folder; none when
// the system cannot say (a missing folder, a file system without the query).
std::optional<uint64_t> AvailableDiskBytes(const std::filesystem::path& folder);

}  // namespace editor
