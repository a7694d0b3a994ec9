/*
 * Checks how the document's view is scaled, scrolled and painted. A ViewTestDocument supplies a
 * document with a client area of 800 x 600 pixels and a window that records what happens to it.
 * The tests zoom, scroll or send mouse events and compare scales, or paint into a bitmap and probe
 * single pixels. After UseFixedZoom the page starts at the client's corner with 2 pixels per
 * millimetre, so a shape at 20 mm begins at pixel 40; the pixel positions in the painting tests
 * depend on that.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../view_test_document.h"
#include "engine/document/dtp_view_rules.h"
#include "engine/document/rs_ruler.h"
#include "platform/color.h"
#include "platform/unhandled.h"

namespace {

using enginetest::ViewTestDocument;
using platform::TBitmap32;

// Fills its box with one colour, or fails to paint.
class SolidShape : public engine::TdtpShape {
 public:
  explicit SolidShape(bool fails) : FFails(fails) {}
  void PaintDIB(TBitmap32& bitmap, const engine::TdtpPaintInfo&) override {
    // Counted before the throw, so the number tells attempts and not successes.
    ++paints;
    if (FFails) throw std::runtime_error("no paint");
    // Two opposite corners describe the box only while the shape is not turned.
    const platform::TPoint a = LocalToDevicePoint({0, 0});
    const platform::TPoint b = LocalToDevicePoint({DocWidth(), DocHeight()});
    bitmap.FillRectS({a.X, a.Y, b.X, b.Y}, platform::clRed32);
  }
  int paints = 0;

 private:
  bool FFails;
};

TEST(DocumentViewTest, FitsThePageWidthAndRefitsWhenAScrollBarAppears) {
  ViewTestDocument plain;
  // The page with its curbs.
  const float width = plain.document->GetCurrentPage()->GetOuterWidth();
  // 22 of the 800 pixels stay free, so the page with its curbs is fitted into 778.
  EXPECT_FLOAT_EQ(plain.document->Scale(), (800 - 22) / width);
  ViewTestDocument narrowed(true);
  ASSERT_TRUE(narrowed.window.barShown);
  // The scroll bar takes 17 of the 800 pixels, and the scale has to follow the narrower client
  // instead of staying at the first fit.
  EXPECT_EQ(narrowed.document->ClientWidth(), 783);
  EXPECT_FLOAT_EQ(narrowed.document->Scale(), (783 - 22) / width);
  // The print layout keeps a 10-pixel margin round the page.
  EXPECT_FLOAT_EQ(narrowed.document->ExtentWidth(), width * narrowed.document->Scale() + 20);
  EXPECT_FLOAT_EQ(narrowed.document->GetCurrentPage()->DocLeft(), 10 / narrowed.document->Scale());
}

TEST(DocumentViewTest, FitsNeverGiveAScaleBelowTheMinimum) {
  // A page width of 0 would mean a division by zero, and in the next line a client of 10 pixels
  // leaves 10 - 22 = -12 for the page. Both end at the minimum.
  EXPECT_FLOAT_EQ(engine::FitScale(100, 22, 0), engine::kMinFitScale);
  EXPECT_FLOAT_EQ(engine::FitScale(10, 22, 210), engine::kMinFitScale);
  // One side without room is enough: the height leaves 577 pixels, but the width 10 - 23 = -13.
  EXPECT_FLOAT_EQ(engine::FitPageScale(10, 600, 23, 210, 297), engine::kMinFitScale);
  ViewTestDocument t;
  t.document->SetSize(10, 600, 10, 600);
  EXPECT_FLOAT_EQ(t.document->Scale(), engine::kMinFitScale);
}

TEST(DocumentViewTest, ZoomToPageFitsBothSides) {
  ViewTestDocument t;
  t.document->ZoomToPage();
  // The height decides: 577 / 297 is about 1.94, while the width alone would allow 777 / 210 =
  // 3.7.
  const float scale = (600 - 23) / 297.0f;
  EXPECT_FLOAT_EQ(t.document->Scale(), scale);
  // The percentage is relative to a fit of the page width: 210 * 1.94 / 777 gives about 52.5.
  EXPECT_NEAR(t.document->ZoomPercent(), 210 * scale / (800 - 23) * 100, 1e-3);
}

TEST(DocumentViewTest, ZoomInThenOutKeepsScaleAndCentre) {
  ViewTestDocument t;
  engine::TdtpDocument& d = *t.document;
  int dx = 0, dy = 300;
  d.ScrollBy(dx, dy);
  const float scale = d.Scale();
  const platform::TFloatPoint centre = d.ClientToDoc({400, 300});
  d.ZoomIn();
  EXPECT_FLOAT_EQ(d.Scale(), scale * 1.1f);
  const platform::TFloatPoint zoomed = d.ClientToDoc({400, 300});
  EXPECT_NEAR(zoomed.Y, centre.Y, 0.01);
  d.ZoomOut();
  // Multiplying by 1.1 and going back need not cancel exactly in float, hence the relative
  // tolerance.
  EXPECT_NEAR(d.Scale(), scale, scale * 1e-6);
  EXPECT_NEAR(d.ZoomPercent(), 100, 1e-3);
  EXPECT_NEAR(d.ClientToDoc({400, 300}).Y, centre.Y, 0.01);
}

TEST(DocumentViewTest, ZoomPercentNeedsAutoWidth) {
  ViewTestDocument t;
  engine::TdtpDocument& d = *t.document;
  const float scale = d.Scale();
  // While auto width is off, SetZoomPercent is ignored and the percentage stays at 100. It is a
  // factor on the fitted scale, so once auto width is on again 200 doubles that scale.
  d.SetAutoWidth(false);
  d.SetZoomPercent(200);
  EXPECT_FLOAT_EQ(d.Scale(), scale);
  EXPECT_FLOAT_EQ(d.ZoomPercent(), 100);
  d.SetAutoWidth(true);
  d.SetZoomPercent(200);
  EXPECT_FLOAT_EQ(d.Scale(), scale * 2);
}

TEST(DocumentViewTest, ScrollingMovesTheRulers) {
  ViewTestDocument t;
  engine::TdtpDocument& d = *t.document;
  engine::TRsRuler top, left;
  d.SetRulerTop(&top);
  d.SetRulerLeft(&left);
  EXPECT_EQ(top.Units(), engine::ruMilli);
  EXPECT_FLOAT_EQ(top.ScreenDpm(), d.Scale());
  // The client's left edge lies 10 pixels left of the page.
  EXPECT_NEAR(top.Offset(), -10 / d.Scale(), 1e-4);
  int dx = 0, dy = 110;
  d.ScrollBy(dx, dy);
  // 110 pixels scrolled less the 10-pixel margin above the page: the view now starts 100 pixels
  // into the page.
  EXPECT_NEAR(left.Offset(), 100 / d.Scale(), 1e-3);
  d.MouseMove(0, 120, 45);
  EXPECT_EQ(top.HairLinePos(), 120);
  EXPECT_EQ(left.HairLinePos(), 45);
}

TEST(DocumentViewTest, PaintsThePageTheShapesAndTheHandles) {
  ViewTestDocument t;
  t.UseFixedZoom();
  engine::TdtpDocument& d = *t.document;
  auto owned = std::make_unique<SolidShape>(false);
  // Taken before the move, after which the document owns the shape.
  SolidShape* shape = owned.get();
  shape->SetDocBounds(20, 20, 30, 20);
  d.AddShape(std::move(owned));
  TBitmap32 bitmap(800, 600);
  d.Paint(bitmap, bitmap.BoundsRect());
  EXPECT_EQ(bitmap.Pixel(10, 10) & 0xFFFFFF, 0xFFFFFFu);  // the paper
  // The box of 20..50 by 20..40 mm covers the pixels 40..100 by 40..80.
  EXPECT_EQ(bitmap.Pixel(60, 60), platform::clRed32);
  EXPECT_EQ(bitmap.Pixel(700, 300), platform::ColorToColor32(d.Color()));  // beside the page
  // Handles only for a selected shape.
  const platform::TColor32 corner = bitmap.Pixel(40, 40);
  shape->SetSelected(true);
  d.Paint(bitmap, bitmap.BoundsRect());
  EXPECT_NE(bitmap.Pixel(40, 40), corner);
  // Nothing while printing.
  bitmap.Clear(platform::clBlack32);
  d.BeginPrinting();
  d.Paint(bitmap, bitmap.BoundsRect());
  EXPECT_EQ(bitmap.Pixel(10, 10), platform::clBlack32);
  d.EndPrinting();
}

TEST(DocumentViewTest, MoveOutlineAndRubberBandShowOverTheView) {
  ViewTestDocument t;
  t.UseFixedZoom();
  engine::TdtpDocument& d = *t.document;
  t.AddRectangle(20, 20, 30, 20);
  TBitmap32 before(800, 600), during(800, 600);
  d.Paint(before, before.BoundsRect());
  // Moved by (10, 5) millimetres: the outline's corner at client (120, 90), on white paper.
  d.MouseDown(engine::mbLeft, engine::ssLeft, 60, 60);
  d.MouseMove(engine::ssLeft, 70, 65);
  d.MouseMove(engine::ssLeft, 80, 70);
  d.Paint(during, during.BoundsRect());
  EXPECT_EQ(before.Pixel(120, 90) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(during.Pixel(120, 90) & 0xFFFFFF, 0u);
  d.MouseUp(engine::mbLeft, 0, 80, 70);
  // The band from (300, 300) to (340, 330).
  d.MouseDown(engine::mbLeft, engine::ssLeft, 300, 300);
  d.MouseMove(engine::ssLeft, 340, 330);
  d.Paint(during, during.BoundsRect());
  EXPECT_EQ(during.Pixel(300, 300) & 0xFFFFFF, 0u);
  d.MouseUp(engine::mbLeft, 0, 340, 330);
  // The band belongs to the drag and not to the page, so a repaint after the release shows white
  // paper again.
  d.Paint(during, during.BoundsRect());
  EXPECT_EQ(during.Pixel(300, 300) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(DocumentViewTest, AShapeThatFailsToPaintIsReportedOnceAndTheRestIsPainted) {
  std::vector<std::string> reports;
  platform::SetExceptionReporter(
      [&](const std::string&, const std::string& message) { reports.push_back(message); });
  ViewTestDocument t;
  t.UseFixedZoom();
  engine::TdtpDocument& d = *t.document;
  auto failing = std::make_unique<SolidShape>(true);
  failing->SetDocBounds(20, 20, 30, 20);
  SolidShape* broken = failing.get();
  d.AddShape(std::move(failing));
  auto good = std::make_unique<SolidShape>(false);
  good->SetDocBounds(20, 60, 30, 20);
  d.AddShape(std::move(good));
  TBitmap32 bitmap(800, 600);
  d.Paint(bitmap, bitmap.BoundsRect());
  d.Paint(bitmap, bitmap.BoundsRect());
  // The reporter is global and holds a reference to the local vector. It is taken out before the
  // ASSERT, which can leave the test early and destroy the vector.
  platform::SetExceptionReporter(nullptr);
  // The failing shape is tried again at every paint, but only its first failure is reported.
  EXPECT_EQ(broken->paints, 2);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("no paint"), std::string::npos);
  EXPECT_EQ(bitmap.Pixel(60, 140), platform::clRed32);
}

TEST(DocumentViewTest, AFailingChildIsLeftOutOnScreenAndStopsOutput) {
  std::vector<std::string> reports;
  platform::SetExceptionReporter(
      [&](const std::string&, const std::string& message) { reports.push_back(message); });
  ViewTestDocument t;
  t.UseFixedZoom();
  engine::TdtpDocument& d = *t.document;
  auto group = std::make_unique<engine::TdtpShape>();
  group->SetDocBounds(20, 20, 60, 60);
  auto failing = std::make_unique<SolidShape>(true);
  // Positions of children are relative to the group, so this one lies at (20, 20) mm on the page.
  failing->SetDocBounds(0, 0, 30, 20);
  SolidShape* broken = failing.get();
  auto good = std::make_unique<SolidShape>(false);
  good->SetDocBounds(0, 30, 30, 20);
  group->AddShape(std::move(failing));
  group->AddShape(std::move(good));
  engine::TdtpShape* holder = group.get();
  d.AddShape(std::move(group));
  TBitmap32 bitmap(800, 600);
  d.Paint(bitmap, bitmap.BoundsRect());
  d.Paint(bitmap, bitmap.BoundsRect());
  platform::SetExceptionReporter(nullptr);
  EXPECT_EQ(broken->paints, 2);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("no paint"), std::string::npos);
  // The good child at page (20..50, 50..70) mm, 2 pixels per millimetre.
  EXPECT_EQ(bitmap.Pixel(60, 120), platform::clRed32);
  // A printed page never silently lacks a shape.
  engine::TdtpPaintInfo info;
  // In printer mode the child's exception comes out of PaintTo, whereas the two screen paints
  // above went on without it.
  info.Mode = engine::dtPrinter;
  info.Scale = 2;
  TBitmap32 output(200, 200);
  EXPECT_THROW(holder->PaintTo(output, {0, 0, 100, 100}, false, info), std::exception);
}

TEST(DocumentViewTest, PaintPutsTheCursorBackAfterABufferRedraw) {
  ViewTestDocument t;
  t.UseFixedZoom();
  engine::TdtpDocument& d = *t.document;
  engine::TdtpShape* shape = t.AddRectangle(20, 20, 30, 20);
  shape->SetForceBuffer(true);
  t.window.cursors.clear();
  TBitmap32 bitmap(800, 600);
  d.PaintView(bitmap, bitmap.BoundsRect());
  // Building the buffer first sets the busy cursor and then restores the document's own, so
  // exactly two entries in this order are expected.
  ASSERT_EQ(t.window.cursors.size(), 2u);
  EXPECT_EQ(t.window.cursors[0], engine::crAppStart);
  EXPECT_EQ(t.window.cursors[1], d.Cursor());
  // A buffer that serves again shows no busy cursor.
  t.window.cursors.clear();
  d.PaintView(bitmap, bitmap.BoundsRect());
  EXPECT_TRUE(t.window.cursors.empty());
}

}  // namespace
