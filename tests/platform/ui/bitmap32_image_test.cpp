/*
 * Checks that a QImage made from a bitmap starts on the bitmap's own pixel memory. Painting
 * through the image of a mutable bitmap changes the bitmap, while the image of a const one copies
 * the pixels at the first write.
 */
#include "platform/ui/bitmap32_image.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace platform {
namespace {

TEST(Bitmap32ImageTest, SharesThePixels) {
  TBitmap32 bmp(3, 2);
  bmp.SetPixel(2, 1, Color32(10, 20, 30, 40));
  QImage image = Bitmap32AsQImage(bmp);
  ASSERT_EQ(image.format(), QImage::Format_ARGB32);
  EXPECT_EQ(image.constBits(), reinterpret_cast<const uchar*>(bmp.Bits()));
  EXPECT_EQ(image.pixel(2, 1), qRgba(10, 20, 30, 40));
  {
    QPainter painter(&image);
    // Source mode stores the colour as given instead of blending it with the pixel below.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(0, 0, 1, 1, QColor(1, 2, 3, 255));
  }
  EXPECT_EQ(bmp.Pixel(0, 0), Color32(1, 2, 3, 255));
  EXPECT_TRUE(Bitmap32AsQImage(TBitmap32()).isNull());
}

TEST(Bitmap32ImageTest, ConstViewDetachesOnWrite) {
  TBitmap32 bmp(2, 2);
  bmp.Clear(clRed32);
  const TBitmap32& view = bmp;
  QImage image = Bitmap32AsQImage(view);
  EXPECT_EQ(image.constBits(), reinterpret_cast<const uchar*>(bmp.Bits()));
  image.setPixel(0, 0, qRgba(0, 0, 0, 255));
  EXPECT_EQ(bmp.Pixel(0, 0), clRed32);
}

}  // namespace
}  // namespace platform
