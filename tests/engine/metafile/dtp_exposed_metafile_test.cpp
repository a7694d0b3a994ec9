/*
 * Checks a shape that shows an EMF picture and can replace its pen and brush colours. Most tests
 * build the metafile bytes with TEmfBuilder, pass them through Load into the shape's resource,
 * paint into a bitmap with Paint and look at single pixels. Others cover the size taken from the
 * picture, repeated paints against a direct drawing of the same records, data that cannot be
 * played, and saving to XML and back.
 */
#include "engine/metafile/dtp_exposed_metafile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <pugixml.hpp>

#include "../emf_builder.h"
#include "engine/document/dtp_page.h"
#include "engine/shapes/shape_class_registry.h"
#include "engine/storage/xml_values.h"
#include "platform/memory_stream.h"

namespace {

using engine::TdtpExposedMetafile;
using enginetest::TEmfBuilder;
using platform::TBitmap32;

// The high bit marks a stock object of the EMF format rather than one created in the file; the
// cast is needed because the value does not fit a positive int32_t.
constexpr int32_t kNullPen = static_cast<int32_t>(0x80000008u);

// A 300 x 150 pixel picture: a black-edged cream square on the left, a blue square on the right.
std::string Clipart() {
  TEmfBuilder emf(300, 150);
  // EMF colours are 0x00BBGGRR, so 0xDCFFFF is cream and 0xFF0000 below is blue. Record 43 is a
  // rectangle given as left, top, right, bottom.
  emf.Pen(1, 0x000000, 8).Select(1).Brush(2, 0xDCFFFF).Select(2).Add(43, {20, 20, 130, 130});
  // Record 37 selects an object; with the null pen the blue square gets no edge.
  emf.Brush(3, 0xFF0000).Select(3).Add(37, {kNullPen}).Add(43, {170, 20, 280, 130});
  return emf.Bytes();
}

// The 300 x 150 picture as a program writes it that references another device.
std::string ClipartForDevice(int32_t pixelsX, int32_t pixelsY, int32_t mmX, int32_t mmY) {
  TEmfBuilder emf(300, 150);
  emf.ReferenceDevice(pixelsX, pixelsY, mmX, mmY).Add(43, {20, 20, 130, 130});
  return emf.Bytes();
}

void Load(TdtpExposedMetafile& shape, const std::string& bytes) {
  platform::TMemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  shape.MetafileResource().LoadFromStream(&stream, ".emf", 0);
}

TBitmap32 Paint(TdtpExposedMetafile& shape, float scale, int width, int height) {
  engine::TdtpPaintInfo info;
  info.Scale = scale;
  TBitmap32 target(width, height);
  target.Clear(platform::clWhite32);
  // The view is given in document units: 300 pixels at scale 5 are 60 units. A shape of 60 x 30
  // thus shows the 300 x 150 picture pixel for pixel.
  shape.PaintTo(target, {0, 0, width / scale, height / scale}, false, info);
  return target;
}

// The frame declares 30 x 15 mm whatever the reference device; only whole pixels at 150 dpi
// round it.
TEST(ExposedMetafile, TheFrameSizesTheShapeWhateverTheReferenceDevice) {
  struct Case {
    const char* name;
    int32_t pixelsX, pixelsY, mmX, mmY;
  };
  // Pixels over millimetres give the resolution: 1920 / 508 * 25.4 = 96 dpi. The last case has 40
  // pixels per mm across but only 5 down, so mixing up the axes would show.
  const Case cases[] = {
      {"a 96 dpi screen", 1920, 1080, 508, 286},
      {"a 1200 dpi printer", 9921, 14031, 210, 297},
      {"unequal axes", 4000, 1000, 100, 200},
  };
  for (const Case& c : cases) {
    TdtpExposedMetafile shape;
    Load(shape, ClipartForDevice(c.pixelsX, c.pixelsY, c.mmX, c.mmY));
    // 150 dpi is 5.9055 pixels per mm: 30 mm gives 177.17, rounded to 177, and 15 mm gives 88.58,
    // rounded to 89. Turned back, that is 29.97 x 15.07 mm, hence not exactly 30 x 15.
    EXPECT_NEAR(shape.DocWidth(), 177 / 5.9055118110236, 1e-3) << c.name;
    EXPECT_NEAR(shape.DocHeight(), 89 / 5.9055118110236, 1e-3) << c.name;
  }
}

TEST(ExposedMetafile, AnUnsizedShapeTakesThePictureAt150Dpi) {
  // The frame is 30 x 15 mm: 177 x 89 pixels at 150 dpi.
  TdtpExposedMetafile shape;
  Load(shape, Clipart());
  EXPECT_NEAR(shape.DocWidth(), 177 / 5.9055118110236, 1e-3);
  EXPECT_NEAR(shape.DocHeight(), 89 / 5.9055118110236, 1e-3);

  // Unreadable bytes do not throw on loading, and the shape keeps its zero size.
  TdtpExposedMetafile broken;
  EXPECT_NO_THROW(Load(broken, std::string(100, 'x')));
  EXPECT_EQ(broken.DocWidth(), 0);

  // A shape that already has bounds keeps them, whatever the picture's own size.
  TdtpExposedMetafile sized;
  sized.SetDocBounds(0, 0, 40, 30);
  Load(sized, Clipart());
  EXPECT_FLOAT_EQ(sized.DocWidth(), 40);
  EXPECT_FLOAT_EQ(sized.DocHeight(), 30);
}

TEST(ExposedMetafile, PaintsWithThePenAndBrushColours) {
  TdtpExposedMetafile shape;
  shape.SetDocBounds(0, 0, 60, 30);
  Load(shape, Clipart());
  engine::TPen pen;
  pen.Color = platform::clRed32;
  shape.SetPen(pen);
  engine::TBrush brush;
  brush.Color = platform::clGreen32;
  shape.SetBrush(brush);

  const TBitmap32 target = Paint(shape, 5, 300, 150);
  // The cream fill and the black edge take the shape's brush and pen, while the blue square keeps
  // its own colour and the gap between the squares stays white.
  EXPECT_EQ(target.Pixel(75, 75), platform::clGreen32);
  EXPECT_EQ(target.Pixel(75, 20), platform::clRed32);
  EXPECT_EQ(target.Pixel(225, 75), platform::clBlue32);
  EXPECT_EQ(target.Pixel(150, 75), platform::clWhite32);

  // A new colour replays the cached records.
  pen.Color = platform::clBlue32;
  shape.SetPen(pen);
  EXPECT_EQ(Paint(shape, 5, 300, 150).Pixel(75, 20), platform::clBlue32);
}

// Repaints blend the cached layer: the same picture as drawing the ops onto the target, on an
// opaque and on a transparent ground, and under a clip of the view.
TEST(ExposedMetafile, CachedPaintsMatchTheDrawing) {
  TEmfBuilder emf(300, 150);
  emf.Pen(1, 0x0000FF, 3).Select(1).Brush(2, 0x00FF00).Select(2).Add(42, {10, 10, 200, 140});
  emf.Brush(3, 0xFF0000).Select(3).Poly(3, {100, 0, 290, 75, 100, 150});
  const std::string bytes = emf.Bytes();
  TdtpExposedMetafile shape;
  shape.SetDocBounds(0, 0, 60, 30);
  Load(shape, bytes);
  const engine::TMetafileDrawing drawing = engine::TMetafilePlayer(bytes).Play(300, 150, {});
  // Scale 5 makes the shape 300 x 150 pixels, the size the drawing was played at, and the shift of
  // 15, 10 leaves an even margin in the 330 x 170 target.
  shape.SetTransform(engine::TdtpAffineTransform(5, 0, 0, 5, 15, 10));
  auto worstDifference = [](const TBitmap32& a, const TBitmap32& b) {
    int worst = 0;
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x)
        for (int shift = 0; shift < 32; shift += 8)
          worst = std::max(worst, std::abs(int((a.Pixel(x, y) >> shift) & 255) -
                                           int((b.Pixel(x, y) >> shift) & 255)));
    return worst;
  };
  for (const platform::TColor32 ground : {platform::clWhite32, platform::TColor32{0}}) {
    for (const platform::TRect clip :
         {platform::TRect{0, 0, 330, 170}, platform::TRect{40, 30, 120, 90}}) {
      auto target = [&] {
        TBitmap32 bitmap(330, 170);
        bitmap.Clear(ground);
        bitmap.SetCombineMode(ground == 0 ? platform::cmMerge : platform::cmBlend);
        bitmap.SetClipRect(clip);
        return bitmap;
      };
      TBitmap32 expected = target();
      drawing.Draw(expected, static_cast<float>(shape.GetDeviceLeft()),
                   static_cast<float>(shape.GetDeviceTop()));
      // Painted twice so that a repaint is compared as well as a first paint. The shape is shared
      // by all grounds and clips, so nothing from an earlier one may show in a later one.
      for (int paint = 0; paint < 2; ++paint) {
        TBitmap32 painted = target();
        shape.PaintDIB(painted, {});
        // Each channel may be off by 2, leaving room for the rounding of blending through a layer.
        EXPECT_LE(worstDifference(expected, painted), 2) << std::hex << ground << " " << paint;
      }
    }
  }
}

// An operation on the destination (here DSTINVERT over the left half) works on what the shape
// is painted over, on every paint.
TEST(ExposedMetafile, OperationsOnTheDestinationWorkOnThePixelsBelow) {
  TEmfBuilder emf(300, 150);
  std::vector<int32_t> invert(23, 0);
  // Record 76 is a bit block transfer: fields 6 and 7 are the width and height of the destination
  // and field 8 the raster operation. The other fields stay 0, so the block starts at the origin
  // and has no source bitmap.
  invert[6] = 150, invert[7] = 150, invert[8] = 0x00550009;
  emf.Add(76, invert);
  TdtpExposedMetafile shape;
  shape.SetDocBounds(0, 0, 60, 30);
  Load(shape, emf.Bytes());
  for (int paint = 0; paint < 2; ++paint) {
    const TBitmap32 target = Paint(shape, 5, 300, 150);
    // Each Paint starts from a new white bitmap, so the inverted half has to be black both times.
    EXPECT_EQ(target.Pixel(75, 75), platform::clBlack32) << paint;
    EXPECT_EQ(target.Pixel(225, 75), platform::clWhite32) << paint;
  }
}

TEST(ExposedMetafile, WithoutDataNothingIsPainted) {
  TdtpExposedMetafile shape;
  shape.SetDocBounds(0, 0, 20, 20);
  const TBitmap32 target = Paint(shape, 2, 40, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(target.Pixel(x, y), platform::clWhite32);
}

// A clip that cannot be drawn leaves its box empty rather than fail the page it is on: on a
// page beside it, a good clip still prints.
TEST(ExposedMetafile, BadDataPaintsNothingAndNeverFailsItsPage) {
  TdtpExposedMetafile shape;
  shape.SetDocBounds(0, 0, 20, 20);
  Load(shape, std::string(100, 'x'));
  TBitmap32 target;
  ASSERT_NO_THROW(target = Paint(shape, 2, 40, 40));
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(target.Pixel(x, y), platform::clWhite32);

  engine::TdtpPage page;
  page.SetDocBounds(0, 0, 120, 30);
  auto broken = std::make_unique<TdtpExposedMetafile>();
  broken->SetDocBounds(0, 0, 60, 30);
  // The polygon record claims 1000 points and carries none.
  Load(*broken, TEmfBuilder(300, 150).Add(3, {0, 0, 0, 0, 1000}).Bytes());  // a bad record
  auto good = std::make_unique<TdtpExposedMetafile>();
  good->SetDocBounds(60, 0, 60, 30);
  Load(*good, Clipart());
  page.AddShape(std::move(broken));
  page.AddShape(std::move(good));
  engine::TdtpPaintInfo info;
  info.Mode = engine::dtPrinter;
  info.Scale = 5;
  TBitmap32 printed(600, 150);
  printed.Clear(platform::clWhite32);
  ASSERT_NO_THROW(page.PaintTo(printed, {0, 0, 120, 30}, false, info));
  EXPECT_EQ(printed.Pixel(100, 75), platform::clWhite32);
  // The good clip starts at 60 units, pixel 300 at scale 5, and its blue square is centred 225
  // pixels further on.
  EXPECT_EQ(printed.Pixel(300 + 225, 75), platform::clBlue32) << "the good clip's blue square";
}

TEST(ExposedMetafile, XmlWritesTheOverridesOnlyWhenSet) {
  TdtpExposedMetafile shape;
  shape.SetDocBounds(0, 0, 40, 20);
  Load(shape, Clipart());
  pugi::xml_document doc;
  pugi::xml_node plain = doc.append_child("Plain");
  shape.SaveToXml(plain);
  EXPECT_TRUE(plain.child("Image"));
  EXPECT_FALSE(plain.child("Pen"));
  EXPECT_FALSE(plain.child("Brush"));
  EXPECT_FALSE(plain.child("BrushBitmap"));

  engine::TPen pen;
  pen.Color = platform::clRed32;
  pen.Width = 3;
  shape.SetPen(pen);
  engine::TBrush brush;
  brush.Color = platform::clGreen32;
  shape.SetBrush(brush);
  auto pattern = std::make_unique<TBitmap32>(4, 4);
  pattern->Clear(platform::clBlue32);
  shape.SetBrushBitmap(std::move(pattern));
  // The flags are set explicitly here, along with the pen, brush and pattern that the saved node
  // must then contain.
  shape.SetOverridePen(true);
  shape.SetOverrideBrush(true);
  pugi::xml_node node = doc.append_child("Override");
  shape.SaveToXml(node);
  EXPECT_TRUE(node.child("Pen"));
  EXPECT_TRUE(node.child("Brush"));
  EXPECT_TRUE(node.child("BrushBitmap"));

  TdtpExposedMetafile read;
  read.LoadFromXml(node);
  EXPECT_TRUE(read.OverridePen());
  EXPECT_TRUE(read.OverrideBrush());
  EXPECT_EQ(read.Pen().Color, platform::clRed32);
  EXPECT_EQ(read.Pen().Width, 3);
  EXPECT_EQ(read.Brush().Color, platform::clGreen32);
  ASSERT_NE(read.BrushBitmap(), nullptr);
  EXPECT_EQ(read.BrushBitmap()->Width(), 4);
  EXPECT_FLOAT_EQ(read.DocWidth(), 40);
  // At 200 x 100 the picture is two thirds of its size, so the left square's centre moves from 75
  // to 50. The green of the brush shows there, not the blue of the pattern.
  EXPECT_EQ(Paint(read, 5, 200, 100).Pixel(50, 50), platform::clGreen32);
}

TEST(ExposedMetafile, IsRegistered) {
  // The classes are registered before the lookup by name, which then has to create a shape
  // reporting that same name.
  engine::InitShapeClasses();
  auto shape = engine::FindShapeClass(TdtpExposedMetafile::kClassName).Create();
  EXPECT_STREQ(shape->ClassName(), TdtpExposedMetafile::kClassName);
}

}  // namespace
