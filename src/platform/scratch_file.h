#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// Writes a file of the program's own scratch, one it makes again whenever it is missing: through
// a temporary name renamed into place, so that no reader finds part of it, but never synced,
// which is what a file rebuilt on every pass cannot afford. Raises EFileWriteError; a failed
// write leaves no temporary file and the target as it was.
void WriteScratchFile(const std::filesystem::path& target, std::string_view bytes);
// Its first step, for files that take their places together later: the bytes under a temporary
// name beside the target, which is returned for the caller to rename over the target
// (FileOps().Rename) or remove. Raises EFileWriteError and then leaves no temporary file.
std::filesystem::path WriteScratchTemp(const std::filesystem::path& target, std::string_view bytes);

}  // namespace platform
