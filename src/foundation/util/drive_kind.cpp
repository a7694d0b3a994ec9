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
    auto [p, q] = std::mismatch(point.begin(), point.end(), path.begin(), path.end());
    if (p != point.end() && !p->empty()) continue;
    if (mount.Point.native().size() >= best) {
      best = mount.Point.native().size();
      found = mount;
    }
  }
  return best > 0;
}

bool IsRemovableBlock(std::string_view device, const fs::path& sysBlock) {
  if (!device.starts_with("/dev/")) return false;
  std::string name(device.substr(5));
  std::error_code error;
  // A partition ("sdb1") is listed under its disk ("sdb").
  for (const fs::directory_entry& disk : fs::directory_iterator(sysBlock, error)) {
    const std::string diskName = disk.path().filename().string();
    if (name.compare(0, diskName.size(), diskName) != 0) continue;
    std::ifstream flag(disk.path() / "removable");
    char value = '0';
    if (flag >> value && value == '1') return true;
  }
  return false;
}

}  // namespace

std::vector<fs::path> ListDrivesOfKind(uint8_t kind, const fs::path& mountTable,
                                       const fs::path& sysBlock) {
  std::vector<fs::path> drives;
  for (const TMountEntry& mount : ReadMountTable(mountTable))
    if (DriveKindOfMount(mount.Type, mount.Device, sysBlock) == kind) drives.push_back(mount.Point);
  return drives;
}

uint8_t DriveKindOfMount(std::string_view fsType, std::string_view device,
                         const fs::path& sysBlock) {
  if (IsOneOf(fsType, {"iso9660", "udf"}) || device.starts_with("/dev/sr")) return dkCDROM;
  if (IsOneOf(fsType, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "9p", "afs"}))
    return dkRemote;
  if (IsOneOf(fsType, {"tmpfs", "ramfs"})) return dkRamDisk;
  if (!device.starts_with("/dev/")) return dkUnknown;
  return IsRemovableBlock(device, sysBlock) ? dkRemovable : dkFixed;
}

uint8_t GetDriveKind(const fs::path& path) {
  std::error_code error;
  const fs::path real = fs::canonical(path, error);
  if (error) return dkNoRootDir;
  TMountEntry mount;
  if (!FindMount(real, mount)) return dkUnknown;
  return DriveKindOfMount(mount.Type, mount.Device, "/sys/block");
}

}  // namespace foundation
