#pragma once

#include <cerrno>
#include <filesystem>

#include "platform/file_ops.h"

namespace albumtest {

// Fails every call of one kind, so that a save can be failed at each of its writes in turn.
class TFailingOps : public platform::TFileOps {
 public:
  enum TStep { kOpen, kWrite, kSync, kRename, kLink };
  static constexpr TStep kSteps[] = {kOpen, kWrite, kSync, kRename};
  // The calls of a file put in place as a hard link.
  static constexpr TStep kLinkSteps[] = {kLink, kOpen, kSync, kRename};

  // error: the errno value the failure carries.
  explicit TFailingOps(TStep step, int error = ENOSPC) : FStep(step), FError(error) {}
  int Open(const std::filesystem::path& p, int flags, mode_t mode) override {
    Fail(kOpen);
    return TFileOps::Open(p, flags, mode);
  }
  void Write(int fd, const void* d, size_t n, const std::filesystem::path& p) override {
    Fail(kWrite);
    TFileOps::Write(fd, d, n, p);
  }
  void WriteAt(int fd, const void* d, size_t n, int64_t at,
               const std::filesystem::path& p) override {
    Fail(kWrite);
    TFileOps::WriteAt(fd, d, n, at, p);
  }
  void CopyRest(int from, int fd, const std::filesystem::path& p) override {
    Fail(kWrite);
    TFileOps::CopyRest(from, fd, p);
  }
  size_t CopySome(int from, int fd, size_t most, const std::filesystem::path& p) override {
    Fail(kWrite);
    return TFileOps::CopySome(from, fd, most, p);
  }
  void Sync(int fd, const std::filesystem::path& p) override {
    Fail(kSync);
    TFileOps::Sync(fd, p);
  }
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    Fail(kRename);
    TFileOps::Rename(from, to);
  }
  void Link(const std::filesystem::path& from, const std::filesystem::path& to) override {
    Fail(kLink);
    TFileOps::Link(from, to);
  }

 private:
  void Fail(TStep step) {
    if (step == FStep) throw platform::EFileWriteError("injected failure", FError);
  }
  TStep FStep;
  int FError;
};

}  // namespace albumtest
