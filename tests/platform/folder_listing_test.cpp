/*
 * Lists real folders and checks the names, order and kinds that come back. ListFolder reports a
 * link as a link without following it, and IsFileOrLinkToFile then decides which entries may be
 * used as files. A folder that cannot be listed gives an empty result instead of an exception.
 */
#include "platform/folder_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Every kind of entry, listed by name in byte order with what lstat would say of it.
TEST(FolderListing, ListsEntriesInNameOrderWithTheirKinds) {
  testsupport::TempDir dir;
  const fs::path folder = dir / "folder";
  fs::create_directories(folder / "sub");
  testsupport::WriteFileBytes(folder / "b.jpg", "b");
  testsupport::WriteFileBytes(folder / "B.jpg", "B");
  testsupport::WriteFileBytes(folder / ".hidden", "h");
  testsupport::WriteFileBytes(dir / "outside.txt", "o");
  fs::create_symlink(dir / "outside.txt", folder / "link.txt");
  // The target does not exist, so only a look at the link itself can classify this entry.
  fs::create_symlink(dir / "missing.txt", folder / "dangling.txt");
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);

  std::vector<std::pair<std::string, TEntryKind>> listed;
  for (const TFolderEntry& entry : ListFolder(folder)) listed.emplace_back(entry.Name, entry.Kind);
  // In byte order "." (2E) comes before "B" (42) and "B" before "b" (62). The file system promises
  // no order of its own, so the listing has to sort.
  const std::vector<std::pair<std::string, TEntryKind>> expected = {
      {".hidden", TEntryKind::ekFile},  {"B.jpg", TEntryKind::ekFile},
      {"b.jpg", TEntryKind::ekFile},    {"dangling.txt", TEntryKind::ekLink},
      {"link.txt", TEntryKind::ekLink}, {"pipe", TEntryKind::ekOther},
      {"sub", TEntryKind::ekFolder},
  };
  EXPECT_EQ(listed, expected);

  // Only a link to a file counts as one where links are followed.
  std::vector<std::string> files;
  for (const TFolderEntry& entry : ListFolder(folder))
    if (IsFileOrLinkToFile(folder, entry)) files.push_back(entry.Name);
  // The dangling link drops out because its target is no file, and the pipe because it is neither
  // a file nor a link.
  EXPECT_EQ(files, (std::vector<std::string>{".hidden", "B.jpg", "b.jpg", "link.txt"}));
}

TEST(FolderListing, AFolderThatCannotBeReadListsNothing) {
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir / "file", "x");
  EXPECT_TRUE(ListFolder(dir / "missing").empty());
  EXPECT_TRUE(ListFolder(dir / "file").empty());
}

}  // namespace
}  // namespace platform
