/*
 * Checks that a stored relative name, written with either slash, becomes a path below a base
 * folder or is refused with EUnsafePath. The first two tests judge the name alone through
 * ContainedRelativePath. The later ones set up real folders, files and links in temporary
 * directories, since ContainedPath also looks at what stands on disk along the way.
 */
#include "platform/contained_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/files.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

TEST(ContainedPath, ConvertsStoredNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"IMA_SRC\\photo.jpg", "IMA_SRC/photo.jpg"},
      {"a/b\\c", "a/b/c"},
      {"a\\\\b", "a/b"},
      {".\\a\\.\\b", "a/b"},
      {"dir\\", "dir"},
      {"file..name.txt", "file..name.txt"},
  };
  for (const auto& [stored, rel] : cases) {
    EXPECT_EQ(ContainedRelativePath(stored), std::filesystem::path(rel)) << stored;
  }
}

TEST(ContainedPath, RefusesNamesThatLeaveTheFolder) {
  using namespace std::string_literals;
  // The s suffix keeps the length of a literal, so "a\0b" arrives with its zero byte instead of
  // being cut to "a". A name such as "a/b/.." is refused although it would resolve to "a".
  for (const std::string& bad :
       {"/etc/passwd"s, "\\Windows\\x"s, "\\\\server\\share\\x"s, "C:\\x"s, "C:x"s, "..\\x"s,
        "a/../../x"s, "a\\..\\b"s, "a/b/.."s, "file.txt:stream"s, ""s, "."s, "\\"s, "a\0b"s}) {
    EXPECT_THROW(ContainedRelativePath(bad), EUnsafePath) << bad;
  }
}

TEST(ContainedPath, JoinsBelowTheBase) {
  testsupport::TempDir dir;
  std::filesystem::create_directory(dir / "IMA_SRC");
  testsupport::WriteFileBytes(dir / "IMA_SRC" / "a.jpg", "x");
  EXPECT_EQ(ContainedPath(dir.path(), "IMA_SRC\\a.jpg"), dir / "IMA_SRC" / "a.jpg");
  // Neither "new" nor "sub" exists, so missing parts are no reason to refuse.
  EXPECT_EQ(ContainedPath(dir.path(), "new\\sub\\b.jpg"), dir / "new" / "sub" / "b.jpg");
}

TEST(ContainedPath, RefusesLinksAndSpecialFilesOnDisk) {
  testsupport::TempDir dir, outside;
  std::filesystem::create_directory_symlink(outside.path(), dir / "link");
  // The target "f" is not created, so a check that followed the link would find nothing there.
  std::filesystem::create_symlink(outside / "f", dir / "flink");
  testsupport::WriteFileBytes(dir / "plain", "x");
  EXPECT_THROW(ContainedPath(dir.path(), "link\\x"), EUnsafePath);
  EXPECT_THROW(ContainedPath(dir.path(), "link"), EUnsafePath);
  EXPECT_THROW(ContainedPath(dir.path(), "flink"), EUnsafePath);
  EXPECT_THROW(ContainedPath(dir.path(), "plain\\below"), EUnsafePath);  // a file is no folder
  EXPECT_THROW(ContainedPath("/dev", "null"), EUnsafePath);
}

}  // namespace
}  // namespace platform
