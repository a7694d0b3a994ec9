// pbtool pkg save through the program itself.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "packages/container_used_bytes.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::WriteFileBytes;

// The exit status of pbtool pkg save; limitKb bounds the size of any file it writes.
int Save(const fs::path& store, const fs::path& work, uintmax_t limitKb = 0) {
  std::string command = "'" PB_PBTOOL_EXECUTABLE "' pkg save '" + store.string() + "' '" +
                        work.string() + "' >/dev/null 2>&1";
  if (limitKb > 0) command = "ulimit -f " + std::to_string(limitKb) + "; exec " + command;
  return std::system(command.c_str());
}

std::string Noise(size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// A save stopped part way (by the file size limit here, as a full disk or a kill stops it)
// leaves the store as it was in every page it uses: the new picture went into pages free before
// the save, or past its end.
TEST(PbtoolPkgSave, ASaveStoppedPartWayLeavesTheStoreAsItWas) {
  const testsupport::TempDir dir;
  const fs::path work = dir / "work";
  const fs::path store = dir / "album.nvc2";
  fs::create_directories(work / "IMA_SRC");
  fs::create_directories(work / "THUMBS");
  WriteFileBytes(work / "IMA_SRC" / "a.jpg", "first picture");
  WriteFileBytes(work / "THUMBS" / "page_1.jpg", "first thumbnail");
  WriteFileBytes(work / "session.ini", "[S]\nk=1\n");
  WriteFileBytes(work / "fonts.dat", "fonts");
  WriteFileBytes(work / "album.def", "<album/>");
  ASSERT_EQ(Save(store, work), 0);
  const std::string saved = packages::testing::UsedContainerBytes(store);

  WriteFileBytes(work / "IMA_SRC" / "b.jpg", Noise(3000000));
  const int stopped = Save(store, work, fs::file_size(store) / 1024 + 64);
  EXPECT_FALSE(WIFEXITED(stopped) && WEXITSTATUS(stopped) == 0);
  EXPECT_TRUE(packages::testing::UsedContainerBytes(store) == saved) << "the store is untouched";
  EXPECT_EQ(Save(store, work), 0) << "the store still opens";
  EXPECT_GT(fs::file_size(store), 3000000u);
}

}  // namespace
