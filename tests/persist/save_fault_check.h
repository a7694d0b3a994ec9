#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "packages/container/store_journal.h"
#include "packages/container_used_bytes.h"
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
  void WriteAt(int fd, const void* data, size_t size, int64_t offset,
               const std::filesystem::path& path) override {
    ++FCount;
    TFileOps::WriteAt(fd, data, size, offset, path);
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

// Runs save with its n-th file operation failing; whether it raised. The operation must be
// reached.
inline bool RaisesWhenOperationFails(int n, const std::function<void()>& save) {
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
  EXPECT_TRUE(failing.Failed()) << "write " << n;
  return raised;
}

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
    const bool raised = RaisesWhenOperationFails(n, save);
    if (raised && n <= counting.CommitIndex())
      EXPECT_EQ(testsupport::ReadFileBytes(target), old) << "write " << n;
    else
      EXPECT_TRUE(whole(target)) << "write " << n;
  }
}

// The store as it was before a run, its journal gone.
inline void PutBackStore(const std::filesystem::path& target, const std::string& old) {
  std::filesystem::remove(packages::TStoreJournal::JournalPath(target));
  testsupport::WriteFileBytes(target, old);
}

// For a store changed in place: runs save once to count its file operations, then once per
// operation with that one failing, the store put back to its old bytes before each run. A run
// that raises must leave the old bytes in every page the store uses and no journal; one that
// does not, a whole store.
inline void ExpectEachFailedWriteKeepsTheOldStore(
    const std::filesystem::path& target, const std::function<void()>& save,
    const std::function<bool(const std::filesystem::path&)>& whole) {
  const std::string old = testsupport::ReadFileBytes(target);
  const std::string used = packages::testing::UsedContainerBytes(target);
  TCountingOps counting(target);
  {
    platform::TScopedFileOps scope(counting);
    save();
  }
  ASSERT_GT(counting.Count(), 0) << "the save wrote nothing";
  const std::filesystem::path journal = packages::TStoreJournal::JournalPath(target);
  for (int n = 0; n < counting.Count(); ++n) {
    PutBackStore(target, old);
    const bool raised = RaisesWhenOperationFails(n, save);
    EXPECT_FALSE(std::filesystem::exists(journal)) << "write " << n;
    if (raised)
      EXPECT_EQ(packages::testing::UsedContainerBytes(target), used) << "write " << n;
    else
      EXPECT_TRUE(whole(target)) << "write " << n;
  }
}

// Ends the process as a kill would at the n-th file operation: nothing after it runs, no
// destructor, no clean-up. A write it stops at is torn: half its bytes land.
class TKillAtNth : public platform::TFileOps {
 public:
  explicit TKillAtNth(int n) : FLeft(n) {}
  int Open(const std::filesystem::path& path, int flags, mode_t mode) override {
    Step();
    return TFileOps::Open(path, flags, mode);
  }
  void Write(int fd, const void* data, size_t size, const std::filesystem::path& path) override {
    if (FLeft == 0) {
      TFileOps::Write(fd, data, size / 2, path);
      ::_exit(0);
    }
    Step();
    TFileOps::Write(fd, data, size, path);
  }
  void WriteAt(int fd, const void* data, size_t size, int64_t offset,
               const std::filesystem::path& path) override {
    if (FLeft == 0) {
      TFileOps::WriteAt(fd, data, size / 2, offset, path);
      ::_exit(0);
    }
    Step();
    TFileOps::WriteAt(fd, data, size, offset, path);
  }
  void Sync(int fd, const std::filesystem::path& path) override {
    Step();
    TFileOps::Sync(fd, path);
  }
  void Close(int fd, const std::filesystem::path& path) override {
    Step();
    TFileOps::Close(fd, path);
  }
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    Step();
    TFileOps::Rename(from, to);
  }
  void Link(const std::filesystem::path& from, const std::filesystem::path& to) override {
    Step();
    TFileOps::Link(from, to);
  }

 private:
  void Step() {
    if (FLeft-- == 0) ::_exit(0);
  }
  int FLeft;
};

// Kills a process running save at each of its file operations in turn, the store put back to
// its old bytes before each run: opened afterwards, the store must show (contents) either all
// of the old state or all of the new one, the first runs the old and a run past the last
// operation the new.
template <typename TContents>
void ExpectEachKillLeavesTheOldOrTheNewStore(const std::filesystem::path& target,
                                             const std::function<void()>& save,
                                             const std::function<TContents()>& contents) {
  const std::string old = testsupport::ReadFileBytes(target);
  const TContents before = contents();
  TCountingOps counting(target);
  {
    platform::TScopedFileOps scope(counting);
    save();
  }
  const TContents after = contents();
  ASSERT_NE(before, after) << "the save changed nothing";
  for (int n = 0; n <= counting.Count(); ++n) {
    PutBackStore(target, old);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      TKillAtNth kill(n);
      platform::SetFileOps(&kill);
      try {
        save();
      } catch (...) {
        ::_exit(1);
      }
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "kill at " << n;
    const TContents seen = contents();
    EXPECT_TRUE(seen == before || seen == after) << "kill at " << n;
    if (n == 0) {
      EXPECT_EQ(seen, before);
    }
    if (n == counting.Count()) {
      EXPECT_EQ(seen, after);
    }
  }
}

}  // namespace persisttest
