#pragma once

#include <cstdint>
#include <filesystem>

namespace foundation {

// The per-user lock that tells a second copy of the program that a first one runs: an exclusive
// advisory lock on a file (mode 0600) holding the owner's process id. The system drops the lock
// when its holder ends, so a crashed copy never blocks the next start.
class TInstanceLock {
 public:
  explicit TInstanceLock(std::filesystem::path lockFile);
  ~TInstanceLock();
  TInstanceLock(const TInstanceLock&) = delete;
  TInstanceLock& operator=(const TInstanceLock&) = delete;

  // True when this object holds the lock (taken now or before); false when another holder has
  // it, whose process id OwnerProcessId then gives. Raises std::system_error when the file
  // cannot be opened.
  bool Acquire();
  bool Held() const { return FHeld; }
  // The holder's process id as written in the file; 0 when unknown.
  uint32_t OwnerProcessId() const;

  // In the user's application folder, named after the program.
  static std::filesystem::path DefaultLockFile();
  // Where the first copy listens for the others (a local socket beside the lock file).
  static std::filesystem::path DefaultChannelName();

 private:
  std::filesystem::path FLockFile;
  int FFd = -1;
  bool FHeld = false;
};

}  // namespace foundation
