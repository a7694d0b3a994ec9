#include <gtest/gtest.h>

#include <stdexcept>

#include "shell/projects/main_thumb_cache.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

class MainThumbCacheTest : public ::testing::Test {
 protected:
  fs::path Write(const std::string& bytes) const {
    testsupport::WriteFileBytes(file_, bytes);
    return file_;
  }

  testsupport::TempDir dir_;
  fs::path file_ = dir_ / "viaje.nvc2";
  int loads_ = 0;
  bool fail_ = false;
  TMainThumbCache cache_{[this](const fs::path&) {
    ++loads_;
    if (fail_) throw std::runtime_error("damaged");
    return std::make_unique<platform::TBitmap32>(4 + loads_, 3);
  }};
};

TEST_F(MainThumbCacheTest, AnUnchangedFileIsReadOnce) {
  Write("one");
  const platform::TBitmap32* first = cache_.Get(file_);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache_.Get(file_), first);
  EXPECT_EQ(loads_, 1);
}

TEST_F(MainThumbCacheTest, AChangedSizeOrTimeReadsAgain) {
  Write("one");
  cache_.Get(file_);
  Write("longer");
  EXPECT_EQ(cache_.Get(file_)->Width(), 6);
  fs::last_write_time(file_, fs::last_write_time(file_) - std::chrono::hours(1));
  cache_.Get(file_);
  EXPECT_EQ(loads_, 3);
}

TEST_F(MainThumbCacheTest, MissingAndUnreadableFilesHaveNoPicture) {
  EXPECT_EQ(cache_.Get(file_), nullptr);
  EXPECT_EQ(loads_, 0) << "a missing file is not opened";
  Write("bad");
  fail_ = true;
  EXPECT_EQ(cache_.Get(file_), nullptr);
  EXPECT_EQ(cache_.Get(file_), nullptr);
  EXPECT_EQ(loads_, 1) << "a damaged store is not read again until it changes";
}

}  // namespace
}  // namespace shell
