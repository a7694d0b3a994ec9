#pragma once

#include <atomic>
#include <filesystem>

#include "platform/file_ops.h"

namespace testsupport {

// Fails the n-th file operation (0-based) that goes through the seam, and only that one.
class TFailingNth : public platform::TFileOps {
 public:
  explicit TFailingNth(int n) : FLeft(n) {}
  // Whether the n-th operation came (and failed).
  bool Failed() const { return FLeft < 0; }

  int Open(const std::filesystem::path& path, int flags, mode_t mode) override;
  void Write(int fd, const void* data, size_t size, const std::filesystem::path& path) override;
  void WriteAt(int fd, const void* data, size_t size, int64_t offset,
               const std::filesystem::path& path) override;
  void CopyRest(int from, int fd, const std::filesystem::path& path) override;
  size_t CopySome(int from, int fd, size_t most, const std::filesystem::path& path) override;
  void Sync(int fd, const std::filesystem::path& path) override;
  void Close(int fd, const std::filesystem::path& path) override;
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  void Link(const std::filesystem::path& from, const std::filesystem::path& to) override;

 private:
  void Step();
  std::atomic<int> FLeft;
};

}  // namespace testsupport
