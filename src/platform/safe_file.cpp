#include "platform/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <random>
#include <string>

#include "platform/file_ops.h"

namespace platform {
namespace {

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  const std::filesystem::path parent = target.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

std::string RandomSuffix() {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string s;
  for (int i = 0; i < 8; ++i) s += kDigits[rng() % 36];
  return s;
}

void SyncFolder(const std::filesystem::path& folder) {
  TFileOps& ops = FileOps();
  const int fd = ops.Open(folder, O_RDONLY | O_DIRECTORY, 0);
  try {
    ops.Sync(fd, folder);
  } catch (...) {
    ops.Close(fd, folder);
    throw;
  }
  ops.Close(fd, folder);
}

}  // namespace

TSafeFile::TSafeFile(const std::filesystem::path& target, std::optional<mode_t> mode)
    : FTarget(target) {
  struct stat st;
  if (!mode && ::stat(target.c_str(), &st) == 0) mode = st.st_mode & 07777;
  std::string stem = ".";
  stem += target.filename().string();
  stem += '.';
  for (int attempt = 0;; ++attempt) {
    FTemp = FolderOf(target) / (stem + RandomSuffix() + ".tmp");
    try {
      FFd = FileOps().Open(FTemp, O_WRONLY | O_CREAT | O_EXCL, mode.value_or(0666));
      break;
    } catch (const EFileWriteError& e) {
      if (e.Error() != EEXIST || attempt == 16) throw;
    }
  }
  // An explicit or inherited mode holds exactly, whatever the umask.
  if (mode) ::fchmod(FFd, *mode);
}

TSafeFile::~TSafeFile() {
  if (FCommitted) return;
  if (FFd >= 0) {
    try {
      CloseFd();
    } catch (const EFileWriteError&) {
      // Already failing; the file goes anyway.
    }
  }
  FileOps().Remove(FTemp);
}

void TSafeFile::CloseFd() {
  const int fd = FFd;
  FFd = -1;
  FileOps().Close(fd, FTemp);
}

void TSafeFile::Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }

void TSafeFile::Write(const void* data, size_t size) { FileOps().Write(FFd, data, size, FTemp); }

void TSafeFile::SyncTemp() {
  TFileOps& ops = FileOps();
  CloseFd();
  // Reopened by name: a library may have replaced the file behind TempPath().
  const int fd = ops.Open(FTemp, O_RDONLY, 0);
  try {
    ops.Sync(fd, FTemp);
  } catch (...) {
    ops.Close(fd, FTemp);
    throw;
  }
  ops.Close(fd, FTemp);
}

void TSafeFile::Commit() {
  SyncTemp();
  FileOps().Rename(FTemp, FTarget);
  FCommitted = true;
  SyncFolder(FolderOf(FTarget));
}

bool TSafeFile::CommitNew() {
  SyncTemp();
  try {
    FileOps().Link(FTemp, FTarget);
  } catch (const EFileWriteError& e) {
    if (e.Error() != EEXIST) throw;
    return false;
  }
  FCommitted = true;
  FileOps().Remove(FTemp);
  SyncFolder(FolderOf(FTarget));
  return true;
}

void SafeSaveFile(const std::filesystem::path& target, std::string_view bytes,
                  std::optional<mode_t> mode) {
  TSafeFile file(target, mode);
  file.Write(bytes);
  file.Commit();
}

bool SafeCreateFile(const std::filesystem::path& target, std::string_view bytes,
                    std::optional<mode_t> mode) {
  TSafeFile file(target, mode);
  file.Write(bytes);
  return file.CommitNew();
}

}  // namespace platform
