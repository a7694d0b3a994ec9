#pragma once

#include <filesystem>

namespace persist {

// Replaces target with a copy of source that is put in place only when whole.
void SafeCopyFile(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace persist
