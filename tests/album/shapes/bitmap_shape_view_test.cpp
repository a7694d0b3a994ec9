// The photo frame's pictures for the screen and for output: a copy sized for the view, the whole
// photo for output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "album/shapes/bitmap_shape.h"
#include "album/shapes/view_picture_batch.h"
#include "foundation/images/image_files.h"
#include "foundation/util/worker_pool.h"
#include "photo_frame_test_support.h"
#include "platform/resamplers.h"

namespace album {
namespace {

namespace fs = std::filesystem;
using PhotoFrameView = albumtest::PhotoFrameTest;

constexpr int kPhotoWidth = 1600, kPhotoHeight = 1200;

// The 40 x 30 mm frame painted at dpm dots per millimetre into a target of its size.
platform::TBitmap32 PaintAt(TBitmapShape& frame, float dpm, engine::TDeviceType mode) {
  platform::TBitmap32 target(static_cast<int>(40 * dpm), static_cast<int>(30 * dpm));
  const platform::TLinearResampler linear;
  engine::TdtpPaintInfo info;
  info.Mode = mode;
  info.Scale = dpm;
  info.Resampler = &linear;
  frame.PaintDIB(target, info);
  return target;
}

// The share of pixels whose channels differ by more than a JPEG's and a resampling's noise.
double ShareDiffering(const platform::TBitmap32& a, const platform::TBitmap32& b) {
  int differing = 0;
  const int n = a.Width() * a.Height();
  for (int i = 0; i < n; ++i)
    for (int shift : {0, 8, 16})
      if (std::abs(int(a.Bits()[i] >> shift & 0xFF) - int(b.Bits()[i] >> shift & 0xFF)) > 12) {
        ++differing;
        break;
      }
  return double(differing) / n;
}

class PhotoFrameViewTest : public PhotoFrameView {
 protected:
  // A frame showing a 1600 x 1200 JPEG photo, read as an opened album reads it.
  TBitmapShape& PhotoFrame(const std::string& name) {
    const fs::path file = Images() / name;
    foundation::SaveBitmap32ToFile(albumtest::Quadrants(kPhotoWidth, kPhotoHeight), file, ".JPG");
    TBitmapShape& frame = Frame();
    Document().SetBulkUpdate(true);
    frame.SetFileName(file.string());
    Document().SetBulkUpdate(false);
    return frame;
  }
};

// At the editor's zoom levels the screen draws from a copy of the photo at the size it shows it,
// as sharp as the whole photo would give; a view that needs every pixel draws from the whole
// photo. Output always draws from the whole photo, as a frame never shown on the screen does.
TEST_F(PhotoFrameViewTest, TheScreenHoldsACopySizedForTheViewAndOutputTheWholePhoto) {
  struct TCase {
    float Dpm;
    int ViewWidth, ViewHeight;  // 0: drawn from the whole photo
  };
  const std::vector<TCase> cases = {
      {1, 40, 30}, {3.78f, 151, 114}, {7.87f, 315, 237}, {20, 800, 600}, {50, 0, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Dpm);
    TBitmapShape& frame = PhotoFrame("p" + std::to_string(c.ViewWidth) + ".jpg");
    const platform::TBitmap32 screen = PaintAt(frame, c.Dpm, engine::dtScreen);
    if (c.ViewWidth == 0) {
      EXPECT_EQ(frame.ViewPhoto(), nullptr);
      ASSERT_NE(frame.Photo(), nullptr);
    } else {
      ASSERT_NE(frame.ViewPhoto(), nullptr);
      EXPECT_EQ(frame.ViewPhoto()->Width(), c.ViewWidth);
      EXPECT_EQ(frame.ViewPhoto()->Height(), c.ViewHeight);
      EXPECT_EQ(frame.Photo(), nullptr) << "no whole decode for the screen";
    }
    EXPECT_EQ(frame.PictureWidth(), kPhotoWidth);
    EXPECT_EQ(frame.AmpProp(), std::lround(40 * c.Dpm)) << "scaled as the whole photo";

    const platform::TBitmap32 output = PaintAt(frame, c.Dpm, engine::dtTransparent);
    ASSERT_NE(frame.Photo(), nullptr);
    EXPECT_EQ(frame.Photo()->Width(), kPhotoWidth) << "output gets the whole photo";
    EXPECT_LT(ShareDiffering(screen, output), 0.03) << "the screen's copy as sharp as the photo";
    TBitmapShape& unseen = PhotoFrame("u" + std::to_string(c.ViewWidth) + ".jpg");
    const platform::TBitmap32 fresh = PaintAt(unseen, c.Dpm, engine::dtTransparent);
    EXPECT_TRUE(
        std::equal(output.Bits(), output.Bits() + output.Width() * output.Height(), fresh.Bits()))
        << "output as from a frame never shown";
  }
}

// Zooming in grows the copy; zooming out draws from the larger copy without decoding again; a
// page the view leaves lets the copy go.
TEST_F(PhotoFrameViewTest, TheCopyFollowsTheZoomAndLeavesWithThePage) {
  TBitmapShape& frame = PhotoFrame("z.jpg");
  PaintAt(frame, 2, engine::dtScreen);
  EXPECT_EQ(frame.ViewPhoto()->Width(), 80);
  PaintAt(frame, 4, engine::dtScreen);
  EXPECT_EQ(frame.ViewPhoto()->Width(), 160);
  PaintAt(frame, 1, engine::dtScreen);
  EXPECT_EQ(frame.ViewPhoto()->Width(), 160);
  EXPECT_EQ(frame.DecodeCount(), 2);
  Document().GetPage(0)->RefreshPhotoFrames();
  EXPECT_EQ(frame.ViewPhoto(), nullptr);
  EXPECT_EQ(frame.Photo(), nullptr);
}

// The page painted through the document's view at dpm, as the editor paints it.
platform::TBitmap32 PaintPage(TDocument& document, float dpm) {
  const TPage& page = *document.GetPage(0);
  const int width = static_cast<int>(page.DocWidth() * dpm);
  const int height = static_cast<int>(page.DocHeight() * dpm);
  document.SetViewStyle(engine::vsNormal);
  document.SetScale(dpm);
  document.SetSize(width, height, width, height);
  document.UpdateExtent();
  platform::TBitmap32 target(width, height);
  document.Paint(target, target.BoundsRect());
  return target;
}

bool SamePixels(const platform::TBitmap32& a, const platform::TBitmap32& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::equal(a.Bits(), a.Bits() + a.Width() * a.Height(), b.Bits());
}

// A page on the screen decodes its photos' copies side by side, each once, reduced from the
// whole photo yet with at least the pixels its frame shows; zooming in past a copy decodes it
// again larger; a photo that cannot be read is left to the paint, which shows the placeholder.
TEST_F(PhotoFrameViewTest, APageOnTheScreenDecodesItsCopiesSideBySide) {
  std::vector<TBitmapShape*> frames;
  for (int i = 0; i < 3; ++i) {
    frames.push_back(&PhotoFrame("s" + std::to_string(i) + ".jpg"));
    frames.back()->SetDocBounds(45.0f * i, 10, 40, 30);
  }
  TBitmapShape& broken = Frame();
  Document().SetBulkUpdate(true);
  broken.SetFileName(Broken("broken.jpg").string());
  Document().SetBulkUpdate(false);
  broken.SetDocBounds(0, 50, 40, 30);

  for (const float dpm : {3.78f, 7.87f}) {
    SCOPED_TRACE(dpm);
    PaintPage(Document(), dpm);
    for (TBitmapShape* frame : frames) {
      ASSERT_NE(frame->ViewPhoto(), nullptr);
      EXPECT_EQ(frame->Photo(), nullptr) << "no whole decode for the screen";
      EXPECT_LT(frame->ViewPhoto()->Width(), kPhotoWidth / 2) << "a reduced decode";
      EXPECT_GE(frame->ViewPhoto()->Width(), frame->AmpProp()) << "covers the frame's pixels";
      EXPECT_GE(frame->ViewPhoto()->Height(), frame->AlcProp());
      EXPECT_GE(frame->ViewPhoto()->Width(), std::lround(40 * dpm));
      EXPECT_EQ(frame->DecodeCount(), dpm < 5 ? 1 : 2) << "once, and again when zoomed in";
    }
    ASSERT_NE(broken.Photo(), nullptr);
    EXPECT_EQ(broken.Photo()->Width(), 8) << "the placeholder for the photo that failed";
  }
}

// The copies decoded side by side are those the paint decodes one at a time.
TEST_F(PhotoFrameViewTest, CopiesDecodedSideBySideAreThoseOfOneAtATime) {
  std::vector<TBitmapShape*> frames;
  for (int i = 0; i < 3; ++i) {
    frames.push_back(&PhotoFrame("o" + std::to_string(i) + ".jpg"));
    frames.back()->SetDocBounds(45.0f * i, 10, 40, 30);
  }
  foundation::TWorkerPool pool(2);
  TViewPictureBatch::DecodeAhead(*Document().GetPage(0), 3.78f, pool);
  for (TBitmapShape* frame : frames) {
    ASSERT_NE(frame->ViewPhoto(), nullptr);
    const platform::TBitmap32 sideBySide = *frame->ViewPhoto();
    frame->FreePictureMemory();
    PaintAt(*frame, 3.78f, engine::dtScreen);
    ASSERT_NE(frame->ViewPhoto(), nullptr);
    EXPECT_TRUE(SamePixels(sideBySide, *frame->ViewPhoto()));
  }
}

}  // namespace
}  // namespace album
