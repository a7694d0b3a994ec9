#include "platform/safe_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_ops.h"
#include "support/failing_file_ops.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

// Fails the chosen operation once it has been called `after` times.
class TFailingOps : public TFileOps {
 public:
  enum TStep { kOpen, kWrite, kSync, kRename };
  TFailingOps(TStep step, int after = 0) : FStep(step), FAfter(after) {}

  int Open(const std::filesystem::path& p, int flags, mode_t mode) override {
    MaybeFail(kOpen);
    return TFileOps::Open(p, flags, mode);
  }
  void Write(int fd, const void* d, size_t n, const std::filesystem::path& p) override {
    MaybeFail(kWrite);
    TFileOps::Write(fd, d, n, p);
  }
  void Sync(int fd, const std::filesystem::path& p) override {
    MaybeFail(kSync);
    TFileOps::Sync(fd, p);
  }
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    MaybeFail(kRename);
    TFileOps::Rename(from, to);
  }

 private:
  void MaybeFail(TStep step) {
    if (step == FStep && FAfter-- == 0) throw EFileWriteError("injected failure", ENOSPC);
  }
  TStep FStep;
  int FAfter;
};

size_t EntriesIn(const std::filesystem::path& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

TEST(SafeFile, WritesANewFileAndReplacesAnOldOne) {
  testsupport::TempDir dir;
  const auto target = dir / "out.txt";
  SafeSaveFile(target, "first");
  EXPECT_EQ(testsupport::ReadFileBytes(target), "first");
  SafeSaveFile(target, "second, longer");
  EXPECT_EQ(testsupport::ReadFileBytes(target), "second, longer");
  EXPECT_EQ(EntriesIn(dir.path()), 1u);  // no temporary file left
}

TEST(SafeFile, AFailedStepLeavesTheOldFileIntact) {
  struct Case {
    TFailingOps::TStep step;
    int after;
    const char* what;
  };
  const Case cases[] = {
      {TFailingOps::kOpen, 0, "creating the temporary file"},
      {TFailingOps::kWrite, 0, "writing"},
      {TFailingOps::kSync, 0, "syncing the file"},
      {TFailingOps::kRename, 0, "renaming"},
  };
  for (const Case& c : cases) {
    testsupport::TempDir dir;
    const auto target = dir / "album.def";
    testsupport::WriteFileBytes(target, "old contents");
    TFailingOps ops(c.step, c.after);
    TScopedFileOps scoped(ops);
    EXPECT_THROW(SafeSaveFile(target, "new contents"), EFileWriteError) << c.what;
    EXPECT_EQ(testsupport::ReadFileBytes(target), "old contents") << c.what;
    EXPECT_EQ(EntriesIn(dir.path()), 1u) << c.what;
  }
}

TEST(SafeFile, CreatingKeepsAFileThatIsAlreadyThere) {
  testsupport::TempDir dir;
  const auto target = dir / "user.key";
  EXPECT_TRUE(SafeCreateFile(target, "first", 0600));
  EXPECT_FALSE(SafeCreateFile(target, "second", 0600));
  EXPECT_EQ(testsupport::ReadFileBytes(target), "first");
  EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

TEST(SafeFile, UncommittedFileIsDiscarded) {
  testsupport::TempDir dir;
  const auto target = dir / "x.bin";
  testsupport::WriteFileBytes(target, "keep");
  {
    TSafeFile f(target);
    f.Write("half");
  }
  EXPECT_EQ(testsupport::ReadFileBytes(target), "keep");
  EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

TEST(SafeFile, ALibraryMayWriteTheTemporaryFileByName) {
  testsupport::TempDir dir;
  const auto target = dir / "lib.out";
  TSafeFile f(target);
  // Replaced rather than written in place, as some libraries do.
  std::filesystem::remove(f.TempPath());
  testsupport::WriteFileBytes(f.TempPath(), "by name");
  f.Commit();
  EXPECT_EQ(testsupport::ReadFileBytes(target), "by name");
}

TEST(SafeFile, KeepsTheReplacedFilesModeOrTakesTheAskedOne) {
  testsupport::TempDir dir;
  const auto target = dir / "secret";
  SafeSaveFile(target, "k", 0600);
  struct stat st;
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  SafeSaveFile(target, "k2");
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Temporaries of the same target left by killed writers go at the next save; one that a live
// writer holds, and every other name, stay.
TEST(SafeFile, TheNextSaveRemovesStaleTemporariesOfItsTarget) {
  testsupport::TempDir dir;
  const std::filesystem::path target = dir.path() / "album.stor";
  const std::vector<std::string> stale = {".album.stor.k3x9a0qz.tmp", ".album.stor.00000000.tmp"};
  const std::vector<std::string> others = {".album.stor.K3X9A0QZ.tmp", ".album.stor.short.tmp",
                                           ".other.stor.k3x9a0qz.tmp", "album.stor.k3x9a0qz.tmp",
                                           ".album.stor.k3x9a0qz.tmp.keep"};
  const auto hourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& name : stale) {
    testsupport::WriteFileBytes(dir.path() / name, "partial");
    std::filesystem::last_write_time(dir.path() / name, hourAgo);
  }
  for (const auto& name : others) {
    testsupport::WriteFileBytes(dir.path() / name, "other");
    std::filesystem::last_write_time(dir.path() / name, hourAgo);
  }
  // Just made by a writer that has not locked it yet.
  const std::filesystem::path young = dir.path() / ".album.stor.abcdefgh.tmp";
  testsupport::WriteFileBytes(young, "being written");
  TSafeFile live(target);
  SafeSaveFile(target, "new");
  EXPECT_EQ(testsupport::ReadFileBytes(target), "new");
  for (const auto& name : stale) EXPECT_FALSE(std::filesystem::exists(dir.path() / name)) << name;
  for (const auto& name : others) EXPECT_TRUE(std::filesystem::exists(dir.path() / name)) << name;
  EXPECT_TRUE(std::filesystem::exists(live.TempPath())) << "a live writer keeps its file";
  EXPECT_TRUE(std::filesystem::exists(young)) << "a temporary just made is no leftover";
  live.Write("live");
  live.Commit();
  EXPECT_EQ(testsupport::ReadFileBytes(target), "live");
}

// Starts another save of the same target at one step of a save under way: its sweep for stale
// temporaries runs while the first save reopens its file, renames it or links it.
class TIntruderOps : public TFileOps {
 public:
  enum TStep { kReopen, kRename, kLink };
  TIntruderOps(TStep step, std::filesystem::path target)
      : FStep(step), FTarget(std::move(target)) {}

  int Open(const std::filesystem::path& p, int flags, mode_t mode) override {
    const int fd = TFileOps::Open(p, flags, mode);
    if (flags == O_RDONLY) Intrude(kReopen);
    return fd;
  }
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    Intrude(kRename);
    TFileOps::Rename(from, to);
  }
  void Link(const std::filesystem::path& from, const std::filesystem::path& to) override {
    Intrude(kLink);
    TFileOps::Link(from, to);
  }

 private:
  void Intrude(TStep step) {
    if (step != FStep || FBusy) return;
    FBusy = true;
    TSafeFile other(FTarget);  // given up: only its sweep counts
    FBusy = false;
  }
  TStep FStep;
  std::filesystem::path FTarget;
  bool FBusy = false;
};

TEST(SafeFile, AnotherSaveStartingMeanwhileLeavesTheTemporaryOfOneUnderWay) {
  struct Case {
    const char* name;
    TIntruderOps::TStep step;
    bool create;
  };
  for (const Case& c : {Case{"reopen to sync", TIntruderOps::kReopen, false},
                        Case{"rename", TIntruderOps::kRename, false},
                        Case{"reopen to sync a new file", TIntruderOps::kReopen, true},
                        Case{"link", TIntruderOps::kLink, true}}) {
    testsupport::TempDir dir;
    const auto target = dir / "out.txt";
    TIntruderOps ops(c.step, target);
    {
      TScopedFileOps scoped(ops);
      if (c.create)
        EXPECT_NO_THROW(EXPECT_TRUE(SafeCreateFile(target, "saved"))) << c.name;
      else
        EXPECT_NO_THROW(SafeSaveFile(target, "saved")) << c.name;
    }
    EXPECT_EQ(testsupport::ReadFileBytes(target), "saved") << c.name;
    EXPECT_EQ(EntriesIn(dir.path()), 1u) << c.name;
  }
}

// A target reached through links is the file they lead to: it gets the new bytes, every link
// stays a link, and the temporary lies beside the file replaced, not beside the link.
TEST(SafeFile, ASaveThroughLinksReplacesTheFileTheyLeadTo) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir / "real");
  std::filesystem::create_directories(dir / "links");
  const auto file = dir / "real" / "album.def";
  testsupport::WriteFileBytes(file, "old");
  std::filesystem::create_symlink("../real/album.def", dir / "links" / "first");
  std::filesystem::create_symlink("first", dir / "links" / "second");
  TSafeFile save(dir / "links" / "second");
  EXPECT_EQ(save.Target(), dir / "links" / ".." / "real" / "album.def");
  EXPECT_EQ(save.TempPath().parent_path(), save.Target().parent_path());
  save.Write("new");
  save.Commit();
  EXPECT_EQ(testsupport::ReadFileBytes(file), "new");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "links" / "first"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "links" / "second"));
  EXPECT_EQ(EntriesIn(dir / "real"), 1u);
  EXPECT_EQ(EntriesIn(dir / "links"), 2u);
}

// A link that leads nowhere yet makes the file it names; one that leads to itself is an error.
TEST(SafeFile, ALinkToNoFileMakesItAndALoopIsRefused) {
  testsupport::TempDir dir;
  std::filesystem::create_symlink("made.txt", dir / "link");
  SafeSaveFile(dir / "link", "made");
  EXPECT_EQ(testsupport::ReadFileBytes(dir / "made.txt"), "made");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
  std::filesystem::create_symlink("loop", dir / "loop");
  try {
    SafeSaveFile(dir / "loop", "x");
    FAIL();
  } catch (const EFileWriteError& e) {
    EXPECT_EQ(e.Error(), ELOOP);
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "loop"));
}

// Each file operation of a save through a link fails in turn: the file it leads to keeps its old
// bytes (or has the new ones whole), the link stays, and no temporary is left.
TEST(SafeFile, AFailureAtAnyStepThroughALinkLeavesTheOldFile) {
  testsupport::TempDir dir;
  const auto file = dir / "album.def";
  std::filesystem::create_symlink("album.def", dir / "link");
  for (int step = 0;; ++step) {
    testsupport::WriteFileBytes(file, "old contents");
    testsupport::TFailingNth failing(step);
    {
      TScopedFileOps scoped(failing);
      try {
        SafeSaveFile(dir / "link", "new contents");
      } catch (const EFileWriteError&) {
      }
    }
    const std::string now = testsupport::ReadFileBytes(file);
    EXPECT_TRUE(now == "old contents" || now == "new contents") << "step " << step;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link")) << "step " << step;
    EXPECT_EQ(EntriesIn(dir.path()), 2u) << "step " << step;
    if (!failing.Failed()) {
      EXPECT_EQ(now, "new contents");
      break;
    }
  }
}

// A pipe at the target takes the bytes straight and stays a pipe; a folder is refused.
TEST(SafeFile, APipeIsWrittenStraightAndAFolderIsRefused) {
  testsupport::TempDir dir;
  const auto pipe = dir / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // The reader is there first, so the save's open does not wait for one.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  SafeSaveFile(pipe, "through the pipe");
  char received[64] = {};
  const ssize_t n = ::read(reader, received, sizeof received);
  ::close(reader);
  EXPECT_EQ(std::string(received, n > 0 ? static_cast<size_t>(n) : 0), "through the pipe");
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
  EXPECT_EQ(EntriesIn(dir.path()), 1u);

  std::filesystem::create_directory(dir / "folder");
  try {
    SafeSaveFile(dir / "folder", "x");
    FAIL();
  } catch (const EFileWriteError& e) {
    EXPECT_EQ(e.Error(), EISDIR);
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
  EXPECT_EQ(EntriesIn(dir / "folder"), 0u);
}

// A copy from an open file comes in steps of at most the size asked, from where the source's
// offset stands, whether the kernel copies it (a file) or a buffer does (a pipe); 0 ends it.
TEST(SafeFile, CopiesFromAnOpenFileOrPipeInSteps) {
  testsupport::TempDir dir;
  const std::string bytes = std::string(300000, 'a') + std::string(5, 'z');
  testsupport::WriteFileBytes(dir / "source", "skip" + bytes);
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  ASSERT_EQ(::write(pipeEnds[1], bytes.data(), 65536), 65536);
  ::close(pipeEnds[1]);
  struct Case {
    const char* what;
    int from;
    std::string expected;
  };
  const int file = ::open((dir / "source").c_str(), O_RDONLY);
  ASSERT_EQ(::lseek(file, 4, SEEK_SET), 4);
  const Case cases[] = {{"a file", file, bytes}, {"a pipe", pipeEnds[0], bytes.substr(0, 65536)}};
  for (const Case& c : cases) {
    const auto target = dir / "copy";
    TSafeFile copy(target);
    size_t steps = 0;
    while (const size_t n = copy.CopyFrom(c.from, 100000)) {
      EXPECT_LE(n, 100000u) << c.what;
      ++steps;
    }
    copy.Commit();
    ::close(c.from);
    EXPECT_EQ(testsupport::ReadFileBytes(target), c.expected) << c.what;
    EXPECT_GE(steps, (c.expected.size() + 99999) / 100000) << c.what;
  }
}

// The page cache's count of a file's pages that wait to be written (cachestat(2)); nothing where
// the kernel cannot tell.
std::optional<uint64_t> DirtyPages(const std::filesystem::path& file) {
  struct {
    uint64_t Offset = 0, Length = 0;  // 0: up to the end
  } range;
  struct {
    uint64_t Cached, Dirty, Writeback, Evicted, RecentlyEvicted;
  } stat{};
  constexpr long kCachestat = 451;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  const long done = ::syscall(kCachestat, fd, &range, &stat, 0);
  ::close(fd);
  if (done != 0) return std::nullopt;
  return stat.Dirty;
}

// A copy's bytes head for the disk as they are copied, not all at the commit's sync.
TEST(SafeFile, ACopyStartsWritingItsBytesBeforeTheCommit) {
  testsupport::TempDir dir;
  struct statfs fs {};
  if (::statfs(dir.path().c_str(), &fs) != 0 || fs.f_type == TMPFS_MAGIC)
    GTEST_SKIP() << "the temporary folder has no disk behind it";
  const std::string bytes(4 << 20, 'c');
  testsupport::WriteFileBytes(dir / "source", bytes);
  TSafeFile copy(dir / "copy");
  const int source = ::open((dir / "source").c_str(), O_RDONLY | O_CLOEXEC);
  while (copy.CopyFrom(source, 1 << 20) > 0) {
  }
  ::close(source);
  const std::optional<uint64_t> dirty = DirtyPages(copy.TempPath());
  if (!dirty) GTEST_SKIP() << "the kernel does not count a file's dirty pages (cachestat)";
  EXPECT_EQ(*dirty, 0u);
  copy.Commit();
  EXPECT_EQ(testsupport::ReadFileBytes(dir / "copy"), bytes);
}

TEST(SafeFile, MissingFolderIsAClearError) {
  testsupport::TempDir dir;
  try {
    SafeSaveFile(dir / "no" / "file", "x");
    FAIL();
  } catch (const EFileWriteError& e) {
    EXPECT_NE(std::string(e.what()).find("file"), std::string::npos);
    EXPECT_EQ(e.Error(), ENOENT);
  }
}

}  // namespace
}  // namespace platform
