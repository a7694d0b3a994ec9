/*
 * Checks how a bitmap shape takes its size from a loaded picture, keeps size and picture through
 * XML, and paints the picture into its box. The fixture registers the raster formats before the
 * shape is used, then starts it at bounds 10, 20, 50, 50, so any other size comes from the test's
 * own steps. Painting tests pick single pixels just inside and just outside the scaled box.
 */
#include "engine/shapes/dtp_bitmap_shape.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/raster/raster_formats.h"
#include "engine/shapes/dtp_screen_cursors.h"
#include "engine/shapes/shape_class_registry.h"
#include "platform/resamplers.h"

namespace {

using engine::TdtpBitmapShape;
using platform::TBitmap32;

TBitmap32 Solid(int width, int height, platform::TColor32 color) {
  TBitmap32 bitmap(width, height);
  bitmap.Clear(color);
  return bitmap;
}

class BitmapShape : public testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterRasterFormats();
    shape.SetDocBounds(10, 20, 50, 50);
  }

  void Load(int width, int height, platform::TColor32 color = platform::clRed32) {
    const TBitmap32 picture = Solid(width, height, color);
    shape.Picture().LoadFromBitmap(&picture, ".png");
  }

  TdtpBitmapShape shape;
};

TEST_F(BitmapShape, LoadingAPictureSizesTheShapeAt150DpiKeepingItsCorner) {
  // At 150 dpi, 1500 pixels are 10 inches or 254 mm, and 1000 pixels are 6.667 inches or 169.333
  // mm.
  Load(1500, 1000);
  EXPECT_FLOAT_EQ(shape.DocLeft(), 10);
  EXPECT_FLOAT_EQ(shape.DocTop(), 20);
  EXPECT_NEAR(shape.DocWidth(), 254, 1e-3);
  EXPECT_NEAR(shape.DocHeight(), 169.333, 1e-3);
  EXPECT_EQ(shape.Cursor(), engine::crDtpCrossImage);
}

TEST_F(BitmapShape, ClearingThePictureKeepsTheSize) {
  Load(1500, 1000);
  shape.Picture().LoadFromBitmap(nullptr, ".png");
  EXPECT_NEAR(shape.DocWidth(), 254, 1e-3);
}

TEST_F(BitmapShape, XmlRoundTripKeepsTheSavedSizeAndPicture) {
  Load(150, 100, platform::clBlue32);
  // The picture's natural size would be 25.4 by 16.93 mm, so reading back 30 by 40 shows that
  // loading does not resize the shape to the picture.
  shape.SetDocSize(30, 40);
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("Shape");
  shape.SaveToXml(node);
  ASSERT_TRUE(node.child("Image"));

  TdtpBitmapShape read;
  read.LoadFromXml(node);
  EXPECT_FLOAT_EQ(read.DocWidth(), 30);
  EXPECT_FLOAT_EQ(read.DocHeight(), 40);
  // The bitmap pointer is used only between BeginAccess and EndAccess.
  read.Picture().BeginAccess();
  const TBitmap32* bitmap = read.Picture().GetBitmap();
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Width(), 150);
  EXPECT_EQ(bitmap->Pixel(5, 5), platform::clBlue32);
  read.Picture().EndAccess();
}

TEST_F(BitmapShape, PaintsThePictureStretchedOverItsBox) {
  Load(4, 4, platform::clRed32);
  // At scale 2 this box covers pixels 20 to 59 across and 20 to 39 down, so 18, 61 and 41 below
  // fall outside it.
  shape.SetDocBounds(10, 10, 20, 10);
  const platform::TLinearResampler linear;
  engine::TdtpPaintInfo info;
  info.Scale = 2;
  info.Resampler = &linear;
  TBitmap32 target = Solid(100, 60, platform::clWhite32);
  shape.PaintTo(target, {0, 0, 50, 30}, false, info);
  EXPECT_EQ(target.Pixel(30, 25), platform::clRed32);
  EXPECT_EQ(target.Pixel(21, 21), platform::clRed32);
  EXPECT_EQ(target.Pixel(18, 25), platform::clWhite32);
  EXPECT_EQ(target.Pixel(61, 25), platform::clWhite32);
  EXPECT_EQ(target.Pixel(30, 41), platform::clWhite32);
}

TEST_F(BitmapShape, WithoutAPictureNothingIsPainted) {
  engine::TdtpPaintInfo info;
  info.Scale = 2;
  TBitmap32 target = Solid(100, 60, platform::clWhite32);
  shape.PaintTo(target, {0, 0, 50, 30}, false, info);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(target.Pixel(x, y), platform::clWhite32);
}

TEST(BitmapShapeClass, IsRegistered) {
  engine::InitShapeClasses();
  auto shape = engine::FindShapeClass(TdtpBitmapShape::kClassName).Create();
  EXPECT_STREQ(shape->ClassName(), TdtpBitmapShape::kClassName);
}

}  // namespace
