/*
 * Renders one page to a bitmap and checks its size, its colours and the refusal of bad
 * resolutions. The page is 210 by 297 mm with margins that sum to 20 across and 25 down, and the
 * picture size follows from these and the dpi.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../album_test_support.h"
#include "album/document/album_error.h"

namespace album {
namespace {

class RenderPage : public albumtest::AlbumTest {
 protected:
  RenderPage() {
    Document().SetDefaultPageWidth(210);
    Document().SetDefaultPageHeight(297);
    albumtest::AddPages(Document(), {"P"});
    Page().SetMarginLeft(10);
    Page().SetMarginRight(10);
    Page().SetMarginTop(20);
    Page().SetMarginBottom(5);
  }
  TPage& Page() { return *Document().GetPage(0); }
};

TEST_F(RenderPage, ThePagesMillimetresGiveThePictureSize) {
  platform::TBitmap32 bitmap;
  // 254 dpi is 10 pixels per millimetre, so 210 mm give 2100. Without the margins, 190 by 272 mm
  // remain: 1900 by 2720.
  Document().RenderPageShape(Page(), bitmap, false, 254);
  EXPECT_EQ(bitmap.Width(), 2100);
  EXPECT_EQ(bitmap.Height(), 2970);
  EXPECT_EQ(bitmap.Pixel(1050, 1485), platform::clWhite32) << "an empty page is opaque white";
  Document().RenderPageShape(Page(), bitmap, true, 254);
  EXPECT_EQ(bitmap.Width(), 1900);
  EXPECT_EQ(bitmap.Height(), 2720);
}

TEST_F(RenderPage, TheBackgroundIsPaintedInsideTheMargins) {
  Page().SetBackgroundEffect(0, platform::clRed32, nullptr);
  platform::TBitmap32 bitmap;
  // 25.4 dpi is one pixel per millimetre.
  Document().RenderPageShape(Page(), bitmap, true, 25.4f);
  ASSERT_EQ(bitmap.Width(), 190);
  EXPECT_EQ(bitmap.Pixel(95, 130), platform::clRed32);
}

TEST_F(RenderPage, ResolutionsPastTheCapAreRefusedAndTheBitmapStays) {
  platform::TBitmap32 bitmap(3, 2);
  // NaN fails every ordered comparison, so a plain dpi <= 0 test would let it through.
  for (float dpi : {0.f, -1.f, 1e9f, std::nanf("")}) {
    try {
      Document().RenderPageShape(Page(), bitmap, false, dpi);
      ADD_FAILURE() << dpi;
    } catch (const EAlbumError& error) {
      EXPECT_EQ(std::string(error.what()).rfind("write:Render Shape:", 0), 0u) << error.what();
    }
    EXPECT_EQ(bitmap.Width(), 3);
  }
  Page().SetDocWidth(100000);
  Page().SetDocHeight(100000);
  // 100000 mm at 2400 dpi are about 9.4 million pixels a side.
  EXPECT_THROW(Document().RenderPageShape(Page(), bitmap, false, 2400), EAlbumError)
      << "a picture past the pixel cap";
  EXPECT_EQ(bitmap.Width(), 3);
}

}  // namespace
}  // namespace album
