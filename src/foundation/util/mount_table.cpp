/*
 * Reads the mount table line by line, narrows it to the block devices a user can pick, and finds
 * which of those mount points a path lies under. MountIndexOf works on the list that
 * ListBlockMounts returns, and its result is an index into that list.
 */
#include "foundation/util/mount_table.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace foundation {

namespace fs = std::filesystem;

namespace {

bool IsOctal(const std::string& digits) {
  return digits.size() == 3 && digits.find_first_not_of("01234567") == std::string::npos;
}

// The mount table escapes blanks and a few other bytes as \ooo.
std::string UnescapeMountField(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // Near the end of the field substr gives fewer than three characters, which IsOctal refuses,
    // so a trailing backslash is copied as it is.
    if (field[i] == '\\' && IsOctal(field.substr(i + 1, 3))) {
      // For example "\040" is 4 * 8 = 32, a blank.
      out += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

}  // namespace

std::vector<TMountEntry> ReadMountTable(const fs::path& mountTable) {
  std::ifstream table(mountTable);
  std::vector<TMountEntry> mounts;
  for (std::string line; std::getline(table, line);) {
    std::istringstream fields(line);
    std::string device, point, type;
    if (!(fields >> device >> point >> type)) continue;
    // Unescaping comes after the split; done earlier, a blank in a mount point would break the
    // field in two.
    mounts.push_back({device, UnescapeMountField(point), type});
  }
  return mounts;
}

std::vector<fs::path> ListBlockMounts(const fs::path& mountTable) {
  // The root is always entry 0, and the search below keeps its own line in the table from adding
  // it twice.
  std::vector<fs::path> drives{"/"};
  for (const TMountEntry& mount : ReadMountTable(mountTable)) {
    if (!mount.Device.starts_with("/dev/")) continue;
    if (std::find(drives.begin(), drives.end(), mount.Point) == drives.end())
      drives.push_back(mount.Point);
  }
  return drives;
}

std::optional<size_t> MountIndexOf(const fs::path& path, const std::vector<fs::path>& drives) {
  std::optional<size_t> best;
  const fs::path normal = path.lexically_normal();
  for (size_t i = 0; i < drives.size(); ++i) {
    // Compares whole path components and never touches the disk: "/media/usb2" relative to
    // "/media/usb" is "../usb2", hence outside.
    const fs::path relative = normal.lexically_relative(drives[i]);
    const bool inside = !relative.empty() && *relative.begin() != "..";
    if (inside && (!best || drives[i].string().size() > drives[*best].string().size())) best = i;
  }
  return best;
}

}  // namespace foundation
