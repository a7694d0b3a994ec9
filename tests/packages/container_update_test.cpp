#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "packages/container/sfs_file_stream.h"
#include "packages/container/single_file_system.h"
#include "packages/container/store_journal.h"
#include "packages/container_used_bytes.h"
#include "platform/file_ops.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace packages {
namespace {

namespace fs = std::filesystem;
constexpr uint32_t kReadWrite = 2;

enum class TEnd { Commit, Free, Kill };

struct TUpdateCase {
  const char* Name;
  size_t Size;  // of the file rewritten; past 32 MiB the held old blocks are written out early
  TEnd End;
};

class ContainerUpdateTest : public ::testing::TestWithParam<TUpdateCase> {
 public:
  static void Put(TSingleFileSystem& sfs, const std::string& name, const std::string& bytes) {
    sfs.DeleteFile(name);
    TSFSFileStream stream(&sfs, name, kModeCreate);
    stream.WriteBuffer(bytes.data(), bytes.size());
  }
  static std::string Get(TSingleFileSystem& sfs, const std::string& name) {
    TSFSFileStream stream(&sfs, name, 0);
    std::string bytes(static_cast<size_t>(stream.Size()), '\0');
    stream.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
  }

 protected:
  // The update: the big file rewritten, a file added; read back before it ends.
  void Update() {
    TSingleFileSystem sfs(path, kReadWrite);
    sfs.BeginUpdate();
    Put(sfs, "big.bin", changed);
    Put(sfs, "new.txt", "nuevo");
    EXPECT_EQ(Get(sfs, "big.bin"), changed);
    if (GetParam().End == TEnd::Commit) sfs.CommitUpdate();
    if (GetParam().End == TEnd::Kill) ::_exit(0);
  }

  testsupport::TempDir dir;
  fs::path path = dir / "store.nvc2";
  std::string original = std::string(GetParam().Size, 'a');
  std::string changed = std::string(GetParam().Size, 'b');
};

// Changes under an update count only once committed: freed without the commit, or killed, the
// container is again byte for byte what it was in every page it uses, its journal gone.
TEST_P(ContainerUpdateTest, AnUpdateIsAllOrNothing) {
  {
    TSingleFileSystem sfs(path, kModeCreate);
    Put(sfs, "big.bin", original);
    Put(sfs, "kept.txt", "igual");
  }
  const std::string stored = testing::UsedContainerBytes(path);
  if (GetParam().End == TEnd::Kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) Update();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(fs::exists(TStoreJournal::JournalPath(path)));
  } else {
    Update();
  }
  TSingleFileSystem sfs(path, 0);
  EXPECT_FALSE(fs::exists(TStoreJournal::JournalPath(path)));
  EXPECT_EQ(Get(sfs, "kept.txt"), "igual");
  if (GetParam().End == TEnd::Commit) {
    EXPECT_EQ(Get(sfs, "big.bin"), changed);
    EXPECT_EQ(Get(sfs, "new.txt"), "nuevo");
  } else {
    EXPECT_EQ(testing::UsedContainerBytes(path), stored);
    EXPECT_FALSE(sfs.FileExists("new.txt"));
  }
}

// A reader that opens the container while an update is under way sees it as it was.
TEST(ContainerUpdate, AReaderDuringAnUpdateSeesTheOldContainer) {
  testsupport::TempDir dir;
  const fs::path path = dir / "store.nvc2";
  {
    TSingleFileSystem sfs(path, kModeCreate);
    ContainerUpdateTest::Put(sfs, "a.txt", "viejo");
  }
  TSingleFileSystem writer(path, kReadWrite);
  writer.BeginUpdate();
  ContainerUpdateTest::Put(writer, "a.txt", std::string(9000, 'n'));
  {
    TSingleFileSystem reader(path, 0);
    EXPECT_EQ(ContainerUpdateTest::Get(reader, "a.txt"), "viejo");
  }
  writer.CommitUpdate();
  TSingleFileSystem reader(path, 0);
  EXPECT_EQ(ContainerUpdateTest::Get(reader, "a.txt"), std::string(9000, 'n'));
}

// Pages free before an update hold nothing a rollback needs: the update's new file goes into the
// pages a committed update freed, in place and without their old bytes in the journal.
TEST(ContainerUpdate, NewPagesGoIntoPagesFreedBeforeWithoutJournaling) {
  testsupport::TempDir dir;
  const fs::path path = dir / "store.nvc2";
  constexpr size_t kSize = 1 << 20;
  {
    TSingleFileSystem sfs(path, kModeCreate);
    ContainerUpdateTest::Put(sfs, "old.bin", std::string(kSize, 'o'));
    ContainerUpdateTest::Put(sfs, "kept.txt", "igual");
  }
  {
    TSingleFileSystem sfs(path, kReadWrite);
    sfs.BeginUpdate();
    sfs.DeleteFile("old.bin");
    sfs.CommitUpdate();
  }
  const auto size = fs::file_size(path);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TSingleFileSystem sfs(path, kReadWrite);
    sfs.BeginUpdate();
    ContainerUpdateTest::Put(sfs, "new.bin", std::string(kSize, 'n'));
    const bool inPlace = fs::file_size(path) < size + kSize / 2;
    const bool small = fs::file_size(TStoreJournal::JournalPath(path)) < kSize / 8;
    ::_exit(inPlace && small ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the new file grew the container or its pages' old bytes went into the journal";
  TSingleFileSystem sfs(path, 0);
  EXPECT_FALSE(fs::exists(TStoreJournal::JournalPath(path)));
  EXPECT_EQ(ContainerUpdateTest::Get(sfs, "kept.txt"), "igual");
  EXPECT_FALSE(sfs.FileExists("new.bin"));
}

// What an update frees serves the next one, so a container rewritten by update after update
// stops growing after the first.
TEST(ContainerUpdate, UpdatesAfterUpdatesKeepTheContainerSize) {
  testsupport::TempDir dir;
  const fs::path path = dir / "store.nvc2";
  {
    TSingleFileSystem sfs(path, kModeCreate);
    ContainerUpdateTest::Put(sfs, "big.bin", std::string(1 << 20, '0'));
  }
  std::vector<uintmax_t> sizes;
  for (char round = '1'; round <= '6'; ++round) {
    TSingleFileSystem sfs(path, kReadWrite);
    sfs.BeginUpdate();
    ContainerUpdateTest::Put(sfs, "big.bin", std::string(1 << 20, round));
    sfs.CommitUpdate();
    sizes.push_back(fs::file_size(path));
  }
  EXPECT_EQ(sizes.back(), sizes[1]);
  TSingleFileSystem sfs(path, 0);
  EXPECT_EQ(ContainerUpdateTest::Get(sfs, "big.bin"), std::string(1 << 20, '6'));
}

// Records what each sync syncs.
class TSyncLog : public platform::TFileOps {
 public:
  void Sync(int fd, const fs::path& path) override {
    Synced.push_back(path);
    TFileOps::Sync(fd, path);
  }
  std::vector<fs::path> Synced;
};

// A committed update waits for the disk only where its safety needs it: the journal and its name
// before the first old byte changes, the container before the journal goes, the folder after.
// Closing the container then has nothing left to sync.
TEST(ContainerUpdate, ACommittedUpdateSyncsEachStepOnce) {
  testsupport::TempDir dir;
  const fs::path path = dir / "store.nvc2";
  {
    TSingleFileSystem sfs(path, kModeCreate);
    ContainerUpdateTest::Put(sfs, "a.txt", "viejo");
  }
  TSyncLog log;
  {
    const platform::TScopedFileOps scoped(log);
    TSingleFileSystem sfs(path, kReadWrite);
    sfs.BeginUpdate();
    ContainerUpdateTest::Put(sfs, "a.txt", std::string(9000, 'n'));
    sfs.CommitUpdate();
  }
  const fs::path folder = platform::FolderOf(path);
  EXPECT_EQ(log.Synced,
            (std::vector<fs::path>{TStoreJournal::JournalPath(path), folder, path, folder}));
  TSingleFileSystem sfs(path, 0);
  EXPECT_EQ(ContainerUpdateTest::Get(sfs, "a.txt"), std::string(9000, 'n'));
}

INSTANTIATE_TEST_SUITE_P(Ends, ContainerUpdateTest,
                         ::testing::Values(TUpdateCase{"SmallCommitted", 10000, TEnd::Commit},
                                           TUpdateCase{"SmallFreed", 10000, TEnd::Free},
                                           TUpdateCase{"SmallKilled", 10000, TEnd::Kill},
                                           TUpdateCase{"LargeCommitted", 40 << 20, TEnd::Commit},
                                           TUpdateCase{"LargeFreed", 40 << 20, TEnd::Free},
                                           TUpdateCase{"LargeKilled", 40 << 20, TEnd::Kill}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace packages
