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
// A copy of the source written the same way (in the kernel where the file systems allow): for
// working copies that a later save puts on disk itself, where a power loss before that save
// loses nothing the save would have kept. Raises EFileWriteError (also when the source does not
// open or read) and then leaves no temporary file.
void CopyScratchFile(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace platform
