#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/file_ops.h"
#include "support/failing_file_ops.h"
#include "support/files.h"

namespace persisttest {

// Counts the operations that TFailingNth can fail and notes when a file is renamed onto target.
class TCountingOps : public platform::TFileOps {
 public:
  explicit TCountingOps(std::filesystem::path target) : FTarget(std::move(target)) {}
  int Count() const { return FCount; }
  // The index of the rename that put the new target in place; -1 when none came.
  int CommitIndex() const { return FCommit; }

  int Open(const std::filesystem::path& path, int flags, mode_t mode) override {
    ++FCount;
    return TFileOps::Open(path, flags, mode);
  }
  void Write(int fd, const void* data, size_t size, const std::filesystem::path& path) override {
    ++FCount;
    TFileOps::Write(fd, data, size, path);
  }
  void Sync(int fd, const std::filesystem::path& path) override {
    ++FCount;
    TFileOps::Sync(fd, path);
  }
  void Close(int fd, const std::filesystem::path& path) override {
    ++FCount;
    TFileOps::Close(fd, path);
  }
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (to == FTarget) FCommit = FCount;
    ++FCount;
    TFileOps::Rename(from, to);
  }
  void Link(const std::filesystem::path& from, const std::filesystem::path& to) override {
    ++FCount;
    TFileOps::Link(from, to);
  }

 private:
  std::filesystem::path FTarget;
  int FCount = 0;
  int FCommit = -1;
};

// Runs save once to count its writes, then once per write with that write failing, the target
// put back to its old bytes before each run: every failure before the new file is in place must
// raise and leave the old bytes; a run that does not raise must leave a whole file (whole).
inline void ExpectEachFailedWriteKeepsTheOldFile(
    const std::filesystem::path& target, const std::function<void()>& save,
    const std::function<bool(const std::filesystem::path&)>& whole) {
  const std::string old = testsupport::ReadFileBytes(target);
  TCountingOps counting(target);
  {
    platform::TScopedFileOps scope(counting);
    save();
  }
  ASSERT_GE(counting.CommitIndex(), 0) << "the save never put " << target << " in place";
  for (int n = 0; n < counting.Count(); ++n) {
    testsupport::WriteFileBytes(target, old);
    testsupport::TFailingNth failing(n);
    bool raised = false;
    {
      platform::TScopedFileOps scope(failing);
      try {
        save();
      } catch (const std::exception&) {
        raised = true;
      }
    }
    ASSERT_TRUE(failing.Failed()) << "write " << n;
    if (raised && n <= counting.CommitIndex())
      EXPECT_EQ(testsupport::ReadFileBytes(target), old) << "write " << n;
    else
      EXPECT_TRUE(whole(target)) << "write " << n;
  }
}

}  // namespace persisttest
