/*
 * Checks two styles of selection handles: where the handles and drag lines lie, how they are
 * painted, and how misuse is reported. A shape gets its painter from the document's factory,
 * UpdateHandles fills in the handles in the shape's local millimetres, and painting turns them
 * into screen pixels. Drag lines are drawn by XOR, so drawing them a second time has to bring back
 * the picture underneath.
 */
#include "engine/shapes/dtp_handle_painter.h"

#include <gtest/gtest.h>

#include "../fake_shape_document.h"
#include "engine/pixels/canvas32.h"
#include "engine/shapes/dtp_w2k3_handle_painter.h"

namespace {

using engine::TdtpHandlePainter;
using engine::TdtpShape;
using engine::TdtpW2K3HandlePainter;
using enginetest::FakeShapeDocument;
using enginetest::MakeShape;
using platform::TBitmap32;

// Lists the handle kinds in index order, since drag lines refer to handles by index and the order
// therefore matters.
std::vector<uint8_t> Kinds(const TdtpHandlePainter& painter) {
  std::vector<uint8_t> kinds;
  for (int i = 0; i < painter.GetHandleCount(); ++i) kinds.push_back(painter.GetHandle(i)->Kind);
  return kinds;
}

class HandlePainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shape = MakeShape(10, 10, 40, 20);
    shape->SetDocument(&doc);
  }
  // The shape's painter of the given style, with its handles built.
  template <typename Painter>
  TdtpHandlePainter& Build() {
    // The factory is set before a new shape is made, so the shape cannot keep a painter of another
    // style from SetUp.
    doc.makePainter = [] { return std::make_unique<Painter>(); };
    shape = MakeShape(10, 10, 40, 20);
    shape->SetDocument(&doc);
    shape->UpdateHandles();
    return *shape->HandlePainter();
  }

  // The document is declared first so that it outlives the shape attached to it.
  FakeShapeDocument doc;
  std::unique_ptr<TdtpShape> shape;
};

TEST_F(HandlePainterTest, PlainStyleHasCornersAndARotateHandle) {
  TdtpHandlePainter& painter = Build<TdtpHandlePainter>();
  EXPECT_EQ(Kinds(painter), (std::vector<uint8_t>{2, 4, 6, 8, 10}));
  // The rotate handle sits 1.2 mm to the right of the 40 mm wide shape, at half its height of 20.
  EXPECT_FLOAT_EQ(painter.GetHandle(4)->Position.X, 41.2f);
  EXPECT_FLOAT_EQ(painter.GetHandle(4)->Position.Y, 10);
  ASSERT_EQ(painter.GetDragLineCount(), 4);
  EXPECT_EQ(painter.GetDragLine(1)->FirstHandle, 1);
  EXPECT_EQ(painter.GetDragLine(1)->SecondHandle, 2);
  EXPECT_EQ(painter.GetDragLine(1)->Kind, 5);
  shape->SetAllowRotate(false);
  shape->UpdateHandles();
  // This style removes the rotate handle when rotation is not allowed, which also changes the
  // handle count.
  EXPECT_EQ(Kinds(painter), (std::vector<uint8_t>{2, 4, 6, 8}));
}

TEST_F(HandlePainterTest, DefaultStyleAlwaysHasNineHandles) {
  TdtpHandlePainter& painter = Build<TdtpW2K3HandlePainter>();
  EXPECT_EQ(Kinds(painter), (std::vector<uint8_t>{2, 9, 8, 7, 6, 5, 4, 3, 10}));
  // The rotate handle stands 5 mm above the top edge, hence the negative local value.
  EXPECT_FLOAT_EQ(painter.GetHandle(8)->Position.Y, -5);
  ASSERT_EQ(painter.GetDragLineCount(), 5);
  EXPECT_FALSE(painter.GetDragLine(0)->Visible);
  EXPECT_TRUE(painter.GetDragLine(4)->Visible);
  EXPECT_FALSE(painter.GetDragLine(4)->ShowWhileDragging);
  shape->SetAllowRotate(false);
  shape->UpdateHandles();
  EXPECT_EQ(painter.GetHandleCount(), 9);
  EXPECT_FALSE(painter.GetDragLine(4)->Visible);
}

TEST_F(HandlePainterTest, HandleRectRoundsHalvesToEven) {
  TdtpHandlePainter& painter = Build<TdtpHandlePainter>();
  // Local (90.5, 30.2) is screen (100.5, 40.2).
  painter.GetHandle(0)->Position = {90.5f, 30.2f};
  // The edges lie 3 before and 4 after the centre. For 100.5 that gives 97.5 and 104.5, which
  // round to the even 98 and 104, so the handle is 6 pixels wide. A centre of 100 gives 97 and
  // 104, which is 7.
  EXPECT_EQ(painter.GetHandleRect(0), (platform::TRect{98, 37, 104, 44}));
  painter.GetHandle(0)->Position = {90, 30};
  EXPECT_EQ(painter.GetHandleRect(0), (platform::TRect{97, 37, 104, 44}));
  // An index out of range gives an empty rectangle and no exception.
  EXPECT_EQ(painter.GetHandleRect(99), (platform::TRect{}));
}

TEST_F(HandlePainterTest, CountsGrowAndShrinkKeepingEntries) {
  // Counts can be changed without a shape, so this painter is left unattached.
  TdtpHandlePainter painter;
  painter.SetHandleCount(2);
  painter.GetHandle(1)->Kind = 7;
  painter.SetHandleCount(5);
  EXPECT_EQ(painter.GetHandle(1)->Kind, 7);
  EXPECT_EQ(painter.GetHandle(4)->Kind, 0);
  painter.SetHandleCount(1);
  // Shrinking drops the entries at the end; asking for one of them then gives null.
  EXPECT_EQ(painter.GetHandle(1), nullptr);
  painter.SetDragLineCount(3);
  // New drag lines start visible, both at rest and while dragging, so a style has to switch off
  // what it does not want.
  EXPECT_TRUE(painter.GetDragLine(2)->Visible);
  EXPECT_TRUE(painter.GetDragLine(2)->ShowWhileDragging);
  EXPECT_EQ(painter.GetDragLine(3), nullptr);
  EXPECT_EQ(painter.GetDocument(), nullptr);
}

TEST_F(HandlePainterTest, UnboundPainterRaises) {
  TdtpHandlePainter painter;
  TBitmap32 bitmap(10, 10);
  engine::TCanvas32 canvas(bitmap);
  EXPECT_THROW(painter.BuildHandles(), engine::EHandlePainterError);
  try {
    painter.PaintSelection(canvas);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Shape object must be assigned");
  }
  EXPECT_NO_THROW(painter.PaintDragLines(canvas));  // nothing to draw
  // One line is enough to make the missing shape matter, so the call that just passed now throws.
  painter.SetDragLineCount(1);
  EXPECT_THROW(painter.PaintDragLines(canvas), engine::EHandlePainterError);
}

TEST_F(HandlePainterTest, SelectionPaintsHandlesAndFrame) {
  doc.handleColor = 0x0000FF;  // red as the class library writes it
  doc.handleEdgeColor = 0x000000;
  Build<TdtpHandlePainter>();
  TBitmap32 bitmap(80, 60);
  bitmap.Clear(platform::clTransparent32);
  engine::TCanvas32 canvas(bitmap);
  shape->PaintHandles(canvas);
  // The handle around 10, 10 covers pixels 7 to 13, so 7, 7 is on its border and 10, 10 in its
  // middle.
  EXPECT_EQ(bitmap.Pixel(10, 10), platform::clRed32);    // inside the top-left square
  EXPECT_EQ(bitmap.Pixel(7, 7), platform::clBlack32);    // its edge
  EXPECT_EQ(bitmap.Pixel(30, 10), platform::clBlack32);  // dotted edge, first dot
  EXPECT_EQ(bitmap.Pixel(30, 9), platform::clWhite32);   // white band around it
  EXPECT_EQ(bitmap.Pixel(30, 20), platform::clTransparent32);
}

TEST_F(HandlePainterTest, DefaultStyleDrawsRoundHandles) {
  doc.zoom = 4;  // the shape covers (40, 40)-(200, 120) on the screen
  Build<TdtpW2K3HandlePainter>();
  TBitmap32 bitmap(260, 160);
  bitmap.Clear(platform::clTransparent32);
  engine::TCanvas32 canvas(bitmap);
  shape->PaintHandles(canvas);
  EXPECT_EQ(bitmap.Pixel(40, 40), platform::clWhite32);
  EXPECT_EQ(bitmap.Pixel(37, 37), platform::clTransparent32);  // the corner of a circle stays
  // The handle is centred over the shape at x = 120, and its height of 5 mm on the page gives y =
  // 20 at zoom 4.
  EXPECT_EQ(bitmap.Pixel(120, 20), 0xFF00FF00u);               // the lime rotate handle
  EXPECT_EQ(bitmap.Pixel(120, 30), platform::clBlack32);       // the stem
  EXPECT_EQ(bitmap.Pixel(80, 40), platform::clTransparent32);  // no frame line
}

TEST_F(HandlePainterTest, DragLinesDrawnTwiceRestoreTheImage) {
  doc.handleEdgeColor = 0x00FFFF;
  Build<TdtpHandlePainter>();
  // At zoom 1 the corner moves from 10, 10 to 17, 15, which is the pixel tested below.
  shape->TrackHandleDrag({7, 5}, false, engine::hkMove);
  TBitmap32 bitmap(80, 60);
  // Colours differ from pixel to pixel, so a wrong or shifted restore shows up. The largest
  // values, 237 and 236, still fit a byte, and alpha 200 shows whether XOR touches the alpha
  // channel.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) bitmap.SetPixel(x, y, platform::Color32(x * 3, y * 4, 99, 200));
  const TBitmap32 original(bitmap);
  engine::TCanvas32 canvas(bitmap);
  shape->PaintDragLines(canvas);
  EXPECT_NE(bitmap.Pixel(17, 15), original.Pixel(17, 15));  // the moved top-left corner
  EXPECT_EQ(platform::AlphaComponent(bitmap.Pixel(17, 15)), 200);
  shape->PaintDragLines(canvas);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x)
      ASSERT_EQ(bitmap.Pixel(x, y), original.Pixel(x, y)) << x << "," << y;
}

TEST(Canvas32, XorFrameTwiceRestoresTheImage) {
  TBitmap32 bitmap(20, 20);
  bitmap.Clear(platform::Color32(10, 20, 30));
  const TBitmap32 original(bitmap);
  engine::TCanvas32 canvas(bitmap);
  // This shape has no document, so drawing the frame depends on nothing but its arguments.
  TdtpShape shape;
  shape.DrawXorFrame(canvas, {2, 3, 15, 18}, 0xFFFFFF);
  // XOR with white inverts the colour channels: 10, 20, 30 becomes 245, 235, 225.
  EXPECT_EQ(bitmap.Pixel(2, 3), platform::Color32(245, 235, 225));
  EXPECT_EQ(bitmap.Pixel(5, 3), original.Pixel(5, 3));  // the gap after the first dot
  EXPECT_EQ(bitmap.Pixel(8, 8), original.Pixel(8, 8));  // hollow
  shape.DrawXorFrame(canvas, {2, 3, 15, 18}, 0xFFFFFF);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(bitmap.Pixel(x, y), original.Pixel(x, y));
}

}  // namespace
