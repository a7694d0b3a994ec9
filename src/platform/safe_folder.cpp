#include "platform/safe_folder.h"

#include <fcntl.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/file_ops.h"

namespace platform {
namespace {

constexpr size_t kSuffixLength = 8;
constexpr int kCreateAttempts = 16;

void RemoveTree(const std::filesystem::path& folder) noexcept {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace

TSafeFolder::TSafeFolder(const std::filesystem::path& target)
    : FTarget(target.filename().empty() ? target.parent_path() : target) {
  for (int attempt = 0;; ++attempt) {
    FTemp = Sibling(".new");
    std::error_code error;
    if (std::filesystem::create_directory(FTemp, error)) return;
    if (error.value() != 0 && error.value() != EEXIST)
      throw EFileWriteError("cannot create " + FTemp.string() + ": " + error.message(),
                            error.value());
    if (attempt == kCreateAttempts)
      throw EFileWriteError("cannot create a folder beside " + target.string(), EEXIST);
  }
}

TSafeFolder::~TSafeFolder() {
  if (!FCommitted) RemoveTree(FTemp);
}

std::filesystem::path TSafeFolder::Sibling(const char* extension) const {
  std::string name = ".";
  name += FTarget.filename().string();
  name += '.';
  name += RandomNameSuffix(kSuffixLength);
  name += extension;
  return FolderOf(FTarget) / name;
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
  const std::filesystem::path aside = replaces ? Sibling(".old") : std::filesystem::path();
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
