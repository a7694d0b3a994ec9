#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace foundation {

// Kinds of the medium behind a path, in the codes the callers store and compare.
enum TDriveKind : uint8_t {
  dkUnknown = 0,    // undetermined (a virtual file system)
  dkNoRootDir = 1,  // nothing there
  dkRemovable = 2,
  dkFixed = 3,
  dkRemote = 4,
  dkCDROM = 5,
  dkRamDisk = 6,
};

// The kind of the file system holding the path (the mount table and sysfs decide).
uint8_t GetDriveKind(const std::filesystem::path& path);

// The kind of a mount from its file-system type and device; sysBlock is the sysfs folder of the
// block devices ("/sys/block"): a disk is removable when sysfs flags it so or it hangs on the USB
// bus (sticks and card readers that do not raise the flag, USB disks).
uint8_t DriveKindOfMount(std::string_view fsType, std::string_view device,
                         const std::filesystem::path& sysBlock);

// The mount points of the given kind in the order of the mount table (the removable drives, the
// optical discs); mountTable and sysBlock are the system's unless a test gives others.
std::vector<std::filesystem::path> ListDrivesOfKind(
    uint8_t kind, const std::filesystem::path& mountTable = "/proc/self/mounts",
    const std::filesystem::path& sysBlock = "/sys/block");

// The partitions of removable disks (or the disks without partitions) that nothing mounts:
// their device files ("/dev/sdb1"), in the order sysfs lists them.
std::vector<std::filesystem::path> ListUnmountedRemovable(
    const std::filesystem::path& mountTable = "/proc/self/mounts",
    const std::filesystem::path& sysBlock = "/sys/block");

}  // namespace foundation
