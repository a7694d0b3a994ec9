#include "platform/scratch_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/file_ops.h"
#include "support/failing_file_ops.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The file is written whole, over an earlier one too, and nothing else is left in its folder.
TEST(ScratchFile, WritesTheWholeFileAndLeavesNothingElse) {
  testsupport::TempDir dir;
  const fs::path file = dir / "0B.bmp";
  platform::WriteScratchFile(file, "first");
  platform::WriteScratchFile(file, "second copy");
  EXPECT_EQ(testsupport::ReadFileBytes(file), "second copy");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

size_t Entries(const fs::path& folder) {
  return static_cast<size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Each operation of write fails in turn: the error comes out, the file keeps "first", the
// folder holds only what it held, and at the end write puts "second copy" in place.
void ExpectEachFailureLeavesTheEarlierFile(const std::function<void()>& write,
                                           const fs::path& file) {
  platform::WriteScratchFile(file, "first");
  const size_t entries = Entries(file.parent_path());
  for (int n = 0;; ++n) {
    testsupport::TFailingNth failing(n);
    bool thrown = false;
    {
      platform::TScopedFileOps scope(failing);
      try {
        write();
      } catch (const platform::EFileWriteError&) {
        thrown = true;
      }
    }
    if (!failing.Failed()) break;
    EXPECT_TRUE(thrown) << n;
    EXPECT_EQ(testsupport::ReadFileBytes(file), "first") << n;
    EXPECT_EQ(Entries(file.parent_path()), entries) << n << ": no temporary file stays";
  }
  EXPECT_EQ(testsupport::ReadFileBytes(file), "second copy");
}

TEST(ScratchFile, AFailedOperationLeavesTheEarlierFileAndNoTemporary) {
  testsupport::TempDir dir;
  const fs::path file = dir / "0B.bmp";
  ExpectEachFailureLeavesTheEarlierFile([&] { platform::WriteScratchFile(file, "second copy"); },
                                        file);
}

// A copy has the source's bytes, whether the kernel copies them (two files of one file system)
// or a buffer must (a file that tells no size).
TEST(ScratchFile, ACopyHasTheSourcesBytes) {
  testsupport::TempDir dir;
  const fs::path source = dir / "photo.jpg";
  std::string bytes;
  for (int i = 0; i < (3 << 20) / 7; ++i) bytes += "picture";
  testsupport::WriteFileBytes(source, bytes);
  platform::CopyScratchFile(source, dir / "copy.jpg");
  EXPECT_EQ(testsupport::ReadFileBytes(dir / "copy.jpg"), bytes);

  platform::CopyScratchFile("/proc/self/status", dir / "status");
  EXPECT_NE(testsupport::ReadFileBytes(dir / "status").find("Name:"), std::string::npos);
  EXPECT_EQ(Entries(dir.path()), 3u);
}

// A source that does not open, and each operation of the copy failing in turn, leave the
// earlier file.
TEST(ScratchFile, AFailedCopyLeavesTheEarlierFileAndNoTemporary) {
  testsupport::TempDir dir;
  const fs::path source = dir / "photo.jpg";
  const fs::path file = dir / "copy.jpg";
  testsupport::WriteFileBytes(source, "second copy");
  ExpectEachFailureLeavesTheEarlierFile([&] { platform::CopyScratchFile(source, file); }, file);
  platform::WriteScratchFile(file, "first");
  EXPECT_THROW(platform::CopyScratchFile(dir / "missing.jpg", file), platform::EFileWriteError);
  EXPECT_EQ(testsupport::ReadFileBytes(file), "first");
}

}  // namespace
