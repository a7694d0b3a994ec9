/*
 * Counts down over the overridden file operations and throws from the one that finds the counter
 * at zero. The overrides call Step before the TFileOps version, so the refused operation does none
 * of its work, while those before and after it go through unchanged.
 */
#include "support/failing_file_ops.h"

namespace testsupport {

void TFailingNth::Step() {
  // fetch_sub returns the value before the decrement: with n = 2 the calls see 2, 1 and 0, the
  // third throws, and the counter is left at -1, which makes Failed true.
  if (FLeft.fetch_sub(1) == 0) throw platform::EFileWriteError("refused by the test", 5);
}

int TFailingNth::Open(const std::filesystem::path& path, int flags, mode_t mode) {
  Step();
  return TFileOps::Open(path, flags, mode);
}

void TFailingNth::Write(int fd, const void* data, size_t size, const std::filesystem::path& path) {
  Step();
  TFileOps::Write(fd, data, size, path);
}

void TFailingNth::WriteAt(int fd, const void* data, size_t size, int64_t offset,
                          const std::filesystem::path& path) {
  Step();
  TFileOps::WriteAt(fd, data, size, offset, path);
}

void TFailingNth::CopyRest(int from, int fd, const std::filesystem::path& path) {
  Step();
  TFileOps::CopyRest(from, fd, path);
}

size_t TFailingNth::CopySome(int from, int fd, size_t most, const std::filesystem::path& path) {
  Step();
  return TFileOps::CopySome(from, fd, most, path);
}

void TFailingNth::Sync(int fd, const std::filesystem::path& path) {
  Step();
  TFileOps::Sync(fd, path);
}

void TFailingNth::Close(int fd, const std::filesystem::path& path) {
  Step();
  TFileOps::Close(fd, path);
}

void TFailingNth::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  Step();
  TFileOps::Rename(from, to);
}

void TFailingNth::Link(const std::filesystem::path& from, const std::filesystem::path& to) {
  Step();
  TFileOps::Link(from, to);
}

}  // namespace testsupport
