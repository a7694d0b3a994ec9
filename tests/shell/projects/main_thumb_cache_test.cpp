#include <gtest/gtest.h>

#include <chrono>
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

  // Past the time after which the cache looks at a file again.
  void Wait() { now_ += TMainThumbCache::kRecheck; }

  testsupport::TempDir dir_;
  fs::path file_ = dir_ / "viaje.nvc2";
  int loads_ = 0;
  bool fail_ = false;
  std::chrono::steady_clock::time_point now_;
  TMainThumbCache cache_{[this](const fs::path&) {
                           ++loads_;
                           if (fail_) throw std::runtime_error("damaged");
                           return std::make_unique<platform::TBitmap32>(4 + loads_, 3);
                         },
                         [this] { return now_; }};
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
  Wait();
  EXPECT_EQ(cache_.Get(file_)->Width(), 6);
  fs::last_write_time(file_, fs::last_write_time(file_) - std::chrono::hours(1));
  Wait();
  cache_.Get(file_);
  EXPECT_EQ(loads_, 3);
}

// A scroll repaints the visible rows at every step: within the time the file is not looked at
// again, so a change, or its removal, shows from the first repaint after it.
TEST_F(MainThumbCacheTest, AFileIsLookedAtAgainOnlyAfterAWhile) {
  Write("one");
  const platform::TBitmap32* first = cache_.Get(file_);
  Write("longer");
  now_ += TMainThumbCache::kRecheck - std::chrono::milliseconds(1);
  EXPECT_EQ(cache_.Get(file_), first);
  EXPECT_EQ(loads_, 1);
  now_ += std::chrono::milliseconds(1);
  EXPECT_EQ(cache_.Get(file_)->Width(), 6);
  fs::remove(file_);
  EXPECT_NE(cache_.Get(file_), nullptr) << "looked at a moment ago";
  Wait();
  EXPECT_EQ(cache_.Get(file_), nullptr);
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
