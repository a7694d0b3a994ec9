// Undo copies of pictures: keyed by folder, linked, and whole after any failure.
#include "album/document/undo_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "../album_test_support.h"
#include "album/failing_file_ops.h"
#include "platform/file_ops.h"
#include "support/files.h"

namespace album {
namespace {

namespace fs = std::filesystem;
using albumtest::TFailingOps;

// Writes small pictures of one name into two folders, keeps undo copies of them and checks the
// copies' paths, bytes and inodes. The constructor opens the album's working folder first, and the
// tests then go through KeepUndoCopy, UndoCopyPath and RestoreUndoCopy. Failures are injected by
// swapping the platform's file operations for a scoped object, so the bytes are compared with what
// was on disk before the failed call.
class UndoCopy : public albumtest::AlbumTest {
 protected:
  UndoCopy() {
    Document().OpenWorkDir(dir_ / "album");
    fs::create_directories(dir_ / "one");
    fs::create_directories(dir_ / "two");
  }
  fs::path Picture(const std::string& folder, const std::string& bytes) {
    const fs::path file = dir_ / folder / "photo.jpg";
    testsupport::WriteFileBytes(file, bytes);
    return file;
  }
  // Two names with one inode number are one file on the disk, which tells a hard link from a byte
  // copy. A failed stat gives 0.
  static ino_t Inode(const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
  }
};

TEST_F(UndoCopy, PicturesOfOneNameFromTwoFoldersKeepTheirOwnCopies) {
  const fs::path one = Picture("one", "first"), two = Picture("two", "second");
  KeepUndoCopy(one.string(), {});
  KeepUndoCopy(two.string(), {});
  EXPECT_NE(UndoCopyPath(one.string(), {}), UndoCopyPath(two.string(), {}));
  EXPECT_EQ(UndoCopyPath(one.string(), {}).filename(), "UNDO_photo.jpg");
  EXPECT_EQ(testsupport::ReadFileBytes(UndoCopyPath(one.string(), {})), "first");
  EXPECT_EQ(testsupport::ReadFileBytes(UndoCopyPath(two.string(), {})), "second");
  EXPECT_EQ(UndoCopyPath("photo.jpg", dir_ / "one"), UndoCopyPath(one.string(), {}))
      << "a relative name is taken under its base";
}

TEST_F(UndoCopy, ACopyIsAHardLinkThatOutlivesThePicture) {
  const fs::path one = Picture("one", "first");
  KeepUndoCopy(one.string(), {});
  const fs::path copy = UndoCopyPath(one.string(), {});
  EXPECT_EQ(Inode(copy), Inode(one));
  fs::remove(one);
  EXPECT_EQ(testsupport::ReadFileBytes(copy), "first");
}

TEST_F(UndoCopy, AcrossFileSystemsTheBytesAreCopied) {
  const fs::path one = Picture("one", "first");
  // EXDEV is the error a hard link gives between two file systems, so the fallback to copying runs
  // although both folders lie under dir_.
  TFailingOps crossDevice(TFailingOps::kLink, EXDEV);
  {
    platform::TScopedFileOps scoped(crossDevice);
    KeepUndoCopy(one.string(), {});
  }
  const fs::path copy = UndoCopyPath(one.string(), {});
  EXPECT_EQ(testsupport::ReadFileBytes(copy), "first");
  EXPECT_NE(Inode(copy), Inode(one));
}

// Each call of the link, and of the byte copy across file systems, failed in turn.
TEST_F(UndoCopy, AFailedCopyLeavesTheOlderCopyWhole) {
  const fs::path one = Picture("one", "new");
  const fs::path copy = UndoCopyPath(one.string(), {});
  fs::create_directories(copy.parent_path());
  auto expectOldCopy = [&](platform::TFileOps& ops) {
    // The old copy is laid down before the failing operations are installed, so that only
    // KeepUndoCopy meets them. Removing the name first also keeps "old" from being written through
    // a link into the picture itself.
    fs::remove(copy);
    testsupport::WriteFileBytes(copy, "old");
    platform::TScopedFileOps scoped(ops);
    // Nothing catches here: a failure inside KeepUndoCopy must not reach the caller as an
    // exception.
    KeepUndoCopy(one.string(), {});
    EXPECT_EQ(testsupport::ReadFileBytes(copy), "old");
  };
  for (auto step : TFailingOps::kLinkSteps) {
    SCOPED_TRACE(step);
    TFailingOps ops(step);
    expectOldCopy(ops);
  }
  // The link is refused as across file systems, then one call of the byte copy fails.
  struct TCrossDeviceFailing : TFailingOps {
    using TFailingOps::TFailingOps;
    // This override replaces the base's link step, so the step given to the constructor can only
    // strike in the byte copy that follows.
    void Link(const fs::path&, const fs::path&) override {
      throw platform::EFileWriteError("other file system", EXDEV);
    }
  };
  for (auto step : TFailingOps::kSteps) {
    SCOPED_TRACE(step);
    TCrossDeviceFailing ops(step);
    expectOldCopy(ops);
  }
  EXPECT_EQ(fs::directory_iterator(copy.parent_path())->path(), copy) << "no temporary left";
}

TEST_F(UndoCopy, RestoringImportsTheCopyUnderAWorkingName) {
  const fs::path one = Picture("one", "first");
  KeepUndoCopy(one.string(), {});
  // With the picture gone, "first" can only come from the undo copy.
  fs::remove(one);
  const std::string working = RestoreUndoCopy(Document(), one.string());
  ASSERT_FALSE(working.empty());
  EXPECT_EQ(fs::path(working).parent_path(), Document().GetImaSrcDir());
  EXPECT_EQ(testsupport::ReadFileBytes(working), "first");
  // Both pictures are called photo.jpg, but only folder "one" has a copy, and a missing copy is
  // reported by an empty name rather than an exception.
  EXPECT_EQ(RestoreUndoCopy(Document(), (dir_ / "two" / "photo.jpg").string()), "")
      << "no copy of that folder's picture";
}

}  // namespace
}  // namespace album
