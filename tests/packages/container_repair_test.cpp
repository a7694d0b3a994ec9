/*
 * Runs RepairFile on small stores and checks what it keeps, drops, logs and leaves in the folder.
 * Most tests create a store, fill it with the sample tree, repair it and compare each file with
 * the bytes held in memory. Damage is done to the file on disk, so the store is closed before the
 * edit and opened again for the repair. Streams are closed before a repair, because an open file
 * makes it refuse.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "packages/container/container_secrets.h"
#include "packages/container/sfs_codes.h"
#include "packages/container/sfs_file_stream.h"
#include "packages/container/single_file_system.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace packages {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

constexpr uint32_t kReadWrite = 2;

// A fixed seed gives the same bytes on each run, and random contents let a test find a page in the
// raw file by searching for a piece of it.
std::string Pattern(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

class ContainerRepairTest : public ::testing::Test {
 protected:
  void TearDown() override { SetContainerSecretsFile({}); }
  void Create(const std::string& password = "") {
    sfs = std::make_unique<TSingleFileSystem>(path, kModeCreate, password);
  }
  void Put(const std::string& name, const std::string& bytes) {
    // The stream closes as the function returns, which a later RepairFile depends on.
    TSFSFileStream stream(sfs.get(), name, kModeCreate);
    stream.WriteBuffer(bytes.data(), bytes.size());
  }
  std::string Get(const std::string& name) {
    TSFSFileStream stream(sfs.get(), name, 0);
    // Takes the length from the store, so an empty file yields an empty string and a truncated one
    // fails the comparison.
    std::string bytes(static_cast<size_t>(stream.Size()), '\0');
    stream.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
  }
  // The sample tree: a nested folder, an empty folder and files of 0, 1 and several pages.
  void Fill() {
    // Also creates \THUMBS on the way. A failed ASSERT leaves only this helper, not the test that
    // called it.
    ASSERT_TRUE(sfs->ForceDirectories("\\THUMBS\\small"));
    ASSERT_TRUE(sfs->MkDir("\\empty"));
    for (const auto& [name, bytes] : files) Put(name, bytes);
    // Attributes set by hand let a test see whether a repair carries them over.
    ASSERT_EQ(sfs->FileSetAttr("\\THUMBS\\a.jpg", faHidden | faArchive), 0);
  }
  // Names in skipped must be absent; the other sample files must exist with unchanged bytes.
  void ExpectFiles(const std::vector<std::string>& skipped = {}) {
    for (const auto& [name, bytes] : files) {
      const bool dropped = std::find(skipped.begin(), skipped.end(), name) != skipped.end();
      EXPECT_EQ(sfs->FileExists(name), !dropped) << name;
      if (!dropped) {
        EXPECT_EQ(Get(name), bytes) << name;
      }
    }
  }
  // The names in the container's folder: only the container itself may be there.
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      names.push_back(entry.path().filename().string());
    return names;
  }

  // Declared before sfs so that it is destroyed after it: the container closes before its folder
  // is removed.
  testsupport::TempDir dir;
  fs::path path = dir / "store.nvc2";
  std::unique_ptr<TSingleFileSystem> sfs;
  std::vector<std::pair<std::string, std::string>> files = {
      {"\\THUMBS\\a.jpg", Pattern(10000, 1)},
      {"\\THUMBS\\small\\b \"q\".bin", Pattern(3 * 4064, 2)},
      {"\\zero.txt", ""},
      {"\\one.txt", "x"},
  };
};

TEST_F(ContainerRepairTest, IntactStoreRepairsToTheSameTreeAndDropsDeletedItems) {
  Create();
  // 200000 bytes take 50 pages. Deleting the file later leaves space for the repair to drop, which
  // the size comparison relies on.
  Put("\\gone.bin", Pattern(200000, 9));
  Fill();
  ASSERT_TRUE(sfs->DeleteFile("\\gone.bin"));
  ASSERT_TRUE(sfs->ChDir("\\THUMBS"));
  const int32_t attributes = sfs->FileGetAttr("\\THUMBS\\a.jpg");
  const int32_t age = sfs->FileAge("\\THUMBS\\small\\b \"q\".bin");
  sfs.reset();
  const int64_t before = static_cast<int64_t>(fs::file_size(path));
  sfs = std::make_unique<TSingleFileSystem>(path, kReadWrite);
  // The current folder belongs to the open object, so it is set again after reopening; the repair
  // must preserve it although it rebuilds the file.
  ASSERT_TRUE(sfs->ChDir("\\THUMBS"));

  // Text left in the log must be cleared even when there is nothing to report.
  std::string log = "stale";
  int lastProgress = -1;
  sfs->OnProgress = [&](bool&, double percent) { lastProgress = static_cast<int>(percent); };
  ASSERT_TRUE(sfs->RepairFile(log, true));
  EXPECT_EQ(log, "");
  EXPECT_EQ(lastProgress, 100);
  EXPECT_LT(static_cast<int64_t>(fs::file_size(path)), before);
  EXPECT_EQ(sfs->GetCurrentDir(), "\\THUMBS");
  ExpectFiles();
  EXPECT_TRUE(sfs->DirectoryExists("\\empty"));
  EXPECT_FALSE(sfs->FileExists("\\gone.bin"));
  EXPECT_EQ(sfs->FileGetAttr("\\THUMBS\\a.jpg"), attributes);
  EXPECT_EQ(sfs->FileAge("\\THUMBS\\small\\b \"q\".bin"), age);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"store.nvc2"});

  // The rebuilt file opens afresh and takes writes.
  sfs.reset();
  sfs = std::make_unique<TSingleFileSystem>(path, kReadWrite);
  ExpectFiles();
  Put("\\later.bin", "later");
  EXPECT_EQ(Get("\\later.bin"), "later");
}

TEST_F(ContainerRepairTest, CorruptedDataPageDropsOnlyItsFile) {
  Create();
  Fill();
  sfs.reset();
  // One byte of the middle page of b "q".bin, found by its contents (the pages are plain).
  std::string stored = ReadFileBytes(path);
  // Offset 4064 is the start of the file's second page, so the first and third pages remain
  // readable.
  const std::string& victim = files[1].second;
  const size_t at = stored.find(victim.substr(4064, 64));
  ASSERT_NE(at, std::string::npos);
  stored[at + 10] = static_cast<char>(stored[at + 10] ^ 0x5A);
  WriteFileBytes(path, stored);

  sfs = std::make_unique<TSingleFileSystem>(path, kReadWrite);
  std::string log;
  ASSERT_TRUE(sfs->RepairFile(log, true));
  // Quotes inside the name are doubled: b "q".bin appears as b ""q"".bin.
  EXPECT_EQ(log, "File \"\\THUMBS\\small\\b \"\"q\"\".bin\" deleted. \r\n");
  ExpectFiles({files[1].first});
  EXPECT_TRUE(sfs->DirectoryExists("\\THUMBS\\small"));
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"store.nvc2"});

  // Without dropping, the damaged file is kept as far as it reads, and the log names it.
  sfs.reset();
  // The first repair replaced the file, so the damaged bytes are put back before the second run.
  WriteFileBytes(path, stored);
  sfs = std::make_unique<TSingleFileSystem>(path, kReadWrite);
  ASSERT_TRUE(sfs->RepairFile(log, false));
  EXPECT_EQ(log, "File \"\\THUMBS\\small\\b \"\"q\"\".bin\" kept damaged. \r\n");
  ASSERT_TRUE(sfs->FileExists(files[1].first));
}

TEST_F(ContainerRepairTest, CancelLeavesTheOriginalUntouched) {
  Create();
  Fill();
  sfs.reset();
  const std::string original = ReadFileBytes(path);
  sfs = std::make_unique<TSingleFileSystem>(path, kReadWrite);
  // Cancels at the first report above 0 percent, when the repair is already under way, so it has
  // something to undo.
  sfs->OnProgress = [](bool& cancel, double percent) { cancel = percent > 0; };
  std::string log;
  EXPECT_FALSE(sfs->RepairFile(log, true));
  EXPECT_EQ(log, "RepairFile cancelled. Original file restored.\r\n");
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"store.nvc2"});
  // Closing before the comparison includes anything written on close: the file must match byte for
  // byte.
  sfs.reset();
  EXPECT_TRUE(ReadFileBytes(path) == original);
}

TEST_F(ContainerRepairTest, RefusedWhileReadOnlyOrWithOpenFiles) {
  Create();
  Fill();
  // One open handle is enough for a refusal. After it is closed, the second refusal comes from
  // mode 0 alone.
  const int32_t handle = sfs->FileOpen("\\one.txt", 0, "", "", "");
  std::string log;
  EXPECT_FALSE(sfs->RepairFile(log, true));
  EXPECT_EQ(sfs->LastError(), sfsCannotDelete);
  sfs->FileClose(handle);
  sfs.reset();
  sfs = std::make_unique<TSingleFileSystem>(path, 0);
  EXPECT_FALSE(sfs->RepairFile(log, true));
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"store.nvc2"});
}

TEST_F(ContainerRepairTest, KeepsOrChangesThePassword) {
  const testsupport::TempDir config;
  WriteFileBytes(config / "secrets.cfg", "[CONTAINER]\nHINTKEY=Tq7!mR]vK2%pLw8#z\n");
  // Changing to a password with a hint needs the hint key, so the secrets file must be set before
  // that repair.
  SetContainerSecretsFile(config / "secrets.cfg");
  Create("old secret");
  Fill();
  // A file under its own password keeps its pages and its password through every change.
  const std::string own = Pattern(9000, 5);
  {
    TSFSFileStream stream(sfs.get(), "\\own.bin", kModeCreate, "own secret");
    stream.WriteBuffer(own.data(), own.size());
  }
  const auto expectOwn = [&] {
    TSFSFileStream stream(sfs.get(), "\\own.bin", 0, "own secret");
    std::string bytes(own.size(), '\0');
    stream.ReadBuffer(bytes.data(), bytes.size());
    EXPECT_TRUE(bytes == own);
  };
  std::string log;
  // Without the password arguments the container keeps the password it has.
  ASSERT_TRUE(sfs->RepairFile(log, true));
  EXPECT_EQ(log, "");
  ExpectFiles();
  EXPECT_TRUE(TSingleFileSystem::CheckPassword(path, "old secret"));
  expectOwn();

  // The third argument asks for a password change; the new password, question and answer follow
  // it.
  ASSERT_TRUE(sfs->RepairFile(log, true, true, "new secret", "q", "a"));
  EXPECT_EQ(log, "");
  ExpectFiles();
  EXPECT_FALSE(TSingleFileSystem::CheckPassword(path, "old secret"));
  sfs.reset();
  sfs = std::make_unique<TSingleFileSystem>(path, kReadWrite, "new secret");
  ExpectFiles();
  expectOwn();
  // The pages are enciphered under the new key: no plain contents on disk.
  EXPECT_EQ(ReadFileBytes(path).find(files[0].second.substr(0, 64)), std::string::npos);

  // A change to an empty password removes the protection. The store then opens without one, while
  // \own.bin still needs its own.
  ASSERT_TRUE(sfs->RepairFile(log, true, true, "", "", ""));
  EXPECT_FALSE(sfs->IsPasswordProtected());
  sfs.reset();
  sfs = std::make_unique<TSingleFileSystem>(path, kReadWrite);
  ExpectFiles();
  expectOwn();
}

TEST_F(ContainerRepairTest, BackupNameSkipsTakenNames) {
  // Occupies a name the repair might pick for its backup. The foreign file must survive unchanged,
  // and no backup may remain under the next number.
  WriteFileBytes(dir / "store.nvc20", "someone else's");
  Create();
  Fill();
  std::string log;
  ASSERT_TRUE(sfs->RepairFile(log, true));
  ExpectFiles();
  EXPECT_EQ(ReadFileBytes(dir / "store.nvc20"), "someone else's");
  EXPECT_FALSE(fs::exists(dir / "store.nvc21"));
}

// What a killed repair left under "<name>_new" is taken over by the next repair, which leaves
// nothing beside the container.
TEST_F(ContainerRepairTest, TheNextRepairTakesOverAKilledOnesCopy) {
  Create();
  Fill();
  // The leftover is no valid container, so the repair has to replace it rather than read it.
  WriteFileBytes(dir / "store.nvc2_new", std::string(5000, 'k'));
  std::string log;
  ASSERT_TRUE(sfs->RepairFile(log, true));
  EXPECT_EQ(log, "");
  ExpectFiles();
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"store.nvc2"});
}

TEST_F(ContainerRepairTest, MemoryContainerRepairsInPlace) {
  // The third argument keeps the container in memory, so the repair has to swap in the rebuilt
  // store without a file to rename. The write at the end shows that the same object remains
  // usable.
  sfs = std::make_unique<TSingleFileSystem>(path, kModeCreate, true, "", "", "", 0, 4096, 8, -1);
  Fill();
  std::string log;
  ASSERT_TRUE(sfs->RepairFile(log, true));
  EXPECT_EQ(log, "");
  ExpectFiles();
  Put("\\later.bin", "later");
  EXPECT_EQ(Get("\\later.bin"), "later");
}

}  // namespace
}  // namespace packages
