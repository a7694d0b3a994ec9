#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace album {

// The place of a named file inside the album's working folder: a path that leads into it (or a
// name relative to it) as it is; none for a name that leads anywhere else or passes through a
// link, and none without a working folder.
std::optional<std::filesystem::path> PathInWorkFolder(const std::filesystem::path& workFolder,
                                                      std::string_view name);

}  // namespace album
