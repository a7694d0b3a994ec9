/*
 * Path clean-up, moving of files between folders, and copying with progress. Both copy methods go
 * through CopyChunks, which writes to a TSafeFile and commits it at the end; they differ in how a
 * failure reaches the caller.
 */
#include "foundation/util/util.h"

#include <string>
#include <system_error>
#include <vector>

#include "foundation/util/folder_helpers.h"
#include "platform/file_stream.h"
#include "platform/safe_file.h"

namespace foundation {
namespace fs = std::filesystem;
namespace {

constexpr size_t kCopyChunk = 1 << 20;

// A zero from CopyFrom ends the loop. An exception, from onProgress too, leaves before Commit, so
// the target is not replaced.
void CopyChunks(const fs::path& source, const fs::path& target,
                const TUtil::TProgress& onProgress) {
  platform::TFileStream in(source, platform::TFileMode::fmOpenRead);
  platform::TSafeFile out(target);
  const int64_t total = in.Size();
  int64_t done = 0;
  // In the kernel: the bytes never pass through a buffer of ours, as with cp.
  while (size_t n = out.CopyFrom(in.Handle(), kCopyChunk)) {
    done += static_cast<int64_t>(n);
    if (onProgress) onProgress(total, done);
  }
  out.Commit();
}

}  // namespace

// Runs shrink to one separator, then a network path gets its second one back: "//nas///a" becomes
// "/nas/a" and then "//nas/a".
void TUtil::CollapseDoubleBackslashes(fs::path& path) {
  const std::string& text = path.native();
  const bool network = text.starts_with("//");
  std::string collapsed;
  for (char c : text) {
    if (c == '/' && !collapsed.empty() && collapsed.back() == '/') continue;
    collapsed += c;
  }
  std::string result(network ? 1 : 0, '/');
  result += collapsed;
  path = result;
}

void TUtil::MoveFolderFiles(const fs::path& source, const fs::path& target) {
  std::error_code error;
  // The names are gathered first, so that moving files does not change the folder while it is
  // being read.
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(source, error)) {
    const std::string name = entry.path().filename().string();
    // is_regular_file follows links, so links need their own test to stay behind.
    if (name.front() != '.' && entry.is_regular_file(error) && !entry.is_symlink(error))
      files.push_back(entry.path());
  }
  for (const fs::path& file : files) {
    const fs::path moved = target / file.filename();
    // symlink_status does not follow links, so even a dangling link in target counts as taken.
    if (!fs::exists(fs::symlink_status(moved, error))) MoveFileOnce(file, moved);
  }
}

void TUtil::CopyFileBytes(const fs::path& source, const fs::path& target,
                          const TProgress& onProgress) {
  CopyChunks(source, target, onProgress);
}

bool TUtil::CopyFileWithProgress(const fs::path& source, const fs::path& target,
                                 bool deleteTargetFirst, const TProgress& onProgress) {
  std::error_code error;
  if (!fs::is_regular_file(source, error))
    throw EFileOperation("CopyFileWithProgress: no source file " + source.string());
  if (deleteTargetFirst && fs::exists(fs::symlink_status(target, error))) {
    fs::remove(target, error);
    // The outcome is judged by looking again, not by the error code.
    if (fs::exists(fs::symlink_status(target, error)))
      throw EFileOperation("Imposible borrar " + target.string());
  }
  // The EFileOperation errors above are thrown outside this try and reach the caller. In here a
  // runtime_error, one from onProgress included, becomes false; other exception types pass
  // through.
  try {
    CopyChunks(fs::absolute(source).lexically_normal(), fs::absolute(target).lexically_normal(),
               onProgress);
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

}  // namespace foundation
