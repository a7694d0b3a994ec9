#include "platform/safe_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/file_ops.h"
#include "platform/writer_siblings.h"

namespace platform {
namespace {

constexpr int kCreateAttempts = 16;
constexpr const char* kFreshExtension = ".new";
constexpr const char* kAsideExtension = ".old";

void RemoveTree(const std::filesystem::path& folder) noexcept {
  std::error_code error;
  std::filesystem::remove_all(folder, error);
}

std::filesystem::path WithoutSeparator(const std::filesystem::path& target) {
  return target.filename().empty() ? target.parent_path() : target;
}

// The folder to replace: where the links at the target lead; anything there must be a folder.
std::filesystem::path FolderTarget(const std::filesystem::path& target) {
  const std::filesystem::path resolved = LinkTarget(WithoutSeparator(target));
  struct stat st;
  if (::stat(resolved.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
    throw EFileWriteError("Cannot replace \"" + resolved.string() + "\": it is no folder", ENOTDIR);
  return resolved;
}

}  // namespace

TSafeFolder::TSafeFolder(const std::filesystem::path& target) : FTarget(FolderTarget(target)) {
  // An aside folder is the only copy while the target is missing: it stays until a write is done.
  std::error_code error;
  if (std::filesystem::exists(FTarget, error))
    RemoveStaleWriterSiblings(FTarget, {kFreshExtension, kAsideExtension});
  else
    RemoveStaleWriterSiblings(FTarget, {kFreshExtension});
  for (int attempt = 0;; ++attempt) {
    FTemp = NewWriterSibling(FTarget, kFreshExtension);
    if (std::filesystem::create_directory(FTemp, error)) {
      FTempLock.emplace(FTemp);
      return;
    }
    if (error.value() != 0 && error.value() != EEXIST)
      throw EFileWriteError("cannot create " + FTemp.string() + ": " + error.message(),
                            error.value());
    if (attempt == kCreateAttempts)
      throw EFileWriteError("cannot create a folder beside " + target.string(), EEXIST);
  }
}

TSafeFolder::TLock::TLock(const std::filesystem::path& folder)
    : FFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (FFd >= 0) ::flock(FFd, LOCK_SH | LOCK_NB);
}

TSafeFolder::TLock::~TLock() {
  if (FFd >= 0) ::close(FFd);
}

TSafeFolder::~TSafeFolder() {
  if (!FCommitted) RemoveTree(FTemp);
}

void TSafeFolder::WriteFile(const std::string& name, std::string_view bytes) {
  const std::filesystem::path file = FTemp / name;
  TFileOps& ops = FileOps();
  const int fd = ops.Open(file, O_WRONLY | O_CREAT | O_EXCL, 0666);
  try {
    ops.Write(fd, bytes.data(), bytes.size(), file);
    ops.Sync(fd, file);
  } catch (...) {
    ops.Close(fd, file);
    throw;
  }
  ops.Close(fd, file);
}

void TSafeFolder::Commit() {
  SyncPath(FTemp);
  std::error_code error;
  const bool replaces = std::filesystem::exists(std::filesystem::symlink_status(FTarget, error));
  // The old folder is locked before it takes its aside name, so no sweep removes it there.
  std::optional<TLock> oldLock;
  if (replaces) oldLock.emplace(FTarget);
  const std::filesystem::path aside =
      replaces ? NewWriterSibling(FTarget, kAsideExtension) : std::filesystem::path();
  if (replaces) FileOps().Rename(FTarget, aside);
  PutInPlace(aside);
  FCommitted = true;
  if (replaces) RemoveTree(aside);
  SyncPath(FolderOf(FTarget));
}

void TSafeFolder::PutInPlace(const std::filesystem::path& aside) {
  try {
    FileOps().Rename(FTemp, FTarget);
  } catch (...) {
    if (!aside.empty()) {
      try {
        FileOps().Rename(aside, FTarget);
      } catch (...) {
        // The old folder stays under its aside name: nothing of it is lost.
      }
    }
    throw;
  }
}

}  // namespace platform
