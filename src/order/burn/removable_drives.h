#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace order {

// The removable drives the copy may offer: the mounts of removable disks (sysfs' removable flag,
// or the USB bus).
class TRemovableDrives {
 public:
  virtual ~TRemovableDrives() = default;
  virtual std::vector<std::filesystem::path> List() const;
  // The removable media plugged in that nothing mounts, which the copy cannot write to.
  virtual std::vector<std::filesystem::path> Unmounted() const;
  // The bytes free for this user on the drive; 0 when it cannot be read.
  virtual int64_t FreeSpace(const std::filesystem::path& drive) const;
};

}  // namespace order
