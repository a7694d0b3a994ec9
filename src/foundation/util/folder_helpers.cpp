/*
 * Deletes, copies, moves and probes files and folders, mostly reporting failure by result; the
 * deleting functions throw EFileOperation when something stays. Success of a deletion is judged by
 * looking whether the entry is still there, not by the error code. DeleteFolderTree and
 * DeleteEntry call each other down the tree, and ForceDeleteFolder repeats the whole walk.
 * Operations that may fail for a moment are tried up to kRetryAttempts times with RetryWait
 * between them.
 */
#include "foundation/util/folder_helpers.h"

#include <system_error>
#include <vector>

#include "foundation/util/retry_wait.h"
#include "platform/cp1252.h"
#include "platform/file_stream.h"
#include "platform/name_case.h"

namespace foundation {
namespace fs = std::filesystem;
namespace {

// Reserved for the probe: IsFolderWritable deletes an existing file of this name in the folder it
// tests.
constexpr const char* kProbeName = "test_write";

bool Exists(const fs::path& path) {
  // The link itself is looked at, not its target, so a dangling link still counts as existing and
  // gets deleted.
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// Clears what stands for the read-only attribute here, so the entry can be deleted or emptied.
void MakeWritable(const fs::path& path, fs::perms extra) {
  std::error_code ignored;
  fs::permissions(path, fs::perms::owner_write | extra, fs::perm_options::add, ignored);
}

void DeleteEntry(const fs::path& folder, const fs::directory_entry& entry) {
  std::error_code error;
  // A link to a folder is not taken for a folder here, so the link is removed and its target's
  // contents stay.
  const fs::file_status status = entry.symlink_status(error);
  if (fs::is_directory(status)) {
    DeleteFolderTree(entry.path());
    return;
  }
  // Changing permissions follows links, so doing it on a link would alter the file it points to.
  if (!fs::is_symlink(status)) MakeWritable(entry.path(), fs::perms::none);
  fs::remove(entry.path(), error);
  if (Exists(entry.path()))
    throw EFileOperation("Error deleting  " + folder.string() + " \\ " +
                         entry.path().filename().string());
}

}  // namespace

fs::path PathWithBackslash(const fs::path& path) {
  const std::string& text = path.native();
  // An empty path stays empty; adding the separator would turn it into the root folder.
  if (text.empty() || text.back() == '/') return path;
  return fs::path(text + '/');
}

bool IsFolderWritable(const fs::path& folder) {
  if (!IsFolder(folder)) return false;
  const fs::path probe = PathWithBackslash(folder.lexically_normal()) / kProbeName;
  std::error_code error;
  if (Exists(probe)) fs::remove(probe, error);
  if (Exists(probe)) return false;
  try {
    // Really creating a file also catches what permission bits do not show, such as a read-only
    // mount. The stream is closed at the end of this block, before the probe is removed.
    platform::TFileStream created(probe, platform::TFileMode::fmCreate);
  } catch (const platform::EFOpenError&) {
    return false;
  }
  if (!Exists(probe)) return false;
  fs::remove(probe, error);
  return true;
}

// Stops with an exception at the first entry that cannot be deleted, leaving the rest. A folder
// that does not exist is no error.
void DeleteFolderTree(const fs::path& folder) {
  const fs::path base = PathWithBackslash(folder.lexically_normal());
  // Listing a folder and reaching its entries need read and execute rights besides write.
  MakeWritable(base, fs::perms::owner_read | fs::perms::owner_exec);
  std::error_code error;
  // Listed first: removing entries while the folder is being read may skip some.
  std::vector<fs::directory_entry> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(base, error))
    entries.push_back(entry);
  for (const fs::directory_entry& entry : entries) DeleteEntry(base, entry);
  for (int attempt = 1; attempt <= kRetryAttempts; ++attempt) {
    if (fs::remove(base, error) || !Exists(base)) return;
    if (attempt < kRetryAttempts) RetryWait();
  }
  throw EFileOperation("Error removing" + base.string());
}

// Returns true or throws, never false. Each pass starts over on what is left, so an entry released
// in the meantime goes in a later pass.
bool ForceDeleteFolder(const fs::path& folder) {
  for (int pass = 1; pass <= kRetryAttempts && Exists(folder); ++pass) {
    try {
      DeleteFolderTree(folder);
    } catch (const EFileOperation&) {
    }
    if (Exists(folder)) RetryWait();
  }
  if (!Exists(folder)) return true;
  throw EFileOperation("Cannot removedir " + PathWithBackslash(folder).string());
}

// Merges the contents of source into target: files of the same name are replaced, others in target
// stay. After a failure, what was already copied remains.
bool ShellCopyFolder(const fs::path& source, const fs::path& target) {
  std::error_code error;
  fs::create_directories(target, error);
  if (!error)
    fs::copy(source, target,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing |
                 fs::copy_options::copy_symlinks,
             error);
  if (!error) return true;
  RetryWait();
  return false;
}

void SyncFolderFiles(const fs::path& source, const fs::path& target, std::string_view special) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(source, error)) {
    if (!entry.is_regular_file(error)) continue;
    const fs::path name = entry.path().filename();
    const fs::path copy = target / name;
    const int64_t targetSize = QuietFileSize(copy);
    // The special file is copied only when target lacks it, so an existing one keeps its contents.
    // Any other is copied when the sizes differ; a missing target gives -1, so even an empty
    // source file (0) is copied.
    const bool wanted = platform::SameNameNoCase(name.string(), special)
                            ? targetSize < 0
                            : targetSize != QuietFileSize(entry.path());
    if (wanted) fs::copy_file(entry.path(), copy, fs::copy_options::overwrite_existing, error);
  }
}

int64_t QuietFileSize(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  // Missing gives -1, while a folder or other non-regular entry gives 0, so callers can tell
  // absence from emptiness.
  if (!fs::exists(status)) return -1;
  if (!fs::is_regular_file(status)) return 0;
  const auto size = fs::file_size(path, error);
  return error ? -1 : static_cast<int64_t>(size);
}

bool MoveFileOnce(const fs::path& source, const fs::path& target) {
  std::error_code error;
  fs::rename(source, target, error);
  // A rename cannot cross file systems, so the file is copied and the source then removed. If that
  // removal fails the result is false although the target is complete; a retry simply overwrites
  // it.
  if (error == std::errc::cross_device_link &&
      fs::copy_file(source, target, fs::copy_options::overwrite_existing, error))
    fs::remove(source, error);
  return !error;
}

bool MoveFileRetry(const fs::path& source, const fs::path& target) {
  for (int attempt = 1; attempt <= kRetryAttempts; ++attempt) {
    if (MoveFileOnce(source, target)) return true;
    RetryWait();
  }
  return false;
}

void AppendTextToFile(const fs::path& fileName, std::string_view text) {
  const std::string bytes = platform::Utf8ToCp1252(text);
  platform::TFileStream file(fileName, platform::TFileMode::fmOpenReadWrite);
  // Moves past the existing contents, which the write would otherwise overwrite from the start.
  file.Seek(0, platform::TSeekOrigin::soEnd);
  file.WriteBuffer(bytes.data(), bytes.size());
}

bool SafeFileExists(const fs::path& path) {
  // A bare name such as photo.jpg is refused even if it exists in the current folder; ./photo.jpg
  // is looked up.
  if (path.empty() || !path.has_parent_path()) return false;
  return Exists(path);
}

bool IsFolder(const fs::path& path) {
  std::error_code error;
  return !path.empty() && fs::is_directory(path, error);
}

}  // namespace foundation
