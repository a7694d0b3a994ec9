/*
 * Decides what kind of medium lies behind a path or mount by combining the mount table with the
 * block devices in sysfs. GetDriveKind resolves a path to its mount and classifies that;
 * ListDrivesOfKind applies the same classification to each mount of a table.
 * ListUnmountedRemovable goes the other way, from the disks in sysfs to those partitions that the
 * table does not name. The table and the sysfs folder are read anew on each call, so the answers
 * follow media being plugged in or removed.
 */
#include "foundation/util/drive_kind.h"

#include "foundation/util/mount_table.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace foundation {
namespace fs = std::filesystem;
namespace {

bool IsOneOf(std::string_view value, std::initializer_list<std::string_view> list) {
  for (std::string_view item : list)
    if (value == item) return true;
  return false;
}

// The mount whose point is the longest prefix of the path, from /proc/self/mounts.
bool FindMount(const fs::path& path, TMountEntry& found) {
  size_t best = 0;
  for (const TMountEntry& mount : ReadMountTable("/proc/self/mounts")) {
    const fs::path& point = mount.Point;
    // Compared by path component, not by character: for /media/usb2/a the mount /media/usb does
    // not match, and / is found instead. An empty last component, left by a trailing slash, is let
    // through.
    auto [p, q] = std::mismatch(point.begin(), point.end(), path.begin(), path.end());
    if (p != point.end() && !p->empty()) continue;
    // With equal lengths the later entry wins, since a later mount on the same point covers the
    // earlier one.
    if (mount.Point.native().size() >= best) {
      best = mount.Point.native().size();
      found = mount;
    }
  }
  return best > 0;
}

// A disk of sysfs: flagged removable, or its device on the USB bus.
bool IsRemovableDisk(const fs::path& disk) {
  std::ifstream flag(disk / "removable");
  char value = '0';
  // A missing or unreadable flag is no answer yet; the device link below can still show the disk
  // to be removable.
  if (flag >> value && value == '1') return true;
  std::error_code error;
  // Resolving the link gives the device's place in the sysfs tree, where a disk on the USB bus has
  // its controller's usb folder among the parents.
  const std::string device = fs::canonical(disk / "device", error).string();
  return !error && device.find("/usb") != std::string::npos;
}

// A device that matches no listed disk, such as one under /dev/mapper, counts as not removable,
// and DriveKindOfMount then reports dkFixed.
bool IsRemovableBlock(std::string_view device, const fs::path& sysBlock) {
  if (!device.starts_with("/dev/")) return false;
  std::string name(device.substr(5));
  std::error_code error;
  // A partition ("sdb1") is listed under its disk ("sdb").
  for (const fs::directory_entry& disk : fs::directory_iterator(sysBlock, error)) {
    const std::string diskName = disk.path().filename().string();
    if (name.compare(0, diskName.size(), diskName) != 0) continue;
    if (IsRemovableDisk(disk.path())) return true;
  }
  return false;
}

// Not an optical drive (a disc is burnt, not copied to), and a medium in it: an empty card
// reader has the size 0.
bool HoldsMedium(const fs::path& disk) {
  if (disk.filename().string().starts_with("sr")) return false;
  std::ifstream size(disk / "size");
  uint64_t sectors = 0;
  // A size that cannot be read counts as no medium.
  return size >> sectors && sectors > 0;
}

// The partitions of a disk of sysfs ("sdb1" under "sdb"), or the disk itself without any.
std::vector<std::string> Partitions(const fs::path& disk) {
  std::vector<std::string> names;
  std::error_code error;
  const std::string diskName = disk.filename().string();
  for (const fs::directory_entry& entry : fs::directory_iterator(disk, error)) {
    const std::string name = entry.path().filename().string();
    // The partition file tells real partitions from other folders inside the disk's folder.
    if (name.starts_with(diskName) && fs::exists(entry.path() / "partition", error))
      names.push_back(name);
  }
  // Sorted as text for a repeatable order, so sdb10 comes before sdb2.
  std::sort(names.begin(), names.end());
  if (names.empty()) names.push_back(diskName);
  return names;
}

}  // namespace

std::vector<fs::path> ListDrivesOfKind(uint8_t kind, const fs::path& mountTable,
                                       const fs::path& sysBlock) {
  std::vector<fs::path> drives;
  for (const TMountEntry& mount : ReadMountTable(mountTable))
    if (DriveKindOfMount(mount.Type, mount.Device, sysBlock) == kind) drives.push_back(mount.Point);
  return drives;
}

std::vector<fs::path> ListUnmountedRemovable(const fs::path& mountTable, const fs::path& sysBlock) {
  std::vector<fs::path> mounted;
  // Sources that are not device files, such as tmpfs, do no harm here: the candidates below all
  // begin with /dev/.
  for (const TMountEntry& mount : ReadMountTable(mountTable)) mounted.emplace_back(mount.Device);
  std::vector<fs::path> disks;
  std::error_code error;
  for (const fs::directory_entry& disk : fs::directory_iterator(sysBlock, error))
    if (HoldsMedium(disk.path()) && IsRemovableDisk(disk.path())) disks.push_back(disk.path());
  std::sort(disks.begin(), disks.end());
  std::vector<fs::path> unmounted;
  for (const fs::path& disk : disks)
    for (const std::string& name : Partitions(disk)) {
      // If sdb holds sdb1 and sdb2 and the table names /dev/sdb1, only /dev/sdb2 is returned.
      const fs::path device = fs::path("/dev") / name;
      if (std::find(mounted.begin(), mounted.end(), device) == mounted.end())
        unmounted.push_back(device);
    }
  return unmounted;
}

uint8_t DriveKindOfMount(std::string_view fsType, std::string_view device,
                         const fs::path& sysBlock) {
  // The order of the tests matters. The file system type comes first, so an iso9660 image on a USB
  // stick is dkCDROM, not dkRemovable; network and memory file systems must be recognised before
  // the /dev/ test, which would make them dkUnknown.
  if (IsOneOf(fsType, {"iso9660", "udf"}) || device.starts_with("/dev/sr")) return dkCDROM;
  if (IsOneOf(fsType, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "9p", "afs"}))
    return dkRemote;
  if (IsOneOf(fsType, {"tmpfs", "ramfs"})) return dkRamDisk;
  if (!device.starts_with("/dev/")) return dkUnknown;
  return IsRemovableBlock(device, sysBlock) ? dkRemovable : dkFixed;
}

uint8_t GetDriveKind(const fs::path& path) {
  std::error_code error;
  // Links are resolved first, so the kind is that of the medium the path really leads to. Any
  // failure here, not just a missing path, gives dkNoRootDir.
  const fs::path real = fs::canonical(path, error);
  if (error) return dkNoRootDir;
  TMountEntry mount;
  if (!FindMount(real, mount)) return dkUnknown;
  return DriveKindOfMount(mount.Type, mount.Device, "/sys/block");
}

}  // namespace foundation
