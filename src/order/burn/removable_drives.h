#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace order {

// The removable drives the copy may offer: the mounts whose disk has sysfs' removable flag.
class TRemovableDrives {
 public:
  virtual ~TRemovableDrives() = default;
  virtual std::vector<std::filesystem::path> List() const;
  // The bytes free for this user on the drive; 0 when it cannot be read.
  virtual int64_t FreeSpace(const std::filesystem::path& drive) const;
};

}  // namespace order
