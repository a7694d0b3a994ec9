#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

namespace foundation {

// Path and file utilities shared by the subsystems (class methods only).
class TUtil {
 public:
  // Called with the total size and the bytes copied so far.
  using TProgress = std::function<void(int64_t total, int64_t done)>;

  // Collapses every run of folder separators into one; a path that begins with exactly two
  // keeps them (a network path).
  static void CollapseDoubleBackslashes(std::filesystem::path& path);

  // Moves the plain files of source to the same names in target; hidden entries and folders
  // stay, an existing target file is not replaced, failures are ignored.
  static void MoveFolderFiles(const std::filesystem::path& source,
                              const std::filesystem::path& target);

  // Copies source to target, reporting progress after each chunk. With deleteTargetFirst an
  // existing target is removed first; one that stays raises EFileOperation
  // "Imposible borrar <target>". A missing source raises EFileOperation. The target is replaced
  // only by a complete copy. Returns whether the copy succeeded.
  static bool CopyFileWithProgress(const std::filesystem::path& source,
                                   const std::filesystem::path& target, bool deleteTargetFirst,
                                   const TProgress& onProgress);
};

}  // namespace foundation
