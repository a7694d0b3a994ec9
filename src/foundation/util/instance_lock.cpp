/*
 * Uses flock on a per-user file to let one holder in at a time, with the holder's process id kept
 * as text in the same file. Acquire opens the file once and leaves it open even when the lock is
 * refused, because OwnerProcessId reads through that descriptor and gives 0 before the first
 * Acquire.
 */
#include "foundation/util/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>
#include <system_error>

#include "foundation/settings/app_folders.h"

namespace foundation {
namespace fs = std::filesystem;

TInstanceLock::TInstanceLock(fs::path lockFile) : FLockFile(std::move(lockFile)) {}

TInstanceLock::~TInstanceLock() {
  // Closing the descriptor gives up the lock; the file itself stays on disk.
  if (FFd >= 0) close(FFd);
}

bool TInstanceLock::Acquire() {
  if (FHeld) return true;
  if (FFd < 0) {
    FFd = open(FLockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (FFd < 0) throw std::system_error(errno, std::generic_category(), FLockFile.string());
  }
  if (flock(FFd, LOCK_EX | LOCK_NB) != 0) return false;
  const std::string pid = std::to_string(getpid());
  // Emptying the file first matters: 123 written over an older 98765 would otherwise read back as
  // 12365.
  if (ftruncate(FFd, 0) == 0 && pwrite(FFd, pid.data(), pid.size(), 0) == ssize_t(pid.size()))
    fsync(FFd);
  FHeld = true;
  return true;
}

uint32_t TInstanceLock::OwnerProcessId() const {
  if (FFd < 0) return 0;
  char text[16] = {};
  const ssize_t count = pread(FFd, text, sizeof text - 1, 0);
  uint32_t pid = 0;
  if (count > 0) std::from_chars(text, text + count, pid);
  return pid;
}

fs::path TInstanceLock::DefaultLockFile() {
  const fs::path folder = TAppFolders::GetUserAppDir();
  fs::create_directories(folder);
  return folder / (TAppFolders::GetApplicationName() + ".lock");
}

fs::path TInstanceLock::DefaultChannelName() {
  return DefaultLockFile().replace_extension(".socket");
}

}  // namespace foundation
