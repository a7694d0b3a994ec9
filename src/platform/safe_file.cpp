#include "platform/safe_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/file_ops.h"
#include "platform/writer_siblings.h"

namespace platform {
namespace {

constexpr const char* kTempExtension = ".tmp";

// The synced temporary's descriptor, its lock kept until the file has the target's name.
struct THeldTemp {
  explicit THeldTemp(int fd) : Fd(fd) {}
  THeldTemp(const THeldTemp&) = delete;
  THeldTemp& operator=(const THeldTemp&) = delete;
  ~THeldTemp() { ::close(Fd); }
  int Fd;
};

}  // namespace

TSafeFile::TSafeFile(const std::filesystem::path& target, std::optional<mode_t> mode)
    : FTarget(target) {
  struct stat st;
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    OpenStraight(st.st_mode);
    return;
  }
  FTarget = LinkTarget(target);
  if (!mode && exists) mode = st.st_mode & 07777;
  RemoveStaleWriterSiblings(FTarget, {kTempExtension});
  for (int attempt = 0;; ++attempt) {
    FTemp = NewWriterSibling(FTarget, kTempExtension);
    try {
      FFd = FileOps().Open(FTemp, O_WRONLY | O_CREAT | O_EXCL, mode.value_or(0666));
      break;
    } catch (const EFileWriteError& e) {
      if (e.Error() != EEXIST || attempt == 16) throw;
    }
  }
  // Held while the file is written, so that another save of the target never takes it for stale.
  ::flock(FFd, LOCK_SH | LOCK_NB);
  // An explicit or inherited mode holds exactly, whatever the umask.
  if (mode) ::fchmod(FFd, *mode);
}

void TSafeFile::OpenStraight(mode_t type) {
  if (!S_ISFIFO(type) && !S_ISCHR(type))
    throw EFileWriteError(
        "Cannot replace \"" + FTarget.string() + "\": it is no file, pipe or character device",
        S_ISDIR(type) ? EISDIR : EINVAL);
  FStraight = true;
  FFd = FileOps().Open(FTarget, O_WRONLY | O_NOCTTY, 0);
  FTemp = "/proc/self/fd/" + std::to_string(FFd);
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
  if (!FStraight) FileOps().Remove(FTemp);
}

void TSafeFile::CloseFd() {
  const int fd = FFd;
  FFd = -1;
  FileOps().Close(fd, FTemp);
}

void TSafeFile::Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }

void TSafeFile::Write(const void* data, size_t size) { FileOps().Write(FFd, data, size, FTemp); }

size_t TSafeFile::CopyFrom(int from, size_t most) {
  const size_t n = FileOps().CopySome(from, FFd, most, FTemp);
  // The bytes copied head for the disk now, while the next ones are read: the sync at Commit
  // then waits for the last of them only. A hint: the sync reports any failure.
  if (n > 0 && !FStraight) ::sync_file_range(FFd, 0, 0, SYNC_FILE_RANGE_WRITE);
  return n;
}

int TSafeFile::SyncTemp() {
  TFileOps& ops = FileOps();
  // Reopened by name: a library may have replaced the file behind TempPath(). Locked before the
  // written descriptor goes, so the file is never without a lock that another save would see.
  const int fd = ops.Open(FTemp, O_RDONLY, 0);
  ::flock(fd, LOCK_SH);
  try {
    CloseFd();
    ops.Sync(fd, FTemp);
  } catch (...) {
    ::close(fd);
    throw;
  }
  return fd;
}

void TSafeFile::Commit() {
  if (FStraight) {
    CloseFd();
    FCommitted = true;
    return;
  }
  const THeldTemp held{SyncTemp()};
  FileOps().Rename(FTemp, FTarget);
  FCommitted = true;
  SyncPath(FolderOf(FTarget));
}

bool TSafeFile::CommitNew() {
  if (FStraight) {
    Commit();
    return false;  // the target was there before
  }
  const THeldTemp held{SyncTemp()};
  try {
    FileOps().Link(FTemp, FTarget);
  } catch (const EFileWriteError& e) {
    if (e.Error() != EEXIST) throw;
    return false;
  }
  FCommitted = true;
  FileOps().Remove(FTemp);
  SyncPath(FolderOf(FTarget));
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
