#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace foundation {

// One line of the mount table, its mount point unescaped.
struct TMountEntry {
  std::string Device;
  std::filesystem::path Point;
  std::string Type;
};

// The lines of the system's mount table, or of the one a test gives; empty when unreadable.
std::vector<TMountEntry> ReadMountTable(
    const std::filesystem::path& mountTable = "/proc/self/mounts");

// The drives the user picks from: "/" and the mount points of block devices, in the order of
// the mount table.
std::vector<std::filesystem::path> ListBlockMounts(
    const std::filesystem::path& mountTable = "/proc/self/mounts");

// The drive holding the path: the index of the longest mount point it lies under.
std::optional<size_t> MountIndexOf(const std::filesystem::path& path,
                                   const std::vector<std::filesystem::path>& drives);

}  // namespace foundation
