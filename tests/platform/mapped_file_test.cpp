#include "platform/mapped_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file_stream.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The mapping holds the file's bytes, all of them, and an empty file maps to nothing.
TEST(MappedFile, HoldsTheWholeFile) {
  testsupport::TempDir dir;
  std::string bytes(3 * 4096 + 17, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  testsupport::WriteFileBytes(dir / "photo.jpg", bytes);
  testsupport::WriteFileBytes(dir / "empty.jpg", "");

  const platform::TMappedFile photo(dir / "photo.jpg");
  ASSERT_EQ(photo.Size(), bytes.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(photo.Data()), photo.Size()), bytes);
  const platform::TMappedFile empty(dir / "empty.jpg");
  EXPECT_EQ(empty.Size(), 0u);
  EXPECT_EQ(empty.Data(), nullptr);
}

// A file that cannot be opened gives the open error with its name and the system's reason.
TEST(MappedFile, AMissingFileRaisesTheOpenError) {
  testsupport::TempDir dir;
  try {
    const platform::TMappedFile missing(dir / "missing.jpg");
    FAIL() << "no error";
  } catch (const platform::EFOpenError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot open file \"" + (dir / "missing.jpg").string() +
                                             "\". No such file or directory");
  }
}

}  // namespace
