#include "platform/safe_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/file_ops.h"
#include "support/failing_file_ops.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using TContents = std::map<std::string, std::string>;

size_t EntriesIn(const std::filesystem::path& folder) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

TContents ContentsOf(const std::filesystem::path& folder) {
  TContents contents;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    contents[entry.path().filename().string()] = testsupport::ReadFileBytes(entry.path());
  return contents;
}

void WriteFolder(const std::filesystem::path& target, const TContents& contents) {
  TSafeFolder folder(target);
  for (const auto& [name, bytes] : contents) folder.WriteFile(name, bytes);
  folder.Commit();
}

const TContents kOld{{"a.txt", "old a"}, {"stale.txt", "only in the old one"}};
const TContents kNew{{"a.txt", "new a"}, {"b.txt", "new b"}};

TEST(SafeFolder, CreatesAFolderAndReplacesAnOldOneWhole) {
  testsupport::TempDir dir;
  const auto target = dir / "book";
  WriteFolder(target, kOld);
  EXPECT_EQ(ContentsOf(target), kOld);
  WriteFolder(target, kNew);
  EXPECT_EQ(ContentsOf(target), kNew);
  EXPECT_EQ(EntriesIn(dir.path()), 1u) << "nothing is left beside the folder";
}

TEST(SafeFolder, ATargetEndingInASeparatorNamesTheFolder) {
  testsupport::TempDir dir;
  WriteFolder(dir.path() / "book" / "", kNew);
  EXPECT_EQ(ContentsOf(dir / "book"), kNew);
  EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

TEST(SafeFolder, WithoutCommitTheFreshFolderGoesAndTheOldOneStays) {
  testsupport::TempDir dir;
  const auto target = dir / "book";
  WriteFolder(target, kOld);
  {
    TSafeFolder folder(target);
    folder.WriteFile("a.txt", "half done");
  }
  EXPECT_EQ(ContentsOf(target), kOld);
  EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

// Each operation of a whole write fails in turn: the old folder stays as it was, or the new one
// is in place complete; no half-built folder is ever at the target.
TEST(SafeFolder, AFailureAtAnyStepLeavesTheOldFolderOrTheWholeNewOne) {
  testsupport::TempDir dir;
  const auto target = dir / "book";
  for (int step = 0;; ++step) {
    std::filesystem::remove_all(target);
    WriteFolder(target, kOld);
    testsupport::TFailingNth failing(step);
    bool threw = false;
    {
      TScopedFileOps scoped(failing);
      try {
        WriteFolder(target, kNew);
      } catch (const EFileWriteError&) {
        threw = true;
      }
    }
    const TContents now = ContentsOf(target);
    EXPECT_TRUE(now == kOld || now == kNew) << "step " << step;
    EXPECT_EQ(threw, failing.Failed()) << "step " << step;
    EXPECT_EQ(EntriesIn(dir.path()), 1u) << "step " << step;
    if (!failing.Failed()) break;
  }
}

// A target reached through a link is the folder it leads to: it is replaced whole and the link
// stays; a file at the target is no folder to replace.
TEST(SafeFolder, ASaveThroughALinkReplacesTheFolderItLeadsTo) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir / "real");
  WriteFolder(dir / "real" / "book", kOld);
  std::filesystem::create_directory_symlink("real/book", dir / "book");
  WriteFolder(dir / "book", kNew);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "book"));
  EXPECT_EQ(ContentsOf(dir / "real" / "book"), kNew);
  EXPECT_EQ(EntriesIn(dir.path()), 2u);
  EXPECT_EQ(EntriesIn(dir / "real"), 1u);

  testsupport::WriteFileBytes(dir / "file", "a file");
  try {
    WriteFolder(dir / "file", kNew);
    FAIL();
  } catch (const EFileWriteError& e) {
    EXPECT_EQ(e.Error(), ENOTDIR);
  }
  EXPECT_EQ(testsupport::ReadFileBytes(dir / "file"), "a file");
}

void MakeOldFolder(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder / "pages");
  testsupport::WriteFileBytes(folder / "pages" / "page1.jpg", "left by a killed export");
  std::filesystem::last_write_time(
      folder, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
}

// Fresh and aside folders that killed writers left beside the target go at the next write; a
// live writer's folder, one just made, other names and an aside folder that is the only copy
// of a missing target stay.
TEST(SafeFolder, TheNextWriteRemovesTheFoldersKilledWritersLeft) {
  testsupport::TempDir dir;
  const auto target = dir / "book";
  const std::vector<std::string> stale = {".book.k3x9a0qz.new", ".book.00000000.old"};
  const std::vector<std::string> others = {".book.K3X9A0QZ.new", ".book.short.new",
                                           ".other.k3x9a0qz.new", ".book.k3x9a0qz.tmp"};
  for (const auto& name : stale) MakeOldFolder(dir / name);
  for (const auto& name : others) MakeOldFolder(dir / name);
  const auto young = dir / ".book.abcdefgh.new";
  std::filesystem::create_directory(young);
  TSafeFolder live(target);

  WriteFolder(target, kOld);  // no target yet: the aside folder may be its only copy
  EXPECT_TRUE(std::filesystem::exists(dir / stale[1]));
  WriteFolder(target, kNew);
  EXPECT_EQ(ContentsOf(target), kNew);
  for (const auto& name : stale) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
  for (const auto& name : others) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
  EXPECT_TRUE(std::filesystem::exists(live.TempPath())) << "a live writer keeps its folder";
  EXPECT_TRUE(std::filesystem::exists(young)) << "a folder just made is no leftover";
  live.WriteFile("a.txt", "live");
  live.Commit();
  EXPECT_EQ(ContentsOf(target), (TContents{{"a.txt", "live"}}));
}

}  // namespace
}  // namespace platform
