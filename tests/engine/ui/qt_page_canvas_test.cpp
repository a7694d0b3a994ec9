#include "engine/ui/qt_page_canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "../fake_page_document.h"
#include "../render_test_shapes.h"
#include "engine/document/bitmap32_page_canvas.h"
#include "engine/document/dtp_page.h"

namespace enginetest {
namespace {

// A Qt image gets the same output as a bitmap, turned and centred alike (unscaled, as Qt's
// smoothing differs from ours in the last bit).
TEST(QtPageCanvas, ImageGetsTheBitmapOutput) {
  FakePageDocument document;
  engine::TdtpPage page;
  page.SetDocument(&document);
  page.SetDocSize(30, 20);
  page.AddShape(MakeFill(2, 3, 10, 5, platform::clRed32));

  platform::TBitmap32 expected(100, 130);
  expected.Clear(platform::clBlack32);
  engine::TBitmap32PageCanvas bitmapCanvas(expected);
  page.PaintToCanvas(bitmapCanvas, expected.BoundsRect(), 0, 1, true, false, false);

  QImage image(100, 130, QImage::Format_ARGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    engine::TQtPageCanvas canvas(painter);
    page.PaintToCanvas(canvas, expected.BoundsRect(), 0, 1, true, false, false);
  }
  int differences = 0;
  for (int y = 0; y < 130; ++y)
    for (int x = 0; x < 100; ++x) differences += image.pixel(x, y) != expected.Pixel(x, y);
  EXPECT_EQ(differences, 0);
  EXPECT_EQ(image.pixel(50, 65), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace enginetest
