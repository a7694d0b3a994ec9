#include <gtest/gtest.h>

#include <string>

#include "drop_fixture.h"
#include "photo_server.h"
#include "platform/safe_file.h"
#include "sources/drag/do_bitmap_shape.h"
#include "support/failing_file_ops.h"
#include "support/files.h"

namespace sources {
namespace {

// A web photo whose viewer shows the feed's thumbnail from our cache file, dropped into a frame.
class WebPhotoDrop : public DropFixture {
 protected:
  WebPhotoDrop() {
    thumbnail_ = Picture("web_1.jpg", 20, 15, dir_ / "cache");
    thumbnailBytes_ = testsupport::ReadFileBytes(thumbnail_);
    photoBytes_ = testsupport::ReadFileBytes(Picture("grande.jpg", 400, 300));
    server_.Serve(photoBytes_);
    NewViewer();
    frame_ = &Frame(200, "viejo.jpg");
  }
  void NewViewer() {
    testsupport::WriteFileBytes(thumbnail_, thumbnailBytes_);
    viewer_ = Viewer<TDOBitmapShape>(thumbnail_);
    viewer_->SetWebPhoto(server_.Address("/foto.jpg"));
  }
  void DropOnFrame() { Drop(*viewer_, 250, 50); }
  bool ThumbnailIntact() const { return testsupport::ReadFileBytes(thumbnail_) == thumbnailBytes_; }
  // Nothing but our own file is ever written into the cache folder.
  std::vector<std::string> CacheFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "cache"))
      names.push_back(entry.path().filename().string());
    return names;
  }

  TPhotoServer server_;
  std::filesystem::path thumbnail_;
  std::string thumbnailBytes_;
  std::string photoBytes_;
  std::unique_ptr<TDOBitmapShape> viewer_;
  album::TBitmapShape* frame_ = nullptr;
};

TEST_F(WebPhotoDrop, IsFetchedAtItsFirstDropOnlyIntoItsOwnCacheFile) {
  EXPECT_TRUE(viewer_->WebPhoto());
  DropOnFrame();
  EXPECT_TRUE(viewer_->Downloaded());
  EXPECT_EQ(server_.Requests(), 1);
  EXPECT_EQ(testsupport::ReadFileBytes(thumbnail_), photoBytes_);
  EXPECT_FLOAT_EQ(frame_->SrcWidth(), 400) << "the frame shows the photo, not the thumbnail";
  EXPECT_EQ(CacheFiles(), std::vector<std::string>{"web_1.jpg"});
  DropOnFrame();
  EXPECT_EQ(server_.Requests(), 1) << "a second drop uses the local photo";
}

// A fetch that fails ends the drop with its cause, keeps the thumbnail and tries again next time.
TEST_F(WebPhotoDrop, AFailedFetchFailsTheDropAndLeavesTheThumbnail) {
  struct TCase {
    const char* Name;
    std::string Path;
    TDOBitmapShape::TWebLimits Limits;
    const char* Cause;
  };
  const TCase cases[] = {
      {"not found", "/nada.jpg", {}, "404"},
      {"too large", "/foto.jpg", {10000, 60000, 1000}, "failed"},
      {"too slow", "/lenta", {300, 300, size_t{64} << 20}, "failed"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    viewer_->SetWebPhoto(server_.Address(c.Path));
    viewer_->SetWebLimits(c.Limits);
    const int before = server_.Requests();
    for (int attempt = 1; attempt <= 2; ++attempt) {
      try {
        DropOnFrame();
        ADD_FAILURE() << "the drop went through";
      } catch (const TEDoDrop& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.rfind(TDragObject2::kDropError, 0), 0u) << text;
        EXPECT_NE(text.find(c.Cause), std::string::npos) << text;
      }
      EXPECT_EQ(server_.Requests(), before + attempt) << "each drop asks again";
    }
    EXPECT_FALSE(viewer_->Downloaded());
    EXPECT_FALSE(viewer_->Used());
    EXPECT_TRUE(ThumbnailIntact());
    EXPECT_EQ(NameOf(frame_->FileName()).find("web_1"), std::string::npos);
  }
}

// Each file operation of the drop fails in turn: the cache file holds the whole thumbnail or the
// whole photo, and the photo counts as fetched only when it is there.
TEST_F(WebPhotoDrop, AFailedWriteAtAnyStepLeavesTheThumbnailOrTheWholePhoto) {
  for (int step = 0;; ++step) {
    SCOPED_TRACE(step);
    NewViewer();
    testsupport::TFailingNth failing(step);
    {
      platform::TScopedFileOps scoped(failing);
      try {
        DropOnFrame();
      } catch (const TEDoDrop&) {
        EXPECT_TRUE(failing.Failed());
      }
    }
    // A failure after the rename (the folder's sync) leaves the photo, still not counted.
    const std::string cached = testsupport::ReadFileBytes(thumbnail_);
    EXPECT_TRUE(cached == thumbnailBytes_ || cached == photoBytes_);
    if (viewer_->Downloaded()) {
      EXPECT_EQ(cached, photoBytes_);
    }
    EXPECT_EQ(CacheFiles(), std::vector<std::string>{"web_1.jpg"});
    if (!failing.Failed()) break;
  }
}

}  // namespace
}  // namespace sources
