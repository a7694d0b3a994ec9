/*
 * Exercises the container as a small file system: opening with passwords, moving trees in from
 * disk and out again, folders, copies, attributes, and storing a file so that an interrupted run
 * leaves the old one whole. Put and Get pass whole strings through a TSFSFileStream that is closed
 * on return, so the name is free for the next call. Tests that must see what reached the disk drop
 * sfs and open the path again, and one edits a directory item through the page layer after closing
 * sfs.
 */
#include "packages/container/single_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "packages/container/sfs_codes.h"
#include "packages/container/sfs_error.h"
#include "packages/container/sfs_file_stream.h"
#include "packages/container/sfs_time.h"
#include "platform/contained_path.h"
#include "platform/memory_stream.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace packages {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

constexpr uint32_t kReadWrite = 2;

class SingleFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { sfs = std::make_unique<TSingleFileSystem>(path, kModeCreate); }

  void Put(const std::string& name, const std::string& bytes) {
    TSFSFileStream stream(sfs.get(), name, kModeCreate);
    stream.WriteBuffer(bytes.data(), bytes.size());
  }
  std::string Get(const std::string& name) {
    TSFSFileStream stream(sfs.get(), name, 0);
    std::string bytes(static_cast<size_t>(stream.Size()), '\0');
    stream.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
  }

  testsupport::TempDir dir;
  fs::path path = dir / "store.nvc2";
  std::unique_ptr<TSingleFileSystem> sfs;
};

// Files and folders below root, relative names with "/", compared by content and time.
void ExpectSameTree(const fs::path& a, const fs::path& b) {
  std::vector<std::string> left, right;
  for (const auto& e : fs::recursive_directory_iterator(a))
    left.push_back(fs::relative(e.path(), a).string());
  for (const auto& e : fs::recursive_directory_iterator(b))
    right.push_back(fs::relative(e.path(), b).string());
  // Directory iterators promise no order, so both lists are sorted first. The ASSERT after that
  // ends the helper on unequal trees, because the loop opens each name on both sides.
  std::sort(left.begin(), left.end());
  std::sort(right.begin(), right.end());
  ASSERT_EQ(left, right);
  for (const std::string& name : left) {
    const fs::path x = a / name, y = b / name;
    ASSERT_EQ(fs::is_directory(x), fs::is_directory(y)) << name;
    if (fs::is_directory(x)) continue;
    EXPECT_EQ(ReadFileBytes(x), ReadFileBytes(y)) << name;
    // The container's file dates are in DOS form, which counts seconds in twos, so a file that
    // went in and came out may differ by that much.
    const auto gap = fs::last_write_time(x) - fs::last_write_time(y);
    EXPECT_LE(std::chrono::abs(gap), std::chrono::seconds(2)) << name;
  }
}

TEST_F(SingleFileSystemTest, PasswordsAreCheckedAtOpening) {
  sfs.reset();
  const fs::path locked = dir / "locked.nvc2";
  { TSingleFileSystem created(locked, kModeCreate, "right"); }
  try {
    TSingleFileSystem opened(locked, kReadWrite, "wrong");
    FAIL();
  } catch (const ESFSError& error) {
    EXPECT_EQ(std::string(error.what()),
              "TSingleFileSystem.Create - invalid password specified, file name = \"" +
                  locked.string() + "\"");
  }
  // The page layer alone refuses too: a key decoded with a wrong password deciphers noise.
  for (const char* password : {"", "wrong"}) {
    SCOPED_TRACE(password);
    EXPECT_THROW(TPageFileManager(locked, 0, password, "", "", false, 4096, 8, -1),
                 ESFSInvalidPassword);
  }
  EXPECT_TRUE(TSingleFileSystem::CheckPassword(locked, "right"));
  EXPECT_FALSE(TSingleFileSystem::CheckPassword(locked, ""));
  TSingleFileSystem opened(locked, kReadWrite, "right");
  EXPECT_TRUE(opened.IsPasswordProtected());
  // A password given for a container without one does not stop the opening; whether it is
  // protected is told from the container and not from the argument.
  TSingleFileSystem plain(path, kReadWrite, "anything");
  EXPECT_FALSE(plain.IsPasswordProtected());
  EXPECT_THROW(TSingleFileSystem(dir / "missing.nvc2", kReadWrite), ESFSError);
}

TEST_F(SingleFileSystemTest, ImportAndExportKeepARandomTree) {
  const fs::path source = dir / "source";
  std::mt19937 random(11);
  fs::create_directories(source / "empty");
  fs::create_directories(source / "a" / "b");
  WriteFileBytes(source / "zero.bin", "");
  WriteFileBytes(source / ".hidden", "dot");
  // The remainder by 3 spreads the files evenly: 0, 3, 6 and 9 go to the root, 1, 4, 7 and 10 to
  // a, and the other four to a/b. File i is dated i days back, so a round trip that lost the times
  // would fail for the older ones.
  for (int i = 0; i < 12; ++i) {
    std::string bytes(random() % 70000, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    const fs::path file = source /
                          (i % 3 == 0   ? ""
                           : i % 3 == 1 ? "a"
                                        : "a/b") /
                          ("file" + std::to_string(i) + ".jpg");
    WriteFileBytes(file, bytes);
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(24 * i));
  }
  EXPECT_GT(sfs->AddFiles(source / "*.*", "", faAnyFile, true, omReplace, false), 0);
  EXPECT_TRUE(sfs->DirectoryExists("\\empty"));
  EXPECT_EQ(sfs->FileGetAttr("\\.hidden") & faHidden, faHidden);

  // Through a reopened container, so every byte came from the file.
  sfs.reset();
  sfs = std::make_unique<TSingleFileSystem>(path, kReadWrite);
  const fs::path target = dir / "target";
  sfs->ExportFiles("\\*.*", target, faAnyFile, true, omReplace);
  ExpectSameTree(source, target);
}

TEST_F(SingleFileSystemTest, ImportSkipsLinksAndFifos) {
  const fs::path source = dir / "source";
  fs::create_directories(source);
  WriteFileBytes(dir / "outside.txt", "secret");
  WriteFileBytes(source / "real.txt", "real");
  fs::create_symlink(dir / "outside.txt", source / "link.txt");
  // The link points to the folder that holds source, so an import that followed it would come
  // round to source again. The pipe is there because opening one for reading with no writer would
  // block. Neither is counted: the result of 1 is real.txt.
  fs::create_directory_symlink(dir.path(), source / "loop");
  ASSERT_EQ(::mkfifo((source / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(sfs->AddFiles(source / "*.*", "in", faAnyFile, true, omReplace, false), 1);
  EXPECT_TRUE(sfs->FileExists("\\in\\real.txt"));
  EXPECT_FALSE(sfs->FileExists("\\in\\link.txt"));
  EXPECT_FALSE(sfs->FileExists("\\in\\loop"));
  EXPECT_FALSE(sfs->FileExists("\\in\\pipe"));
  EXPECT_EQ(sfs->GetCurrentDir(), "\\");
}

TEST_F(SingleFileSystemTest, ImportOverwriteModes) {
  const fs::path source = dir / "source";
  fs::create_directories(source);
  WriteFileBytes(source / "a.txt", "new");
  Put("a.txt", "old");
  // A row gives the mode, the handler's answer, whether a handler is set, and the content
  // expected. Asking with no handler keeps the old file; omKeep keeps it though the handler would
  // agree; with omAsk and a handler its answer decides; omReplace replaces without a handler.
  struct {
    int mode;
    bool handlerSays;
    bool withHandler;
    const char* expected;
  } const cases[] = {
      {omAsk, false, false, "old"}, {omKeep, true, true, "old"},      {omAsk, false, true, "old"},
      {omAsk, true, true, "new"},   {omReplace, false, false, "new"},
  };
  for (const auto& c : cases) {
    // Earlier rows may have replaced the content or left a handler set, so both are put back
    // first.
    Put("a.txt", "old");
    sfs->OnConfirmOverwrite = nullptr;
    if (c.withHandler)
      sfs->OnConfirmOverwrite = [&](const std::string&, const std::string&, bool& overwrite) {
        overwrite = c.handlerSays;
      };
    sfs->AddFiles(source / "*.txt", "", faAnyFile, false, c.mode, false);
    EXPECT_EQ(Get("a.txt"), c.expected) << c.mode << c.withHandler << c.handlerSays;
  }
}

TEST_F(SingleFileSystemTest, ProgressCanCancelAnImport) {
  const fs::path source = dir / "source";
  fs::create_directories(source);
  for (int i = 0; i < 5; ++i) WriteFileBytes(source / ("f" + std::to_string(i)), "x");
  std::vector<double> seen;
  sfs->OnProgress = [&](bool& cancel, double percent) {
    // With five files, one file is worth 20 percent. Cancelling at 40 ends the import after two
    // files, which is the count returned, and a closing call with 100 still comes.
    seen.push_back(percent);
    cancel = percent >= 40;
  };
  EXPECT_EQ(sfs->AddFiles(source / "*.*", "", faAnyFile, false, omReplace, false), 2);
  EXPECT_EQ(seen, (std::vector<double>{0, 20, 40, 100}));
}

TEST_F(SingleFileSystemTest, ExportReplacesReadOnlyTargetsAndKeepsWhenAsked) {
  Put("a.txt", "container");
  const fs::path target = dir / "out";
  fs::create_directories(target);
  WriteFileBytes(target / "a.txt", "disk");
  fs::permissions(target / "a.txt", fs::perms::owner_read);
  sfs->ExportFiles("*.*", target, faAnyFile, false, omKeep);
  EXPECT_EQ(ReadFileBytes(target / "a.txt"), "disk");
  sfs->ExportFiles("*.*", target, faAnyFile, false, omReplace);
  EXPECT_EQ(ReadFileBytes(target / "a.txt"), "container");

  // The read-only attribute is the owner's write bit on disk, both ways.
  ASSERT_EQ(sfs->FileSetAttr("a.txt", faReadOnly | faArchive), 0);
  sfs->ExportFiles("*.*", target, faAnyFile, false, omReplace);
  EXPECT_EQ(fs::status(target / "a.txt").permissions() & fs::perms::owner_write, fs::perms::none);
  // Deleting works although the file is read-only in the container. The file is then taken back
  // from disk, where the missing write bit has to become the attribute again.
  EXPECT_TRUE(sfs->DeleteFile("a.txt"));
  sfs->AddFiles(target / "a.txt", "", faAnyFile, false, omReplace, false);
  EXPECT_EQ(sfs->FileGetAttr("a.txt") & faReadOnly, faReadOnly);
}

TEST_F(SingleFileSystemTest, ExportStaysInsideItsFolder) {
  Put("good.txt", "good");
  ASSERT_TRUE(sfs->MkDir("sub"));
  Put("sub\\inner.txt", "inner");
  const fs::path target = dir / "out";
  const fs::path outside = dir / "elsewhere";
  fs::create_directories(target);
  fs::create_directories(outside);
  // A link planted in the target folder is never followed.
  fs::create_directory_symlink(outside, target / "sub");
  // The container has a folder sub and the target has a link of that name, so inner.txt would land
  // in elsewhere if the link were followed.
  EXPECT_THROW(sfs->ExportFiles("\\*.*", target, faAnyFile, true, omReplace),
               platform::EUnsafePath);
  EXPECT_TRUE(fs::is_empty(outside));
  fs::remove(target / "sub");

  // A stored name that climbs out is refused before anything is written.
  sfs.reset();
  {
    TPageFileManager pages(path, kReadWrite, "", "", "", false, 4096, 8, -1);
    TFreeSpaceManager space(pages);
    TDIRManager dirs(pages, space);
    const int32_t itemNo = dirs.ResolvePath("\\good.txt");
    TDirItem item = dirs.ReadItem(itemNo);
    item.SetName("..");
    dirs.WriteItem(itemNo, item);
  }
  sfs = std::make_unique<TSingleFileSystem>(path, kReadWrite);
  // With the name .. the file would be aimed at the parent of deeper. is_empty throws for a
  // missing folder, so the check after this also relies on deeper having been created before the
  // refusal.
  EXPECT_THROW(sfs->ExportFiles("\\*.*", target / "deeper", faAnyFile, true, omReplace), ESFSError);
  EXPECT_TRUE(fs::is_empty(target / "deeper"));
}

TEST_F(SingleFileSystemTest, DeletingFoldersAndFiles) {
  ASSERT_TRUE(sfs->ForceDirectories("\\top\\mid\\low"));
  Put("\\top\\a", "1");
  Put("\\top\\mid\\b", "2");
  Put("\\top\\mid\\low\\c", "3");
  Put("\\keep", "4");
  // DeleteFile removes files and empty folders; top still has contents, so the call is refused and
  // the tree stays. DeleteDirectory takes the whole tree and returns the number of files, here 3
  // for a, b and c without counting mid and low, and 0 once the folder is gone.
  EXPECT_FALSE(sfs->DeleteFile("\\top"));
  EXPECT_TRUE(sfs->FileExists("\\top\\mid\\low\\c"));
  EXPECT_FALSE(sfs->IsDirectoryEmpty("\\top"));
  EXPECT_EQ(sfs->DeleteDirectory("\\top"), 3);
  EXPECT_FALSE(sfs->FileExists("\\top"));
  EXPECT_EQ(sfs->DeleteDirectory("\\top"), 0);
  EXPECT_EQ(Get("\\keep"), "4");
  ASSERT_TRUE(sfs->MkDir("\\empty"));
  EXPECT_TRUE(sfs->DeleteFile("\\empty"));
  EXPECT_FALSE(sfs->DirectoryExists("\\empty"));

  Put("x.jpg", "x");
  Put("y.png", "y");
  EXPECT_EQ(sfs->DeleteFiles("*.jpg", faAnyFile, false), 1);
  EXPECT_TRUE(sfs->FileExists("y.png"));
  EXPECT_FALSE(sfs->DeleteFile("nothing"));
  EXPECT_EQ(sfs->LastError(), sfsNotFound);
}

TEST_F(SingleFileSystemTest, CopyMoveAndRename) {
  const std::string bytes(250000, 'q');
  Put("a.bin", bytes);
  ASSERT_EQ(sfs->FileSetAttr("a.bin", faArchive), 0);
  std::vector<double> progress;
  sfs->OnFileProgress = [&](const std::string&, double percent) { progress.push_back(percent); };
  EXPECT_TRUE(sfs->CopyFile("a.bin", "b.bin", ""));
  EXPECT_EQ(progress.front(), 0);
  EXPECT_EQ(progress.back(), 100);
  EXPECT_EQ(Get("b.bin"), bytes);
  EXPECT_EQ(sfs->FileGetAttr("b.bin"), faArchive);
  // Onto itself: nothing to do, and nothing lost.
  EXPECT_FALSE(sfs->CopyFile("a.bin", "A.BIN", ""));
  // Names ignore case, so A.BIN is the source itself; creating the target before noticing that
  // would have emptied it.
  EXPECT_EQ(Get("a.bin"), bytes);
  EXPECT_FALSE(sfs->CopyFile("missing", "c.bin", ""));
  EXPECT_FALSE(sfs->FileExists("c.bin"));

  ASSERT_TRUE(sfs->MkDir("dir"));
  EXPECT_TRUE(sfs->MoveFile("b.bin", "dir\\moved.bin", ""));
  EXPECT_FALSE(sfs->FileExists("b.bin"));
  EXPECT_EQ(Get("dir\\moved.bin"), bytes);
  EXPECT_TRUE(sfs->RenameFile("dir", "renamed"));
  EXPECT_EQ(Get("renamed\\moved.bin"), bytes);
  const int32_t h = sfs->FileOpen("a.bin", 0, "", "", "");
  EXPECT_FALSE(sfs->RenameFile("a.bin", "z.bin"));
  EXPECT_EQ(sfs->LastError(), sfsCannotDelete);
  sfs->FileClose(h);
}

TEST_F(SingleFileSystemTest, AttributesAndDates) {
  Put("a.txt", "a");
  EXPECT_EQ(sfs->FileGetAttr("missing"), 0);
  EXPECT_EQ(sfs->FileSetAttr("missing", faReadOnly), -1);
  EXPECT_EQ(sfs->FileAge("missing"), -1);
  // The directory bit follows the item.
  ASSERT_EQ(sfs->FileSetAttr("a.txt", faDirectory | faHidden), 0);
  // Setting attributes replaces the whole set: the directory bit is dropped for a file, and what
  // stays is the hidden bit alone.
  EXPECT_EQ(sfs->FileGetAttr("a.txt"), faHidden);

  // Packs a DOS date and time. The high word holds years since 1980 from bit 9, the month from bit
  // 5 and the day: 44, 2 and 29 give 22621. The low word holds hours from bit 11, minutes from bit
  // 5 and seconds halved: 13, 45 and 29 give 28093. The second call below asks for 30 February and
  // is refused with -1.
  const int32_t dos = (((2024 - 1980) << 9 | 2 << 5 | 29) << 16) | (13 << 11 | 45 << 5 | 58 / 2);
  const int32_t h = sfs->FileOpen("a.txt", kReadWrite, "", "", "");
  EXPECT_EQ(sfs->FileSetDate(h, dos), 0);
  EXPECT_EQ(sfs->FileSetDate(h, (((2023 - 1980) << 9 | 2 << 5 | 30) << 16)), -1);
  sfs->FileClose(h);
  EXPECT_EQ(sfs->FileSetDate(h, dos), -1);
  sfs.reset();
  sfs = std::make_unique<TSingleFileSystem>(path, kReadWrite);
  EXPECT_EQ(sfs->FileAge("a.txt"), dos);
}

TEST_F(SingleFileSystemTest, OwnPasswordsAskTheHandler) {
  {
    TSFSFileStream stream(sfs.get(), "own.txt", kModeCreate, "pw");
    stream.WriteBuffer("mine", 4);
  }
  EXPECT_EQ(sfs->FileOpen("own.txt", 0, "bad", "", ""), sfsCannotOpen);
  int asked = 0;
  // The handler changes the password in place and is asked again while it is wrong. Calls 1 and 2
  // give a wrong one and call 3 the right one, so the open succeeds after three questions.
  sfs->OnPassword = [&](const std::string& name, std::string& password, bool&) {
    EXPECT_EQ(name, "own.txt");
    password = ++asked < 3 ? "still bad" : "pw";
  };
  const int32_t h = sfs->FileOpen("own.txt", 0, "bad", "", "");
  ASSERT_GE(h, 0);
  EXPECT_EQ(asked, 3);
  char bytes[4];
  EXPECT_EQ(sfs->FileRead(h, bytes, 4), 4);
  EXPECT_EQ(std::string(bytes, 4), "mine");
  sfs->FileClose(h);
  sfs->OnPassword = [&](const std::string&, std::string&, bool& cancel) { cancel = true; };
  EXPECT_EQ(sfs->FileOpen("own.txt", 0, "bad", "", ""), sfsCannotOpen);
  EXPECT_EQ(sfs->LastError(), sfsCannotOpen);
}

TEST_F(SingleFileSystemTest, ReadOnlyContainersOpenForReading) {
  Put("a.txt", "abc");
  sfs.reset();
  sfs = std::make_unique<TSingleFileSystem>(path, 0);
  EXPECT_TRUE(sfs->ReadOnly());
  EXPECT_EQ(Get("a.txt"), "abc");
  EXPECT_EQ(sfs->CompressionLevel(), 0);
  EXPECT_GT(sfs->GetFileSystemSize(), 4096);
}

// A source that copies the container file aside before each chunk it hands out: every copy is
// what a writer killed at that moment leaves, since each operation writes through at once.
class TSnapshottingSource : public platform::TStream {
 public:
  TSnapshottingSource(std::string bytes, fs::path container, fs::path folder)
      : FBytes(std::move(bytes)), FContainer(std::move(container)), FFolder(std::move(folder)) {}
  // Copies first and reads after, so a snapshot shows the container before this chunk can have
  // been written to it. The number in the name is the count of copies so far, which keeps the
  // names apart; copy_file would fail on an existing file. At the end of the data n is 0, which
  // tells the reader to stop.
  size_t Read(void* buffer, size_t count) override {
    const fs::path snapshot = FFolder / ("kill" + std::to_string(Snapshots.size()) + ".nvc2");
    fs::copy_file(FContainer, snapshot);
    Snapshots.push_back(snapshot);
    const size_t n = std::min(count, FBytes.size() - static_cast<size_t>(FPosition));
    std::memcpy(buffer, FBytes.data() + FPosition, n);
    FPosition += static_cast<int64_t>(n);
    return n;
  }
  size_t Write(const void*, size_t) override { return 0; }
  // Takes the offset as given, with no limit at either end; Read relies on a position from 0 to
  // Size(), as its subtraction is unsigned.
  int64_t Seek(int64_t offset, platform::TSeekOrigin origin) override {
    const int64_t base = origin == platform::TSeekOrigin::soBeginning ? 0
                         : origin == platform::TSeekOrigin::soCurrent ? FPosition
                                                                      : Size();
    return FPosition = base + offset;
  }
  int64_t Size() override { return static_cast<int64_t>(FBytes.size()); }
  std::vector<fs::path> Snapshots;

 private:
  std::string FBytes;
  fs::path FContainer;
  fs::path FFolder;
  int64_t FPosition = 0;
};

// Killed at any chunk, an add leaves no file under the name and a replace the old file whole;
// the next store of the name completes and removes what the killed one left.
TEST_F(SingleFileSystemTest, AnInterruptedStoreLeavesTheOldFileWhole) {
  std::string fresh(3500000, '\0');
  std::mt19937 random(5);
  for (char& c : fresh) c = static_cast<char>(random());
  const struct {
    const char* name;
    const char* old;  // nullptr: no file of the name before
  } cases[] = {{"add", nullptr}, {"replace", "the old photo"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The snapshot names start from kill0 in both cases, so each case needs a folder of its own.
    const fs::path kills = dir / c.name;
    fs::create_directories(kills);
    sfs.reset();
    sfs = std::make_unique<TSingleFileSystem>(path, kModeCreate);
    ASSERT_TRUE(sfs->ForceDirectories("\\IMA"));
    if (c.old) Put("\\IMA\\photo.jpg", c.old);
    TSnapshottingSource source(fresh, path, kills);
    sfs->StoreFile("\\IMA\\photo.jpg", source, "", 0);
    EXPECT_EQ(Get("\\IMA\\photo.jpg"), fresh);
    // A store in progress keeps its entry under the name with .~part added. FileGetAttr gives 0
    // for a missing entry, so 0 here means that the partial one is gone.
    EXPECT_EQ(sfs->FileGetAttr("\\IMA\\photo.jpg.~part"), 0) << "no partial entry stays";
    ASSERT_GE(source.Snapshots.size(), 3u);
    for (const fs::path& snapshot : source.Snapshots) {
      SCOPED_TRACE(snapshot.filename().string());
      // Opens the copy as a restart after the kill would. The store that follows uses short
      // content, so leftovers of the 3500000 bytes would show under the name or as a partial
      // entry.
      sfs.reset();
      sfs = std::make_unique<TSingleFileSystem>(snapshot, kReadWrite);
      if (c.old)
        EXPECT_EQ(Get("\\IMA\\photo.jpg"), c.old);
      else
        EXPECT_FALSE(sfs->FileExists("\\IMA\\photo.jpg"));
      platform::TMemoryStream again;
      again.WriteBuffer("again", 5);
      sfs->StoreFile("\\IMA\\photo.jpg", again, "", 0);
      EXPECT_EQ(Get("\\IMA\\photo.jpg"), "again");
      EXPECT_FALSE(sfs->FileExists("\\IMA\\photo.jpg.~part"));
    }
  }
}

// A source that cannot be read, a target that is open or a folder: the old file stays.
TEST_F(SingleFileSystemTest, AStoreThatCannotStartLeavesTheOldFile) {
  Put("a.txt", "old");
  ASSERT_TRUE(sfs->MkDir("folder"));
  fs::create_directories(dir / "disk folder");
  EXPECT_THROW(sfs->StoreDiskFile("a.txt", dir / "missing", "", 0), std::exception);
  EXPECT_THROW(sfs->StoreDiskFile("a.txt", dir / "disk folder", "", 0), ESFSError);
  WriteFileBytes(dir / "new.txt", "new");
  EXPECT_THROW(sfs->StoreDiskFile("folder", dir / "new.txt", "", 0), ESFSError);
  {
    // A reader still holds a.txt here, so the store must fail; once the scope has closed it, the
    // same call goes through.
    TSFSFileStream open(sfs.get(), "a.txt", 0);
    EXPECT_THROW(sfs->StoreDiskFile("a.txt", dir / "new.txt", "", 0), ESFSError);
    EXPECT_EQ(sfs->LastError(), sfsCannotDelete);
  }
  EXPECT_EQ(Get("a.txt"), "old");
  sfs->StoreDiskFile("a.txt", dir / "new.txt", "", 0);
  EXPECT_EQ(Get("a.txt"), "new");
}

// Disk files of every size, at either level, come back byte for byte: empty, within a page,
// over the longest run of pages one write takes, just below and at the size from which files are
// mapped rather than read, and a short one read after a long one.
TEST_F(SingleFileSystemTest, StoresDiskFilesOfAnySizeByteForByte) {
  struct TCase {
    const char* name;
    size_t size;
    uint8_t level;
  };
  // 4064 bytes fill one page exactly; 1048575 and 1048576 lie on either side of the size from
  // which files are mapped; after.jpg follows a larger file, so bytes left over from that one
  // would show. The last two go through compression at level 1.
  const TCase cases[] = {
      {"empty.jpg", 0, 0},
      {"one.jpg", 1, 0},
      {"page.jpg", 4064, 0},
      {"runs.jpg", 5 * 1024 * 1024 + 123, 0},
      {"small.jpg", 9000, 0},
      {"below-map.jpg", 1024 * 1024 - 1, 0},
      {"mapped.jpg", 1024 * 1024, 0},
      {"after.jpg", 5000, 0},
      {"packed.jpg", 3 * 1024 * 1024 + 5, 1},
      {"packed-small.jpg", 700, 1},
  };
  std::mt19937 random(11);
  for (const TCase& c : cases) {
    std::string bytes(c.size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() % 7);  // compressible
    WriteFileBytes(dir / c.name, bytes);
    sfs->StoreDiskFile(c.name, dir / c.name, "", c.level);
  }
  // The checks run on a reopened container and after the last store, so a later store that damaged
  // an earlier file would be found too.
  sfs.reset();
  sfs = std::make_unique<TSingleFileSystem>(path, kReadWrite);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Get(c.name), ReadFileBytes(dir / c.name));
  }
}

}  // namespace
}  // namespace packages
