/*
 * Chooses the largest part file from the file-system type code of the volume, falling back to
 * kFallbackPartSize when the type is not listed or the query fails. DefaultPartSize and
 * VolumeFreeBytes both ask through ExistingPath, and PartSizeFor turns the code into a size.
 */
#include "packages/container/volume_part_size.h"

#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <limits>

namespace packages {
namespace {

// f_type values of linux/magic.h.
constexpr long kMsdos = 0x4d44;    // vfat, msdos: files up to 4 GiB - 1
constexpr long kIso9660 = 0x9660;  // CD file system
constexpr long kUdf = 0x15013346;  // UDF: bounded by the free space
constexpr long kLargeFiles[] = {
    0xEF53,      // ext2/3/4
    0x58465342,  // xfs
    0x9123683E,  // btrfs
    0x01021994,  // tmpfs
    0x7366746e,  // ntfs3
    0x2FC12FC1,  // zfs
    0xF2F52010,  // f2fs
    0x794c7630,  // overlayfs
    0x2011BAB0,  // exfat
};

// The queries fail on a missing path, so a file not yet made is asked about through its folder, or
// "." for a bare name.
std::filesystem::path ExistingPath(const std::filesystem::path& file) {
  std::error_code error;
  if (std::filesystem::exists(file, error)) return file;
  const auto folder = file.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

int64_t PartSizeFor(long type, const std::filesystem::path& file) {
  if (type == kMsdos) return 4294967295LL;
  if (type == kIso9660) return kFallbackPartSize;
  if (type == kUdf) return VolumeFreeBytes(file);
  for (long large : kLargeFiles)
    if (type == large) return std::numeric_limits<int64_t>::max() - 1;
  return kFallbackPartSize;
}

}  // namespace

int64_t DefaultPartSize(const std::filesystem::path& file) {
  struct statfs info {};
  if (::statfs(ExistingPath(file).c_str(), &info) != 0) return kFallbackPartSize;
  const int64_t size = PartSizeFor(static_cast<long>(info.f_type), file);
  // A full UDF volume (0) or a failed free-space query (-1) ends up here.
  return size <= 0 ? kFallbackPartSize : size;
}

int64_t VolumeFreeBytes(const std::filesystem::path& file) {
  struct statvfs info {};
  if (::statvfs(ExistingPath(file).c_str(), &info) != 0) return -1;
  // f_bavail counts blocks of f_frsize bytes: 1000 blocks of 4096 are 4096000 bytes.
  return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
}

}  // namespace packages
