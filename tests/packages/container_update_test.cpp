#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "packages/container/sfs_file_stream.h"
#include "packages/container/single_file_system.h"
#include "packages/container/store_journal.h"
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
// container is again byte for byte what it was, its journal gone.
TEST_P(ContainerUpdateTest, AnUpdateIsAllOrNothing) {
  {
    TSingleFileSystem sfs(path, kModeCreate);
    Put(sfs, "big.bin", original);
    Put(sfs, "kept.txt", "igual");
  }
  const std::string stored = testsupport::ReadFileBytes(path);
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
    EXPECT_EQ(testsupport::ReadFileBytes(path), stored);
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
