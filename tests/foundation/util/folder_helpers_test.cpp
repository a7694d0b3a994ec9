/*
 * Checks the file and folder helpers, the classification of drives, the process list and number
 * parsing, mostly on real files in temporary folders. Most drive tests pass in a small imitation
 * of sysfs and a mounts table, so their results do not depend on the disks of the machine. Helpers
 * that retry pause through a replaceable sleeper, which CountedWaits swaps for a counter: a test
 * can then check the number of waits without spending the time.
 */
#include "foundation/util/folder_helpers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <filesystem>

#include "foundation/lang/locale_numbers.h"
#include "foundation/util/drive_kind.h"
#include "foundation/util/process_list.h"
#include "foundation/util/retry_wait.h"
#include "foundation/util/util.h"
#include "platform/file_stream.h"
#include "platform/number_text.h"
#include "support/failing_file_ops.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

// Counts the retry waits instead of sleeping; the hook runs at every wait.
class CountedWaits {
 public:
  explicit CountedWaits(std::function<void()> hook = {}) {
    // SetRetrySleeper hands back the sleeper it replaces and the destructor reinstalls it, so
    // nested counters have to end in reverse order. The lambda holds this, so the object must stay
    // where it was built.
    previous_ = SetRetrySleeper([this, hook](std::chrono::milliseconds pause) {
      EXPECT_EQ(pause, std::chrono::milliseconds(500));
      ++count;
      if (hook) hook();
    });
  }
  ~CountedWaits() { SetRetrySleeper(previous_); }
  int count = 0;

 private:
  TRetrySleeper previous_;
};

TEST(FolderHelpers, PathWithBackslash) {
  EXPECT_EQ(PathWithBackslash("/a/b"), fs::path("/a/b/"));
  EXPECT_EQ(PathWithBackslash("/a/b/"), fs::path("/a/b/"));
  // An empty path stays empty; a separator added to it would name the root folder.
  EXPECT_EQ(PathWithBackslash(""), fs::path(""));
}

TEST(FolderHelpers, CollapseDoubleBackslashes) {
  const std::pair<const char*, const char*> cases[] = {
      {"/a//b///c", "/a/b/c"},
      {"//server//share", "//server/share"},
      {"///x", "//x"},
      {"a/b", "a/b"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) {
    fs::path path = in;
    TUtil::CollapseDoubleBackslashes(path);
    EXPECT_EQ(path, fs::path(out)) << in;
  }
}

TEST(FolderHelpers, IsFolderWritable) {
  TempDir dir;
  EXPECT_TRUE(IsFolderWritable(dir.path()));
  EXPECT_FALSE(fs::exists(dir / "test_write"));
  // A file left over under the probe's name must not make the folder look unwritable; the check
  // removes it as well.
  WriteFileBytes(dir / "test_write", "old probe");
  EXPECT_TRUE(IsFolderWritable(dir.path()));
  EXPECT_FALSE(fs::exists(dir / "test_write"));
  EXPECT_FALSE(IsFolderWritable(dir / "missing"));
}

TEST(FolderHelpers, ForceDeleteFolderRemovesATreeWithReadOnlyFilesAndKeepsLinkTargets) {
  TempDir dir;
  TempDir outside;
  WriteFileBytes(outside / "keep.txt", "keep");
  fs::create_directories(dir / "tree/sub/deeper");
  WriteFileBytes(dir / "tree/readonly.txt", "x");
  fs::permissions(dir / "tree/readonly.txt", fs::perms::owner_read);
  WriteFileBytes(dir / "tree/sub/deeper/f", "y");
  // Removing an entry needs write permission on its folder, not on the entry. For an ordinary
  // user, deeper can go only after sub has been made writable again.
  fs::permissions(dir / "tree/sub", fs::perms::owner_read | fs::perms::owner_exec);
  // The link leads out of the tree: a deletion that followed it would take keep.txt along.
  fs::create_directory_symlink(outside.path(), dir / "tree/link");
  CountedWaits waits;
  EXPECT_TRUE(ForceDeleteFolder(dir / "tree"));
  EXPECT_FALSE(fs::exists(dir / "tree"));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  // No wait means that the first pass already removed everything.
  EXPECT_EQ(waits.count, 0);
}

TEST(FolderHelpers, ForceDeleteFolderOfMissingFolderIsTrueAtOnce) {
  TempDir dir;
  CountedWaits waits;
  EXPECT_TRUE(ForceDeleteFolder(dir / "none"));
  EXPECT_EQ(waits.count, 0);
}

// Entries of /proc cannot be deleted, not even by root: a folder that survives every pass.
TEST(FolderHelpers, UndeletableFolderRaisesAfterThreePasses) {
  const fs::path folder = "/proc/self/fdinfo";
  try {
    DeleteFolderTree(folder);
    FAIL() << "no error";
  } catch (const EFileOperation& error) {
    EXPECT_EQ(std::string(error.what()), "Error deleting  /proc/self/fdinfo/ \\ 0");
  }
  CountedWaits waits;
  try {
    // Unlike DeleteFolderTree, this gives up only after three counted waits, and then raises a
    // message of its own.
    ForceDeleteFolder(folder);
    FAIL() << "no error";
  } catch (const EFileOperation& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot removedir /proc/self/fdinfo/");
  }
  EXPECT_EQ(waits.count, 3);
}

TEST(FolderHelpers, SyncFolderFilesCopiesDifferentSizesAndKeepsTheSpecialFile) {
  TempDir source, target;
  WriteFileBytes(source / "changed.txt", "longer text");
  WriteFileBytes(target / "changed.txt", "short");
  WriteFileBytes(source / "same.txt", "AAAA");
  // Both files hold four bytes. Only the sizes are compared, so the different content goes
  // unnoticed and the target keeps BBBB.
  WriteFileBytes(target / "same.txt", "BBBB");
  WriteFileBytes(source / "new.txt", "new");
  WriteFileBytes(source / "Special.ini", "source special, longer");
  // The source, the target and the argument each spell the name differently, so keeping the
  // target's file depends on a comparison that ignores case.
  WriteFileBytes(target / "special.INI", "target");
  fs::create_directory(source / "sub");
  WriteFileBytes(source / "sub/inner.txt", "i");
  SyncFolderFiles(source.path(), target.path(), "SPECIAL.ini");
  EXPECT_EQ(ReadFileBytes(target / "changed.txt"), "longer text");
  EXPECT_EQ(ReadFileBytes(target / "same.txt"), "BBBB");
  EXPECT_EQ(ReadFileBytes(target / "new.txt"), "new");
  EXPECT_EQ(ReadFileBytes(target / "special.INI"), "target");
  EXPECT_FALSE(fs::exists(target / "sub"));

  TempDir empty;
  // The special file is protected only where the target already has one; into an empty folder it
  // is copied like the others.
  SyncFolderFiles(source.path(), empty.path(), "special.ini");
  EXPECT_EQ(ReadFileBytes(empty / "Special.ini"), "source special, longer");
}

TEST(FolderHelpers, ShellCopyFolderCopiesTheTreeIntoNewParents) {
  TempDir source, target;
  fs::create_directory(source / "sub");
  WriteFileBytes(source / "a.txt", "a");
  WriteFileBytes(source / "sub/b.txt", "b");
  const fs::path into = target / "x/y";
  EXPECT_TRUE(ShellCopyFolder(source.path(), into));
  EXPECT_EQ(ReadFileBytes(into / "a.txt"), "a");
  EXPECT_EQ(ReadFileBytes(into / "sub/b.txt"), "b");
  CountedWaits waits;
  EXPECT_FALSE(ShellCopyFolder(source / "missing", target / "z"));
  // A missing source costs one retry here, against the three waits of MoveFileRetry further down.
  EXPECT_EQ(waits.count, 1);
}

TEST(FolderHelpers, QuietFileSizeIsSixtyFourBit) {
  TempDir dir;
  const fs::path big = dir / "big.bin";
  WriteFileBytes(big, "");
  // The size is 5368709127. Cut to 32 bits it would read 1073741831, which is how a narrower type
  // on the way would show.
  fs::resize_file(big, (int64_t{5} << 30) + 7);  // sparse: no disk space used
  EXPECT_EQ(QuietFileSize(big), (int64_t{5} << 30) + 7);
  EXPECT_EQ(QuietFileSize(dir / "missing"), -1);
  // A folder gives 0, the same as an empty file, while a missing path gives -1: only the negative
  // value tells that nothing is there.
  EXPECT_EQ(QuietFileSize(dir.path()), 0);
}

TEST(FolderHelpers, MoveFileRetryReplacesTheTargetAndRetriesFailures) {
  TempDir dir;
  WriteFileBytes(dir / "a", "new");
  WriteFileBytes(dir / "b", "old");
  EXPECT_TRUE(MoveFileRetry(dir / "a", dir / "b"));
  EXPECT_EQ(ReadFileBytes(dir / "b"), "new");
  EXPECT_FALSE(fs::exists(dir / "a"));
  CountedWaits waits;
  EXPECT_FALSE(MoveFileRetry(dir / "missing", dir / "c"));
  // Failure is reported by the result and not by an exception, after three waits.
  EXPECT_EQ(waits.count, 3);
}

TEST(FolderHelpers, MoveFolderFilesTakesPlainFilesAndReplacesNothing) {
  TempDir source, target;
  WriteFileBytes(source / "plain", "p");
  WriteFileBytes(source / ".hidden", "h");
  WriteFileBytes(source / "exists", "source");
  WriteFileBytes(target / "exists", "target");
  fs::create_directory(source / "folder");
  TUtil::MoveFolderFiles(source.path(), target.path());
  EXPECT_EQ(ReadFileBytes(target / "plain"), "p");
  EXPECT_FALSE(fs::exists(source / "plain"));
  EXPECT_TRUE(fs::exists(source / ".hidden"));
  EXPECT_EQ(ReadFileBytes(target / "exists"), "target");
  EXPECT_TRUE(fs::exists(source / "folder"));
  EXPECT_FALSE(fs::exists(target / "folder"));
}

TEST(FolderHelpers, AppendTextToFileAppendsWindows1252Bytes) {
  TempDir dir;
  WriteFileBytes(dir / "log.txt", "line\r\n");
  AppendTextToFile(dir / "log.txt", "año");
  // The letter ñ takes two bytes in UTF-8 but arrives as the single byte F1, and no line end is
  // added. The escape stops before the o, which is not a hexadecimal digit.
  EXPECT_EQ(ReadFileBytes(dir / "log.txt"), "line\r\na\xF1o");
  // Appending does not create the file: it has to exist already.
  EXPECT_THROW(AppendTextToFile(dir / "missing.txt", "x"), platform::EFOpenError);
}

TEST(FolderHelpers, CopyFileWithProgressReportsAndReplaces) {
  TempDir dir;
  // The odd length leaves a short last piece. The four reports counted below fit pieces of 1 MiB:
  // three full ones up to 3145728, then the remaining 5 bytes, which makes 3145733. The reported
  // figure is the running total, not the size of the piece.
  const std::string bytes(3 * 1024 * 1024 + 5, 'q');
  WriteFileBytes(dir / "src", bytes);
  WriteFileBytes(dir / "dst", "old");
  std::vector<int64_t> done;
  EXPECT_TRUE(TUtil::CopyFileWithProgress(dir / "src", dir / "dst", true,
                                          [&](int64_t total, int64_t copied) {
                                            EXPECT_EQ(total, static_cast<int64_t>(bytes.size()));
                                            done.push_back(copied);
                                          }));
  EXPECT_EQ(ReadFileBytes(dir / "dst"), bytes);
  ASSERT_EQ(done.size(), 4u);
  EXPECT_EQ(done.back(), static_cast<int64_t>(bytes.size()));
  // The two failures differ: a target that cannot be created gives false, while a missing source
  // raises. An empty callback is accepted.
  EXPECT_FALSE(TUtil::CopyFileWithProgress(dir / "src", dir / "no/such/folder/dst", false, {}));
  EXPECT_THROW(TUtil::CopyFileWithProgress(dir / "none", dir / "dst", false, {}), EFileOperation);
}

TEST(FolderHelpers, CopyFileBytesStopsWhenProgressRaises) {
  TempDir dir;
  WriteFileBytes(dir / "src", std::string(3 * 1024 * 1024, 'q'));
  WriteFileBytes(dir / "dst", "old");
  int chunks = 0;
  EXPECT_THROW(TUtil::CopyFileBytes(dir / "src", dir / "dst",
                                    [&](int64_t, int64_t) {
                                      // The exception leaves the copy with its type intact. At the
                                      // second report part of the data has been copied, yet the
                                      // target still holds its old text.
                                      if (++chunks == 2) throw std::runtime_error("stop");
                                    }),
               std::runtime_error);
  EXPECT_EQ(chunks, 2);
  EXPECT_EQ(ReadFileBytes(dir / "dst"), "old");
}

// A copy failing at any of its file operations raises and leaves the old target as it was, or
// (failing at the folder's sync, after the rename) the whole new one; never part of it, and no
// temporary beside it.
TEST(FolderHelpers, CopyFileBytesFailingAtAnyStepKeepsTheOldTarget) {
  TempDir dir;
  const std::string bytes(2 * 1024 * 1024 + 7, 'q');
  WriteFileBytes(dir / "src", bytes);
  WriteFileBytes(dir / "dst", "old");
  // The number n picks the file operation that fails, one later on each round. The loop has no
  // limit of its own: it ends when a copy finishes before reaching operation n, so that nothing
  // failed. That last round is a complete copy, which the check after the loop relies on.
  for (int n = 0;; ++n) {
    testsupport::TFailingNth failing(n);
    bool thrown = false;
    {
      // The failing operations apply to this inner block only, so they are gone before the target
      // and the folder are examined.
      const platform::TScopedFileOps scope(failing);
      try {
        TUtil::CopyFileBytes(dir / "src", dir / "dst");
      } catch (const std::runtime_error&) {
        thrown = true;
      }
    }
    if (!failing.Failed()) break;
    EXPECT_TRUE(thrown) << n;
    const std::string target = ReadFileBytes(dir / "dst");
    EXPECT_TRUE(target == "old" || target == bytes) << n << ": " << target.size() << " bytes";
    // Two entries are src and dst; a third would be a temporary left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2)
        << n << ": no temporary stays";
  }
  EXPECT_EQ(ReadFileBytes(dir / "dst"), bytes);
}

TEST(FolderHelpers, SafeFileExists) {
  TempDir dir;
  WriteFileBytes(dir / "f", "");
  EXPECT_TRUE(SafeFileExists(dir / "f"));
  EXPECT_FALSE(SafeFileExists(dir / "g"));
  // Empty, relative and drive-letter paths answer false and do not raise.
  EXPECT_FALSE(SafeFileExists(""));
  EXPECT_FALSE(SafeFileExists("f"));
  EXPECT_FALSE(SafeFileExists("Q:\\photos\\a.jpg"));
}

TEST(DriveKind, KindsOfMounts) {
  // This folder plays the part of sysfs' list of disks: one subfolder per disk, with its flag in
  // the file removable. A partition such as sdb1 has no folder here, so its disk has to be worked
  // out from the device name. Nothing is written for sr0, whose kind must come from the mount's
  // type or device alone.
  TempDir sys;
  fs::create_directories(sys / "sdb");
  fs::create_directories(sys / "sda");
  WriteFileBytes(sys / "sdb/removable", "1\n");
  WriteFileBytes(sys / "sda/removable", "0\n");
  struct Case {
    const char *type, *device;
    uint8_t kind;
  } cases[] = {
      {"ext4", "/dev/sda2", dkFixed},   {"vfat", "/dev/sdb1", dkRemovable},
      {"iso9660", "/dev/sr0", dkCDROM}, {"nfs4", "server:/export", dkRemote},
      {"tmpfs", "tmpfs", dkRamDisk},    {"proc", "proc", dkUnknown},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DriveKindOfMount(c.type, c.device, sys.path()), c.kind) << c.type;
}

TEST(DriveKind, ListsTheMountsOfOneKind) {
  TempDir sys;
  fs::create_directories(sys / "sdb");
  fs::create_directories(sys / "sdc");
  WriteFileBytes(sys / "sdb/removable", "1\n");
  WriteFileBytes(sys / "sdc/removable", "1\n");
  // The mounts table writes a space as the octal escape 040, which has to come back as a space in
  // the path. The line with too few fields is skipped without ending the read, since the card
  // after it is still listed.
  WriteFileBytes(sys / "mounts",
                 "/dev/sda2 / ext4 rw 0 0\n"
                 "/dev/sdb1 /media/USB\\040STICK vfat rw 0 0\n"
                 "/dev/sr0 /media/cdrom iso9660 ro 0 0\n"
                 "truncated\n"
                 "/dev/sdc1 /media/card exfat rw 0 0\n");
  EXPECT_EQ(ListDrivesOfKind(dkRemovable, sys / "mounts", sys.path()),
            (std::vector<fs::path>{"/media/USB STICK", "/media/card"}));
  EXPECT_EQ(ListDrivesOfKind(dkCDROM, sys / "mounts", sys.path()),
            (std::vector<fs::path>{"/media/cdrom"}));
  // A mounts table that cannot be found gives an empty list, not an error.
  EXPECT_TRUE(ListDrivesOfKind(dkRemovable, sys / "none", sys.path()).empty());
}

// A USB disk that does not raise sysfs' removable flag is removable all the same, by its bus.
TEST(DriveKind, ADiskOnTheUsbBusIsRemovable) {
  TempDir sys;
  fs::create_directories(sys / "devices/pci0000:00/usb1/1-1/host6/target6:0:0/6:0:0:0");
  fs::create_directories(sys / "devices/pci0000:00/ata1/host0/target0:0:0/0:0:0:0");
  fs::create_directories(sys / "sdd");
  fs::create_directories(sys / "sda");
  WriteFileBytes(sys / "sdd/removable", "0\n");
  WriteFileBytes(sys / "sda/removable", "0\n");
  // As in sysfs, device is a link into the tree of buses. Both disks have the flag at 0, so the
  // only difference is usb1 in the path the link resolves to; the name sdd/device alone says
  // nothing about the bus.
  fs::create_directory_symlink(sys / "devices/pci0000:00/usb1/1-1/host6/target6:0:0/6:0:0:0",
                               sys / "sdd/device");
  fs::create_directory_symlink(sys / "devices/pci0000:00/ata1/host0/target0:0:0/0:0:0:0",
                               sys / "sda/device");
  EXPECT_EQ(DriveKindOfMount("exfat", "/dev/sdd1", sys.path()), dkRemovable);
  EXPECT_EQ(DriveKindOfMount("ext4", "/dev/sda2", sys.path()), dkFixed);
}

// Plugged media nothing mounts: each partition of a removable disk with a medium in it (the
// disk itself when it has none), but not an empty card reader or an optical drive.
TEST(DriveKind, ListsTheRemovableMediaNothingMounts) {
  TempDir sys;
  // Builds one disk as sysfs shows it. The size is in sectors of 512 bytes, so 15728640 is 7.5 GiB
  // and 0 means that no medium is inserted. A subfolder counts as a partition through the file
  // partition inside it.
  const auto disk = [&](const char* name, const char* removable, const char* size,
                        std::initializer_list<const char*> partitions) {
    fs::create_directories(sys / name);
    WriteFileBytes(sys / name / "removable", removable);
    WriteFileBytes(sys / name / "size", size);
    for (const char* partition : partitions) {
      fs::create_directories(sys / name / partition);
      WriteFileBytes(sys / name / partition / "partition", "1\n");
    }
  };
  disk("sda", "0\n", "500118192\n", {"sda1", "sda2"});
  disk("sdb", "1\n", "15728640\n", {"sdb1", "sdb2"});
  disk("sdc", "1\n", "0\n", {});
  disk("sdd", "1\n", "7864320\n", {});
  disk("sr0", "1\n", "2097152\n", {});
  WriteFileBytes(sys / "mounts",
                 "/dev/sda2 / ext4 rw 0 0\n"
                 "/dev/sdb2 /media/USB vfat rw 0 0\n");
  // Of the five disks, sda is fixed, sdc is empty and sr0 is optical. sdb2 is mounted, which
  // leaves its neighbour sdb1, and sdd has no partitions, so the disk itself is listed.
  EXPECT_EQ(ListUnmountedRemovable(sys / "mounts", sys.path()),
            (std::vector<fs::path>{"/dev/sdb1", "/dev/sdd"}));
}

TEST(DriveKind, NothingBehindAPathIsNoRootFolder) {
  EXPECT_EQ(GetDriveKind("/no/such/drive"), dkNoRootDir);
  // These ask the running system, which must have /proc and a tmpfs at /dev/shm mounted.
  EXPECT_EQ(GetDriveKind("/proc"), dkUnknown);
  EXPECT_EQ(GetDriveKind("/dev/shm"), dkRamDisk);
}

TEST(ProcessList, ListsThisProcess) {
  std::vector<TProc> list;
  const int added = GetProcessList(list);
  ASSERT_GT(added, 0);
  // The result is the number of entries added, which equals the size only because the list started
  // empty.
  EXPECT_EQ(list.size(), static_cast<size_t>(added));
  const auto self = std::find_if(list.begin(), list.end(), [](const TProc& p) {
    return p.ProcessId == static_cast<uint32_t>(getpid());
  });
  ASSERT_NE(self, list.end());
  // The name is that of the test program, so renaming the binary breaks this. It has 16
  // characters, one more than the short process name Linux keeps, so the whole name has to come
  // from elsewhere.
  EXPECT_EQ(self->ExeName, "foundation_tests");
}

TEST(LocaleNumbers, CommaAndPointAreTheSameUnderAnyLocale) {
  for (const char* locale : {"C", "es_ES.UTF-8", "en_US.UTF-8"}) {
    // setlocale changes nothing when the machine lacks the locale; the round then repeats the one
    // before.
    std::setlocale(LC_ALL, locale);
    EXPECT_DOUBLE_EQ(LocaleStrToFloat("3,5"), 3.5) << locale;
    EXPECT_DOUBLE_EQ(LocaleStrToFloat("3.5"), 3.5) << locale;
  }
  // The locale belongs to the whole process, so it is put back before later tests run.
  std::setlocale(LC_ALL, "C");
  float single = 0;
  // A text with both marks is refused, read neither as 1200.5 nor as 1.2. The variants differ only
  // in how they say so: an exception, zero, false or the caller's default.
  EXPECT_THROW(LocaleStrToFloat("1.200,5"), platform::EConvertError);
  EXPECT_EQ(LocaleStrToFloatOrZero("1.200,5"), 0);
  EXPECT_FALSE(TryLocaleStrToSingle("1.200,5", single));
  EXPECT_EQ(LocaleStrToSingleDef("1.200,5", 7.f), 7.f);
  EXPECT_TRUE(TryLocaleStrToSingle("2,25", single));
  EXPECT_EQ(single, 2.25f);
  // This fits a double but exceeds the largest float, about 3.4e38; it is refused and not turned
  // into infinity.
  EXPECT_FALSE(TryLocaleStrToSingle("1e300", single));
}

}  // namespace
}  // namespace foundation
