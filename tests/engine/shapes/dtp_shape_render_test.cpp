/*
 * Paints shapes into in-memory bitmaps and checks the resulting pixels, the paint counters and the
 * state of the shape's own buffer. A case sets up a shape, passes PaintTo a target, a view
 * rectangle in page millimetres and a TdtpPaintInfo, then reads the target back. Scale is pixels
 * per millimetre, so a 50 x 25 mm view at 4 fills a 200 x 100 target. Buffered and direct drawing
 * must agree, and the buffer's scale and validity carry over from one PaintTo to the next, so the
 * order of calls inside a case matters. Further cases cover failures, stand-alone bitmaps and
 * selection handles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "../fake_shape_document.h"
#include "../render_test_shapes.h"
#include "engine/pixels/canvas32.h"
#include "engine/shapes/dtp_shape.h"
#include "platform/resamplers.h"

namespace {

using engine::TdtpPaintInfo;
using engine::TdtpShape;
using enginetest::FillShape;
using enginetest::MakeFill;
using platform::TBitmap32;
using platform::TColor32;
using platform::TFloatRect;

TdtpPaintInfo InfoAt(float scale) {
  // Static because the returned info holds only a pointer to it; an automatic variable would be
  // gone before PaintTo used the pointer.
  static const platform::TLinearResampler linear;
  TdtpPaintInfo info;
  info.Scale = scale;
  info.Resampler = &linear;
  return info;
}

// The opaque white ground makes blended colours predictable and lets Covered treat a pixel that is
// not white as drawn.
TBitmap32 White(int width, int height) {
  TBitmap32 bitmap(width, height);
  bitmap.Clear(platform::clWhite32);
  return bitmap;
}

// Compares red, green and blue and ignores alpha. The components are cast to int first, so that a
// difference below zero reaches std::abs as a negative number.
bool Near(TColor32 c, int r, int g, int b, int tolerance = 1) {
  return std::abs(int(platform::RedComponent(c)) - r) <= tolerance &&
         std::abs(int(platform::GreenComponent(c)) - g) <= tolerance &&
         std::abs(int(platform::BlueComponent(c)) - b) <= tolerance;
}

TEST(ShapeRender, TranslucentShapeBlendsThroughItsBufferAtHalfOpacity) {
  auto shape = MakeFill(0, 0, 40, 20);
  // An alpha below 255 is what sends this shape through a buffer; nothing else here asks for one.
  shape->SetMasterAlpha(128);
  TBitmap32 target = White(200, 100);
  shape->PaintTo(target, {0, 0, 50, 25}, false, InfoAt(4));
  ASSERT_TRUE(shape->IsBuffered());
  // The buffer covers the shape, not the view: 40 mm x 4 = 160 and 20 mm x 4 = 80 pixels.
  EXPECT_EQ(shape->Buffer()->Width(), 160);
  EXPECT_EQ(shape->Buffer()->Height(), 80);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      const bool inside = x < 160 && y < 80;
      const TColor32 c = target.Pixel(x, y);
      // Red at 128/255 over white keeps red at 255 and leaves green and blue at 255 x 127/255 =
      // 127, give or take one for rounding. Outside the shape the white must be untouched, hence
      // the exact comparison.
      ASSERT_TRUE(inside ? Near(c, 255, 127, 127) : c == platform::clWhite32) << x << "," << y;
    }
}

TEST(ShapeRender, OpaqueShapeDrawsDirectlyAndDropsAnOldBuffer) {
  auto shape = MakeFill(2, 3, 10, 5);
  shape->SetForceBuffer(true);
  TBitmap32 target = White(80, 40);
  shape->PaintTo(target, {0, 0, 20, 10}, false, InfoAt(4));
  EXPECT_TRUE(shape->IsBuffered());
  // With the flag off and alpha still full nothing needs a buffer, so the next PaintTo has to
  // discard the one made above.
  shape->SetForceBuffer(false);
  // Wipes the first rendering; otherwise its red pixels could stand in for a direct paint that
  // drew nothing.
  target.Clear(platform::clWhite32);
  shape->PaintTo(target, {0, 0, 20, 10}, false, InfoAt(4));
  EXPECT_FALSE(shape->IsBuffered());
  // The same pixels either way: (2, 3) mm at 4 px/mm.
  EXPECT_EQ(target.Pixel(8, 12), platform::clRed32);
  EXPECT_EQ(target.Pixel(7, 12), platform::clWhite32);
  // The far edges are (2 + 10) x 4 = 48 and (3 + 5) x 4 = 32 and are exclusive, so (47, 31) is the
  // last red pixel and column 48 is white again.
  EXPECT_EQ(target.Pixel(47, 31), platform::clRed32);
  EXPECT_EQ(target.Pixel(48, 31), platform::clWhite32);
}

TEST(ShapeRender, BufferedAndDirectChildrenLandAtTheSamePixels) {
  // Runs the same geometry through both paths; the flag is streamed into each check to tell which
  // path failed.
  for (const bool buffered : {false, true}) {
    auto parent = MakeFill(5, 5, 20, 20, platform::clBlue32);
    parent->SetForceBuffer(buffered);
    parent->AddShape(MakeFill(2, 4, 3, 3));
    TBitmap32 target = White(60, 60);
    parent->PaintTo(target, {0, 0, 30, 30}, false, InfoAt(2));
    // The child's top-left is at (7, 9) mm: pixel (14, 18).
    EXPECT_EQ(target.Pixel(14, 18), platform::clRed32) << buffered;
    EXPECT_EQ(target.Pixel(13, 18), platform::clBlue32) << buffered;
    // The child ends at (7 + 3) x 2 = 20 across and (9 + 3) x 2 = 24 down, so (19, 23) is its last
    // pixel and column 20 shows the parent's blue.
    EXPECT_EQ(target.Pixel(19, 23), platform::clRed32) << buffered;
    EXPECT_EQ(target.Pixel(20, 23), platform::clBlue32) << buffered;
    // The parent starts at 5 mm x 2 = 10, so pixel 9 is still background.
    EXPECT_EQ(target.Pixel(9, 9), platform::clWhite32) << buffered;
  }
}

TEST(ShapeRender, RotatedShapeMatchesTheAnalyticRectangle) {
  // A 30 x 15 mm rectangle at (20, 10) turned by 30 degrees about its top-left corner.
  auto shape = MakeFill(20, 10, 30, 15);
  // The angle alone makes the shape buffered: alpha is left as it was and no buffer is forced.
  shape->SetDocAngle(30);
  const float s = 4;
  TBitmap32 target = White(240, 200);
  shape->PaintTo(target, {0, 0, 60, 50}, false, InfoAt(s));
  // The buffer holds the unrotated rectangle.
  ASSERT_TRUE(shape->IsBuffered());
  EXPECT_EQ(shape->Buffer()->Width(), 120);
  EXPECT_EQ(shape->Buffer()->Height(), 60);
  const double a = 30 * 3.14159265358979323846 / 180;
  int inside = 0;
  for (int y = 0; y < target.Height(); ++y)
    for (int x = 0; x < target.Width(); ++x) {
      // Pixel centre to page millimetres, then into the rectangle's axes; positive angles turn
      // counter-clockwise on screen, so the inverse turns clockwise.
      const double px = (x + 0.5) / s - 20, py = (y + 0.5) / s - 10;
      // Projects the point onto the rectangle's own axes: u runs along the 30 mm side and v along
      // the 15 mm side. Both are 0 at the corner the shape turns about.
      const double u = std::cos(a) * px - std::sin(a) * py;
      const double v = std::sin(a) * px + std::cos(a) * py;
      // Smallest margin to the four sides in millimetres: positive inside the rectangle, negative
      // outside it.
      const double edge = std::min({u, 30 - u, v, 15 - v});
      const TColor32 c = target.Pixel(x, y);
      // Pixels within 0.5 mm of an edge, 2 pixels at this scale, go unchecked, because resampling
      // may blend red and white there.
      if (edge > 0.5) {
        ++inside;
        ASSERT_EQ(c, platform::clRed32) << x << "," << y;
      } else if (edge < -0.5) {
        ASSERT_EQ(c, platform::clWhite32) << x << "," << y;
      }
    }
  // Makes sure the loop really tested the interior. The inner 29 x 14 mm would be about 6500
  // pixels, but the far end of the long side turns up to about (46, -5) mm, above the view, so
  // some of them are cut off.
  EXPECT_GT(inside, 5000);
}

TEST(ShapeRender, ZoomingInRedrawsAndZoomingOutReusesUnlessExact) {
  auto shape = MakeFill(0, 0, 10, 10);
  // Translucent so that a buffer exists; the target's colours do not matter here, only the
  // counters do.
  shape->SetMasterAlpha(200);
  TBitmap32 target(100, 100);
  shape->PaintTo(target, {0, 0, 50, 50}, false, InfoAt(2));
  EXPECT_EQ(shape->paints, 1);
  // A buffer drawn at 2 is too coarse for 4, so the content is painted again.
  shape->PaintTo(target, {0, 0, 25, 25}, false, InfoAt(4));
  EXPECT_EQ(shape->paints, 2);
  EXPECT_EQ(shape->BufferScale(), 4);
  // The buffer at 4 has more than enough detail for 2, so it is kept with its scale and merely
  // shrunk while being placed.
  shape->PaintTo(target, {0, 0, 50, 50}, false, InfoAt(2));
  EXPECT_EQ(shape->paints, 2);
  EXPECT_EQ(shape->BufferScale(), 4);
  TdtpPaintInfo exact = InfoAt(2);
  // Reuse of a finer buffer is now ruled out: the buffer is at 4 and 2 is asked for, which costs a
  // third paint and leaves the buffer at 2.
  exact.ExactScale = true;
  shape->PaintTo(target, {0, 0, 50, 50}, false, exact);
  EXPECT_EQ(shape->paints, 3);
  EXPECT_EQ(shape->BufferScale(), 2);
  // The same scale again is a cached repaint; a Refresh invalidates it.
  shape->PaintTo(target, {0, 0, 50, 50}, false, exact);
  EXPECT_EQ(shape->paints, 3);
  shape->Refresh();
  shape->PaintTo(target, {0, 0, 50, 50}, false, exact);
  EXPECT_EQ(shape->paints, 4);
  TdtpPaintInfo once = InfoAt(2);
  // The buffer is released once the paint is done, even though the alpha of 200 will need a new
  // one next time.
  once.FreeBufferAfter = true;
  shape->PaintTo(target, {0, 0, 50, 50}, false, once);
  EXPECT_FALSE(shape->IsBuffered());
}

// The shape's rectangle in the target: the pixels that are not white.
TFloatRect Covered(const TBitmap32& target) {
  // Starts inside out, so the first drawn pixel replaces all four limits. Right and Bottom are
  // exclusive: columns 10 to 29 give Left 10 and Right 30. An all-white bitmap returns the
  // starting values.
  TFloatRect covered{1e9f, 1e9f, -1, -1};
  for (int y = 0; y < target.Height(); ++y)
    for (int x = 0; x < target.Width(); ++x)
      if (target.Pixel(x, y) != platform::clWhite32)
        covered = {std::min(covered.Left, float(x)), std::min(covered.Top, float(y)),
                   std::max(covered.Right, float(x + 1)), std::max(covered.Bottom, float(y + 1))};
  return covered;
}

// A buffer drawn for a larger zoom is shrunk to the scale asked for: the shape keeps its place
// and size, as a fresh rendering at that scale shows it.
TEST(ShapeRender, ABufferReusedAtASmallerScaleKeepsThePlaceAndSize) {
  auto shape = MakeFill(5, 4, 10, 6);
  shape->SetMasterAlpha(200);
  TBitmap32 zoomed = White(200, 200);
  // Leaves a 40 x 24 pixel buffer behind, twice the size the next paint needs.
  shape->PaintTo(zoomed, {0, 0, 50, 50}, false, InfoAt(4));
  TBitmap32 reused = White(100, 100);
  shape->PaintTo(reused, {0, 0, 50, 50}, false, InfoAt(2));
  EXPECT_EQ(shape->paints, 1) << "reused, not redrawn";
  const TFloatRect place = Covered(reused);
  // At 2 px/mm the shape spans 5 x 2 = 10 to 15 x 2 = 30 across and 4 x 2 = 8 to 10 x 2 = 20 down.
  // A buffer placed without shrinking would reach twice as far.
  EXPECT_EQ(place.Left, 10);
  EXPECT_EQ(place.Top, 8);
  EXPECT_EQ(place.Right, 30);
  EXPECT_EQ(place.Bottom, 20);
  // Alpha 200 over white leaves 255 - 200 = 55 in green and blue. The tolerance is 2 because the
  // pixel is both resampled and blended.
  EXPECT_TRUE(Near(reused.Pixel(20, 14), 255, 55, 55, 2));
}

// A shape whose drawing invalidates its own buffer (a picture loaded while it paints) is still
// drawn at the scale it was just drawn at.
TEST(ShapeRender, ABufferInvalidatedWhileDrawnIsPlacedAtItsOwnScale) {
  struct LoadingFill : FillShape {
    void PaintDIB(TBitmap32& bitmap, const TdtpPaintInfo& info) override {
      FillShape::PaintDIB(bitmap, info);
      // Runs after the fill, so the pixels are complete but the buffer is already marked stale
      // when PaintTo goes on to place it.
      ClearCache();
    }
  };
  LoadingFill shape;
  shape.SetDocBounds(5, 4, 10, 6);
  shape.SetMasterAlpha(200);
  TBitmap32 target = White(100, 100);
  shape.PaintTo(target, {0, 0, 50, 50}, false, InfoAt(2));
  // The limits match those of an undisturbed paint at 2 px/mm, so placing the buffer must not
  // depend on its still being valid.
  const TFloatRect place = Covered(target);
  EXPECT_EQ(place.Left, 10);
  EXPECT_EQ(place.Top, 8);
  EXPECT_EQ(place.Right, 30);
  EXPECT_EQ(place.Bottom, 20);
}

TEST(ShapeRender, OnlyARedrawShowsTheBusyCursor) {
  // Counts the calls instead of touching a real cursor. It is declared before the shape and
  // therefore outlives the shape's pointer to it.
  struct BusyDocument : enginetest::FakeShapeDocument {
    void ShowBusyCursor() override { ++busy; }
    int busy = 0;
  } doc;
  auto shape = MakeFill(0, 0, 10, 10);
  shape->SetDocument(&doc);
  shape->SetMasterAlpha(200);
  TBitmap32 target(20, 20);
  shape->PaintTo(target, {0, 0, 10, 10}, false, InfoAt(2));
  // Same scale and nothing changed, so this paint comes from the buffer and must not raise the
  // counter.
  shape->PaintTo(target, {0, 0, 10, 10}, false, InfoAt(2));
  EXPECT_EQ(doc.busy, 1);
}

TEST(ShapeRender, ChildRepaintInvalidatesTheParentsBufferOnly) {
  auto parent = MakeFill(0, 0, 20, 20);
  parent->SetForceBuffer(true);
  // AddShape takes ownership and returns the index, so the child is fetched back through it. The
  // cast holds because MakeFill builds a FillShape.
  FillShape* child =
      static_cast<FillShape*>(parent->GetShapes(parent->AddShape(MakeFill(1, 1, 5, 5))));
  child->SetForceBuffer(true);
  TBitmap32 target(40, 40);
  parent->PaintTo(target, {0, 0, 20, 20}, false, InfoAt(2));
  EXPECT_TRUE(parent->BufferValid());
  // The parent's buffer contains the child's pixels and goes stale, while the child's own buffer
  // is still good.
  child->Repaint();
  EXPECT_FALSE(parent->BufferValid());
  EXPECT_TRUE(child->BufferValid());
  parent->PaintTo(target, {0, 0, 20, 20}, false, InfoAt(2));
  // The parent paints a second time but takes the child from the child's buffer, so the child's
  // count stays at 1.
  EXPECT_EQ(parent->paints, 2);
  EXPECT_EQ(child->paints, 1);
}

TEST(ShapeRender, HiddenSubtreesAndShapesOutsideTheViewAreSkipped) {
  auto root = MakeFill(0, 0, 50, 50);
  FillShape* hidden =
      static_cast<FillShape*>(root->GetShapes(root->AddShape(MakeFill(1, 1, 10, 10))));
  FillShape* inner =
      static_cast<FillShape*>(hidden->GetShapes(hidden->AddShape(MakeFill(1, 1, 2, 2))));
  // Sits at 40 to 45 mm, beyond the view's end at 30 mm, while its parent overlaps the view and is
  // painted.
  FillShape* outside =
      static_cast<FillShape*>(root->GetShapes(root->AddShape(MakeFill(40, 40, 5, 5))));
  hidden->SetVisible(false);
  TBitmap32 target(60, 60);
  root->PaintTo(target, {0, 0, 30, 30}, false, InfoAt(2));
  EXPECT_EQ(root->paints, 1);
  EXPECT_EQ(hidden->paints, 0);
  // The inner shape is itself visible; it is skipped because its parent is hidden.
  EXPECT_EQ(inner->paints, 0);
  EXPECT_EQ(outside->paints, 0);
}

TEST(ShapeRender, EmptyTargetsAndViewsDrawNothing) {
  auto shape = MakeFill(0, 0, 10, 10);
  TBitmap32 empty;
  shape->PaintTo(empty, {0, 0, 10, 10}, false, InfoAt(2));
  TBitmap32 target(20, 20);
  // Zero width alone is enough to make a view empty, and so is the single point in the next call.
  shape->PaintTo(target, {0, 0, 0, 10}, false, InfoAt(2));
  shape->PaintTo(target, {3, 3, 3, 3}, true, InfoAt(2));
  EXPECT_EQ(shape->paints, 0);
}

TEST(ShapeRender, MirroredAndFlippedBuffersAreTurnedAfterTheContent) {
  // The fill is split into a red left and a blue right half. Mirroring therefore swaps the corner
  // colours, while flipping top to bottom leaves them as they were.
  struct Case {
    bool mirrored, flipped;
    TColor32 topLeft;
  };
  for (const Case& c :
       {Case{false, false, platform::clRed32}, Case{true, false, platform::clBlue32},
        Case{false, true, platform::clRed32}, Case{true, true, platform::clBlue32}}) {
    auto shape = MakeFill(0, 0, 10, 10);
    shape->split = true;
    shape->SetMirrored(c.mirrored);
    shape->SetFlipped(c.flipped);
    TBitmap32 target = White(20, 20);
    shape->PaintTo(target, {0, 0, 10, 10}, false, InfoAt(2));
    // Either turn needs a buffer; with neither, the opaque shape is drawn directly.
    EXPECT_EQ(shape->IsBuffered(), c.mirrored || c.flipped);
    EXPECT_EQ(target.Pixel(0, 0), c.topLeft) << c.mirrored << c.flipped;
    EXPECT_EQ(target.Pixel(19, 19),
              c.topLeft == platform::clRed32 ? platform::clBlue32 : platform::clRed32);
  }
}

// Draws through the canvas only. HasGdiPaint must return true for PaintGDI to take part in the
// rendering.
class LineShape : public TdtpShape {
 public:
  bool HasGdiPaint() const override { return true; }
  void PaintGDI(engine::TCanvas32& canvas, const TdtpPaintInfo&) override {
    canvas.Pen.Color = platform::clBlack32;
    canvas.Line({0, 2}, {10, 2});
  }
};

TEST(ShapeRender, CanvasDrawingEndsOpaqueAndLeavesOtherPixelsAlone) {
  LineShape shape;
  shape.SetDocBounds(0, 0, 10, 5);
  // Forced so that the test can look at the buffer itself instead of the blended target.
  shape.SetForceBuffer(true);
  TBitmap32 target(10, 5);
  shape.PaintTo(target, {0, 0, 10, 5}, false, InfoAt(1));
  const TBitmap32& buffer = *shape.Buffer();
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 10; ++x)
      ASSERT_EQ(buffer.Pixel(x, y), y == 2 ? platform::clBlack32 : TColor32{0}) << x << "," << y;
}

// Throws from PaintDIB, and on request from SetTransform as well, so a test can see which stage a
// paint error is reported under.
class FailingPaint : public TdtpShape {
 public:
  bool failTransform = false;
  void SetTransform(const engine::TdtpAffineTransform& m) override {
    if (failTransform) throw std::runtime_error("bad matrix");
    TdtpShape::SetTransform(m);
  }
  void PaintDIB(TBitmap32&, const TdtpPaintInfo&) override { throw std::runtime_error("boom"); }
};

TEST(ShapeRender, PaintFailuresNameTheirStage) {
  FailingPaint shape;
  shape.SetDocBounds(0, 0, 5, 5);
  TBitmap32 target(10, 10);
  // Turns the paint error into its text. Another exception type is not caught here and fails the
  // test.
  auto messageOf = [&] {
    try {
      shape.PaintTo(target, {0, 0, 5, 5}, false, InfoAt(2));
    } catch (const engine::EShapePaintError& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(messageOf(), "dtpshape:paintdib:boom");
  // Both stages would now fail, yet only the transform is reported, because it is set before
  // PaintDIB runs.
  shape.failTransform = true;
  EXPECT_EQ(messageOf(), "SetTransform:bad matrix");
  // A buffer that was not drawn whole is not reused.
  shape.SetForceBuffer(true);
  EXPECT_EQ(messageOf(), "SetTransform:bad matrix");
  // The buffer object had been created before the error, so it exists, but it must count as
  // invalid or the next paint would show a half-drawn picture.
  EXPECT_TRUE(shape.IsBuffered());
  EXPECT_FALSE(shape.BufferValid());
}

TEST(ShapeRender, BuffersPastTheBitmapLimitAreRefused) {
  // At 4 px/mm the sides come to 4 million and 4e12 pixels. The second does not even fit a 32-bit
  // integer, so the limit has to hold before any narrowing conversion.
  for (const float size : {1e6f, 1e12f}) {
    auto shape = MakeFill(0, 0, size, size);
    shape->SetMasterAlpha(100);
    TBitmap32 target(10, 10);
    EXPECT_THROW(shape->PaintTo(target, {0, 0, 5, 5}, false, InfoAt(4)), platform::ESetsize)
        << size;
    EXPECT_FALSE(shape->BufferValid());
  }
  // A damaged size meets no view.
  auto damaged = MakeFill(0, 0, std::nanf(""), 5);
  damaged->SetMasterAlpha(100);
  TBitmap32 target(10, 10);
  damaged->PaintTo(target, {0, 0, 5, 5}, false, InfoAt(4));
  // A NaN width must be dropped quietly: no exception and no paint, unlike the oversized shapes
  // above.
  EXPECT_EQ(damaged->paints, 0);
}

TEST(ShapeRender, CreateBitmap32GivesTheShapeAloneWithItsBorder) {
  auto shape = MakeFill(7, 9, 40, 20);
  shape->SetMasterAlpha(255);
  // The 5 pixel border is added on every side of the 80 x 40 picture, giving 90 x 50. The shape's
  // page position of (7, 9) plays no part.
  std::unique_ptr<TBitmap32> bitmap = shape->CreateBitmap32(80, 40, 5, engine::dtPrinter);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->Width(), 90);
  EXPECT_EQ(bitmap->Height(), 50);
  // 2 px/mm with a 2.5 mm margin: the rectangle covers [5, 85) x [5, 45).
  EXPECT_EQ(bitmap->Pixel(4, 4), TColor32{0});
  EXPECT_EQ(bitmap->Pixel(5, 5), platform::clRed32);
  EXPECT_EQ(bitmap->Pixel(84, 44), platform::clRed32);
  EXPECT_EQ(bitmap->Pixel(85, 45), TColor32{0});
  // Through the buffer the same.
  shape->SetMasterAlpha(254);
  bitmap = shape->CreateBitmap32(80, 40, 5, engine::dtPrinter);
  EXPECT_EQ(bitmap->Pixel(4, 4), TColor32{0});
  // Alpha 254 no longer gives exact opaque red, so this check uses a tolerance where the direct
  // one compared exactly.
  EXPECT_TRUE(Near(bitmap->Pixel(5, 5), 255, 0, 0));
  EXPECT_EQ(bitmap->Pixel(85, 45), TColor32{0});
}

TEST(ShapeRender, CreateBitmap32RefusesEmptySizesAndShapesWithoutArea) {
  auto shape = MakeFill(0, 0, 40, 20);
  EXPECT_FALSE(shape->CreateBitmap32(0, 40, 0, engine::dtScreen));
  EXPECT_FALSE(shape->CreateBitmap32(80, -1, 0, engine::dtScreen));
  // Two negative sizes would still have a positive product, so each size has to be tested by
  // itself.
  EXPECT_FALSE(shape->CreateBitmap32(-80, -40, 0, engine::dtScreen));
  EXPECT_FALSE(shape->CreateBitmap32(80, 40, -1, engine::dtScreen));
  // A zero side leaves no scale to derive, since 80 pixels over 0 mm has no finite value.
  for (auto [w, h] : {std::pair{0.f, 20.f}, std::pair{40.f, 0.f}, std::pair{0.f, 0.f}}) {
    auto flat = MakeFill(0, 0, w, h);
    EXPECT_FALSE(flat->CreateBitmap32(80, 40, 2, engine::dtScreen)) << w << "x" << h;
  }
}

TEST(ShapeRender, HandlesArePaintedOverTheRendering) {
  enginetest::FakeShapeDocument doc;
  // Matches the scale of the paint below, so handles and shape fall on the same pixels.
  doc.zoom = 2;
  doc.handleColor = 0x00FF00;  // TColor: green
  auto page = MakeFill(0, 0, 50, 50, platform::clWhite32);
  page->SetDocument(&doc);
  TdtpShape* shape = page->GetShapes(page->AddShape(MakeFill(10, 10, 20, 10)));
  shape->SetSelected(true);
  TBitmap32 view(100, 100);
  page->PaintTo(view, {0, 0, 50, 50}, false, InfoAt(2));
  // A copy taken before the handles are drawn; the canvas writes into view, so differences from
  // this copy are the handles' pixels.
  const TBitmap32 rendered = view;
  engine::TCanvas32 canvas(view);
  shape->PaintHandles(canvas);
  int changed = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) changed += view.Pixel(x, y) != rendered.Pixel(x, y);
  EXPECT_GT(changed, 0);
  // A corner handle sits on the shape's top-left corner (20, 20).
  EXPECT_NE(view.Pixel(20, 20), rendered.Pixel(20, 20));
}

}  // namespace
