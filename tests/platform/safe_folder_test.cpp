#include "platform/safe_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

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

}  // namespace
}  // namespace platform
