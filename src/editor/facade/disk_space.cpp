/*
 * Multiplies the available blocks from statvfs by the fragment size, widened to 64 bits first
 * against overflow.
 */
#include "editor/facade/disk_space.h"

#include <sys/statvfs.h>

namespace editor {

std::optional<uint64_t> AvailableDiskBytes(const std::filesystem::path& folder) {
  struct statvfs info {};
  if (statvfs(folder.c_str(), &info) != 0) return std::nullopt;
  return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
}

}  // namespace editor
