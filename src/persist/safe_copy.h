#pragma once

#include <filesystem>

namespace platform {
class TSafeFile;
}

namespace persist {

// The file's bytes into the safe file, through the file-operations seam.
void CopyIntoSafeFile(const std::filesystem::path& source, platform::TSafeFile& target);
// Replaces target with a copy of source that is put in place only when whole.
void SafeCopyFile(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace persist
