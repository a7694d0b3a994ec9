#include "platform/safe_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <string>

#include "platform/file_ops.h"

namespace platform {
namespace {

constexpr size_t kSuffixLength = 8;
constexpr char kTempExtension[] = ".tmp";

// "." + the target's name + "." + the random suffix + ".tmp": the pattern of our temporaries.
bool IsTemporaryOf(const std::string& name, const std::string& stem) {
  const size_t extension = sizeof kTempExtension - 1;
  if (name.size() != stem.size() + kSuffixLength + extension || name.rfind(stem, 0) != 0 ||
      name.compare(name.size() - extension, extension, kTempExtension) != 0)
    return false;
  for (size_t i = stem.size(); i < stem.size() + kSuffixLength; ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i])) &&
        !std::islower(static_cast<unsigned char>(name[i])))
      return false;
  return true;
}

// Temporaries of the same target whose writers died: a live writer holds its file locked, shared,
// from the moment it opens it until it has the target's name.
// A temporary written this recently may belong to a writer that has created it and not yet locked
// it; a killed writer's leftover is older.
constexpr std::chrono::seconds kStaleAge{60};

void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& stem) {
  std::error_code error;
  const auto recent = std::filesystem::file_time_type::clock::now() - kStaleAge;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!IsTemporaryOf(entry.path().filename().string(), stem)) continue;
    std::error_code timeError;
    const auto written = std::filesystem::last_write_time(entry.path(), timeError);
    if (timeError || written > recent) continue;
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) FileOps().Remove(entry.path());
    ::close(fd);
  }
}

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
  if (!mode && ::stat(target.c_str(), &st) == 0) mode = st.st_mode & 07777;
  std::string stem = ".";
  stem += target.filename().string();
  stem += '.';
  RemoveStaleTemporaries(FolderOf(target), stem);
  for (int attempt = 0;; ++attempt) {
    FTemp = FolderOf(target) / (stem + RandomNameSuffix(kSuffixLength) + kTempExtension);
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
  const THeldTemp held{SyncTemp()};
  FileOps().Rename(FTemp, FTarget);
  FCommitted = true;
  SyncPath(FolderOf(FTarget));
}

bool TSafeFile::CommitNew() {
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
