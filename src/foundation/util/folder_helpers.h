#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace foundation {

// A folder or file operation that failed after its retries; the text names the path.
class EFileOperation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The path with the folder separator ('/') appended when it does not end with one; an empty
// path stays empty.
std::filesystem::path PathWithBackslash(const std::filesystem::path& path);

// Whether a file can be created in the folder: a probe file "test_write" is created and removed.
bool IsFolderWritable(const std::filesystem::path& folder);

// Deletes the folder tree, write protection included. Raises EFileOperation
// "Error deleting  <folder>/ \ <name>" for a file that stays, "Error removing<folder>/" when the
// folder itself stays after kRetryAttempts attempts. Links are removed, never followed.
void DeleteFolderTree(const std::filesystem::path& folder);

// DeleteFolderTree in up to kRetryAttempts passes; true when the folder is gone (at once for a
// missing folder). Raises EFileOperation "Cannot removedir <folder>/" when it survives.
bool ForceDeleteFolder(const std::filesystem::path& folder);

// Creates target with its parents and copies the contents of source into it, subfolders
// included, replacing existing files. One attempt; a failure waits once and gives false.
bool ShellCopyFolder(const std::filesystem::path& source, const std::filesystem::path& target);

// Copies the plain files of source (not its subfolders) whose size differs in target or that
// target lacks. The entry named `special` (any case) is copied only when target lacks it.
// Failures are ignored.
void SyncFolderFiles(const std::filesystem::path& source, const std::filesystem::path& target,
                     std::string_view special);

// The size of the file (0 for a folder); -1 when nothing is there.
int64_t QuietFileSize(const std::filesystem::path& path);

// Renames or moves a file, across file systems too, replacing the target; kRetryAttempts
// attempts with a wait after each failure.
bool MoveFileRetry(const std::filesystem::path& source, const std::filesystem::path& target);

// One attempt of MoveFileRetry.
bool MoveFileOnce(const std::filesystem::path& source, const std::filesystem::path& target);

// Appends the text's Windows-1252 bytes to the end of an existing file, nothing else. A missing
// file raises platform::EFOpenError; text outside the code page raises platform::ECp1252Error.
void AppendTextToFile(const std::filesystem::path& fileName, std::string_view text);

// Whether something is at the path; false for an empty path or one without a folder part.
// Never blocks on a missing medium.
bool SafeFileExists(const std::filesystem::path& path);

// Whether the path names an existing folder; false for an empty path, never raises.
bool IsFolder(const std::filesystem::path& path);

}  // namespace foundation
