#include "foundation/util/drive_kind.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace foundation {
namespace fs = std::filesystem;
namespace {

struct TMount {
  std::string device, point, type;
};

bool IsOneOf(std::string_view value, std::initializer_list<std::string_view> list) {
  for (std::string_view item : list)
    if (value == item) return true;
  return false;
}

bool IsOctal(const std::string& digits) {
  return digits.find_first_not_of("01234567") == std::string::npos;
}

// The mount table escapes blanks and a few other bytes as \ooo.
std::string UnescapeMountField(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field.substr(i + 1, 3))) {
      out += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

std::vector<TMount> ReadMountTable(const fs::path& mountTable) {
  std::ifstream table(mountTable);
  std::vector<TMount> mounts;
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    TMount mount;
    if (!(fields >> mount.device >> mount.point >> mount.type)) continue;
    mount.point = UnescapeMountField(mount.point);
    mounts.push_back(mount);
  }
  return mounts;
}

// The mount whose point is the longest prefix of the path, from /proc/self/mounts.
bool FindMount(const fs::path& path, TMount& found) {
  size_t best = 0;
  for (const TMount& mount : ReadMountTable("/proc/self/mounts")) {
    const fs::path point(mount.point);
    auto [p, q] = std::mismatch(point.begin(), point.end(), path.begin(), path.end());
    if (p != point.end() && !p->empty()) continue;
    if (mount.point.size() >= best) {
      best = mount.point.size();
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
  for (const TMount& mount : ReadMountTable(mountTable))
    if (DriveKindOfMount(mount.type, mount.device, sysBlock) == kind) drives.push_back(mount.point);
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
  TMount mount;
  if (!FindMount(real, mount)) return dkUnknown;
  return DriveKindOfMount(mount.type, mount.device, "/sys/block");
}

}  // namespace foundation
