/*
 * Checks polygon shapes from four sides: what they paint, which points they generate or keep, how
 * their setters feed undo, and what survives a trip through XML. The painting tests need no
 * reference images: a shape is drawn black on white and the darkness is summed into an area that
 * geometry predicts. Generated shapes rebuild their points from the box, while shapes that store
 * points scale the ones they were given. The undo and screen region tests attach a fake document
 * and detach it before they end. Tests that create shapes from XML fill the class registry first.
 */
#include "engine/shapes/dtp_polygon_shape.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "../fake_shape_document.h"
#include "engine/shapes/dtp_command.h"
#include "engine/shapes/dtp_ellipse_shape.h"
#include "engine/shapes/dtp_rectangle_shape.h"
#include "engine/shapes/dtp_round_rect_shape.h"
#include "engine/shapes/dtp_trapezoid_shape.h"
#include "engine/shapes/shape_class_registry.h"
#include "engine/storage/xml_values.h"
#include "platform/resamplers.h"

namespace {

using namespace engine;
using enginetest::FakeShapeDocument;
using platform::TBitmap32;
using platform::TFloatPoint;
using std::numbers::pi;

// At 8 pixels per millimetre one square millimetre is 64 pixels, which is why the darkness sum is
// divided by kScale squared.
constexpr float kScale = 8;  // pixels per millimetre

TdtpPaintInfo InfoAt(float scale) {
  TdtpPaintInfo info;
  info.Scale = scale;
  return info;
}

// The shape painted black on white over a margin of 3 mm; the darkness summed in square
// millimetres.
double PaintedArea(TdtpShape& shape) {
  // The margin must hold whatever is painted outside the box. A 2 mm outline centred on the edge
  // reaches 1 mm out, so 3 mm leaves room to spare; ink beyond the bitmap would be missing from
  // the sum.
  const float m = 3;
  const float w = shape.DocWidth() + 2 * m, h = shape.DocHeight() + 2 * m;
  TBitmap32 target(static_cast<int>(w * kScale), static_cast<int>(h * kScale));
  target.Clear(platform::clWhite32);
  // The painted rectangle starts at (-3, -3) in the shape's millimetres, which puts the box in the
  // middle of the bitmap. A 40 x 30 shape gives 46 x 36 mm, or 368 x 288 pixels.
  shape.PaintTo(target, {-m, -m, w - m, h - m}, false, InfoAt(kScale));
  double dark = 0;
  for (int y = 0; y < target.Height(); ++y)
    for (int x = 0; x < target.Width(); ++x)
      dark += (255 - platform::RedComponent(target.Pixel(x, y))) / 255.0;
  // A half-covered edge pixel adds about half a pixel of darkness, so antialiased edges count by
  // their coverage and curved shapes can be compared with exact formulas.
  return dark / (kScale * kScale);
}

// Fill and outline are both black, so a test picks what is measured just by switching one of them
// off. PaintedArea reads only the red channel, which is enough for shades of grey.
template <typename T>
std::unique_ptr<T> BlackShape(float width, float height) {
  auto shape = std::make_unique<T>();
  shape->SetDocBounds(0, 0, width, height);
  shape->SetFillColor(0);
  shape->SetOutlineColor(0);
  return shape;
}

TEST(PolygonShape, FilledShapesCoverTheirAnalyticAreas) {
  auto ellipse = BlackShape<TdtpEllipseShape>(40, 30);
  ellipse->SetUseOutline(false);
  EXPECT_NEAR(PaintedArea(*ellipse), pi * 20 * 15, pi * 20 * 15 * 0.01);

  auto rounded = BlackShape<TdtpRoundRectShape>(40, 30);
  rounded->SetUseOutline(false);
  const double r = 7.5, w = 10;  // radii of the default corners: 10 x 7.5
  // Each corner cell of w x r loses what its quarter ellipse leaves free, (1 - pi / 4) * w * r;
  // four corners lose (4 - pi) * 75, about 64.4. That leaves about 1135.6 of 1200.
  const double area = 40 * 30 - (4 - pi) * w * r;
  EXPECT_NEAR(PaintedArea(*rounded), area, area * 0.01);
}

// A band centred on a closed edge covers perimeter times width. For the rectangle that is 42 x 32
// less 38 x 28, or 280. The 3 per cent allowance of 8.4 still rejects an outline drawn wholly
// inside the box, which would cover 40 x 30 less 36 x 26, or 264.
TEST(PolygonShape, TwoMillimetreOutlineCoversPerimeterTimesWidth) {
  struct Case {
    std::unique_ptr<TdtpPolygonShape> shape;
    double perimeter;
  };
  // An ellipse has no closed formula for its perimeter, so Ramanujan's approximation stands in.
  // Here hh is 25 / 1225, about 0.0204, and the perimeter comes to about 110.5 mm.
  const double a = 20, b = 15, hh = (a - b) * (a - b) / ((a + b) * (a + b));
  Case cases[] = {
      {BlackShape<TdtpRectangleShape>(40, 30), 140},
      {BlackShape<TdtpEllipseShape>(40, 30),
       pi * (a + b) * (1 + 3 * hh / (10 + std::sqrt(4 - 3 * hh)))},
  };
  for (Case& c : cases) {
    c.shape->SetUseFill(false);
    c.shape->SetOutlineWidth(2);
    EXPECT_NEAR(PaintedArea(*c.shape), c.perimeter * 2, c.perimeter * 2 * 0.03)
        << c.shape->ClassName();
  }
}

// Out-of-range alphas must act as 255 and 0. Cut down to a byte instead, 300 would become 44 and
// paint about 17 of the 100 square millimetres, and -5 would become 251 and paint nearly all of
// them.
TEST(PolygonShape, FillAlphaIsClampedWhenPainting) {
  auto shape = BlackShape<TdtpRectangleShape>(10, 10);
  shape->SetUseOutline(false);
  shape->SetFillAlpha(300);
  EXPECT_NEAR(PaintedArea(*shape), 100, 0.5);
  shape->SetFillAlpha(-5);
  EXPECT_NEAR(PaintedArea(*shape), 0, 1e-9);
}

TEST(PolygonShape, HairlineAndStippleEdges) {
  auto shape = BlackShape<TdtpRectangleShape>(10, 10);
  shape->SetUseFill(false);
  // Width 0 still draws a line. One pixel along the 40 mm perimeter is 320 pixels, or 5 square
  // millimetres; the limits of 2.5 and 15 leave room for antialiasing.
  shape->SetOutlineWidth(0);
  const double hairline = PaintedArea(*shape);
  EXPECT_GT(hairline, 40 * 0.5 / kScale);  // about one pixel along 40 mm
  EXPECT_LT(hairline, 40 * 3.0 / kScale);

  shape->SetUseStipple(true);  // half white, half black instead of the hairline
  // Alternating white and black should halve the hairline's darkness. It is compared with the
  // measured hairline rather than a fixed number, so the check holds however wide the line is
  // really drawn.
  const double stippled = PaintedArea(*shape);
  EXPECT_GT(stippled, hairline * 0.25);
  EXPECT_LT(stippled, hairline * 0.75);

  shape->SetStippleSize(0);  // from a file: neither divides by zero nor hangs
  EXPECT_GT(PaintedArea(*shape), 0);
  shape->SetStippleSize(-1);
  EXPECT_GT(PaintedArea(*shape), 0);
}

// The rectangle passed to RebuildPolygons is larger than each shape, and the points must still
// follow the shape's own size.
TEST(PolygonShape, GeneratedOutlinesFollowTheBox) {
  TdtpRectangleShape rectangle;
  rectangle.SetDocSize(20, 10);
  rectangle.RebuildPolygons({0, 0, 100, 100});
  // Four corners, running from the top left down the left side first, with the starting point not
  // repeated at the end.
  const platform::TArrayOfFloatPoint corners{{0, 0}, {0, 10}, {20, 10}, {20, 0}};
  EXPECT_EQ(rectangle.Points().at(0), corners);

  TdtpTrapezoidShape wide;
  wide.SetDocSize(30, 10);
  wide.RebuildPolygons({0, 0, 100, 100});
  const auto& p = wide.Points().at(0);
  // Both slanted sides move inwards by the height, so the bottom edge is 30 - 2 * 10 = 10 mm long.
  // The difference turns negative once the height exceeds half the width, which the curbs test
  // relies on.
  EXPECT_FLOAT_EQ(p[2].X - p[1].X, 30 - 2 * 10);

  TdtpRoundRectShape rounded;
  rounded.SetCornerPropertiesArePercentage(true);
  // Sixty per cent of the 10 mm height would be a radius of 6, more than half the side. The radius
  // has to stop at 5, or opposite corners would overlap.
  rounded.SetCornerWidth(60);
  rounded.SetCornerHeight(60);
  rounded.SetDocSize(20, 10);
  rounded.RebuildPolygons({0, 0, 100, 100});
  const platform::TFloatRect b = rounded.GetPointsBounds();
  EXPECT_FLOAT_EQ(b.Right, 20);
  EXPECT_FLOAT_EQ(b.Bottom, 10);
  const auto& q = rounded.Points().at(0);
  EXPECT_NEAR(q.front().Y, 5, 1e-5);  // ry = H / 2: the first corner starts halfway down
  EXPECT_NEAR(q.front().X, 0, 1e-5);
}

// A new shape measures 40 x 30, so the second point starts in its far corner. Resizing to 20 x 60
// multiplies x by 0.5 and y by 2, which carries that point to (20, 60).
TEST(PolygonShape, StoredPointsScaleWithTheBoxAndFit) {
  TdtpPolygonShape shape;
  shape.SetStorePoints(true);
  shape.AddPoint(0, 0);
  shape.AddPoint(40, 30);
  shape.SetDocSize(20, 60);
  EXPECT_EQ(shape.Points()[0][1], (TFloatPoint{20, 60}));
  shape.FitPointsToRect({1, 2, 3, 6});
  EXPECT_EQ(shape.Points()[0][0], (TFloatPoint{1, 2}));
  EXPECT_EQ(shape.Points()[0][1], (TFloatPoint{3, 6}));
  // Scaling to width 0 would fold all x values together, and no later resize could pull them apart
  // again.
  shape.SetDocSize(0, 10);  // degenerate: points stay
  EXPECT_EQ(shape.Points()[0][1], (TFloatPoint{3, 6}));
  EXPECT_FALSE(shape.IsEmpty());
  shape.ClearPoints();
  EXPECT_TRUE(shape.IsEmpty());
  // Clearing leaves one contour without points, so emptiness depends on the points and not on the
  // number of contours.
  EXPECT_EQ(shape.Points().size(), 1u);
}

// The trapezoid's bottom corners lie 10 mm outside the box on both sides. Each curb is that
// overshoot plus 1 mm for the outline, giving 11 left and right; at the top nothing sticks out and
// only the 1 remains.
TEST(PolygonShape, CurbsMakeRoomForPointsAndOutline) {
  TdtpTrapezoidShape narrow;  // 40 x 30: crosses over, its bottom corners reach x = 30 and 10
  narrow.SetDocSize(10, 20);  // (20, 20) and (-10, 20)
  narrow.SetOutlineWidth(1);
  narrow.UpdateCurbs();
  const platform::TFloatRect curbs = narrow.EffectiveCurbs();
  EXPECT_FLOAT_EQ(curbs.Left, 11);
  EXPECT_FLOAT_EQ(curbs.Right, 11);
  EXPECT_FLOAT_EQ(curbs.Top, 1);
}

// Each case changes a property, expects one undo record, repeats the change to see that nothing is
// added, then plays the recorded value back and expects the initial state. A new undoable property
// needs a row here whose name equals the recorded PropertyName.
TEST(PolygonShape, EverySetterRecordsUndoAndPlaysBackInAnyCase) {
  FakeShapeDocument doc;
  TdtpRoundRectShape shape;
  shape.SetDocument(&doc);
  struct Case {
    const char* name;
    std::function<void()> change;
    std::function<bool()> isOriginal;
  };
  const Case cases[] = {
      {"FillColor", [&] { shape.SetFillColor(0x123456); },
       [&] { return shape.FillColor() == 0xFF0000; }},
      {"OutlineColor", [&] { shape.SetOutlineColor(0xFF); },
       [&] { return shape.OutlineColor() == 0; }},
      {"FillAlpha", [&] { shape.SetFillAlpha(7); }, [&] { return shape.FillAlpha() == 255; }},
      {"IsClosed", [&] { shape.SetIsClosed(false); }, [&] { return shape.IsClosed(); }},
      {"OutlineWidth", [&] { shape.SetOutlineWidth(3); },
       [&] { return shape.OutlineWidth() == 0.5f; }},
      {"UseFill", [&] { shape.SetUseFill(false); }, [&] { return shape.UseFill(); }},
      {"UseOutline", [&] { shape.SetUseOutline(false); }, [&] { return shape.UseOutline(); }},
      {"CornerWidth", [&] { shape.SetCornerWidth(1); }, [&] { return shape.CornerWidth() == 10; }},
      {"CornerHeight", [&] { shape.SetCornerHeight(1); },
       [&] { return shape.CornerHeight() == 7.5f; }},
  };
  for (const Case& c : cases) {
    // Read again for each case, because earlier cases have already left records in the list.
    const size_t before = doc.undo.size();
    c.change();
    ASSERT_EQ(doc.undo.size(), before + 1) << c.name;
    // Taken as a copy, so the name and value stay usable even if playing them back adds to the
    // undo list.
    const TdtpCommand command = doc.undo.back();
    EXPECT_EQ(command.PropertyName, c.name);
    c.change();  // unchanged: nothing recorded
    EXPECT_EQ(doc.undo.size(), before + 1) << c.name;
    std::string lower = command.PropertyName;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(ch));
    shape.SetPropertyByName(lower, command.Value);
    EXPECT_TRUE(c.isOriginal()) << c.name;
  }
  const size_t count = doc.undo.size();
  shape.SetUseStipple(true);  // no undo record
  EXPECT_EQ(doc.undo.size(), count);
  shape.SetDocument(nullptr);
}

// The XML document dies on return, so the new shape must have taken over everything it needs by
// then. InitShapeClasses has to run before this, since the class is found by the name stored in
// the XML.
std::unique_ptr<TdtpShape> ReloadFromXml(TdtpShape& shape) {
  pugi::xml_document doc;
  shape.SaveToXml(doc.append_child("shape"));
  std::unique_ptr<TdtpShape> copy = TdtpShape::CreateFromXml(doc.document_element());
  return copy;
}

// A new shape starts with alpha 255 and outline width 0.5, whereas a missing element reads as 0.
// Saving must therefore write these values out; leaving them out because they equal the
// constructor's would lose them on loading.
TEST(PolygonShapeXml, NewShapeValuesRoundTripThoughTheyDifferFromTheDefaults) {
  InitShapeClasses();
  TdtpRoundRectShape shape;
  auto copy = ReloadFromXml(shape);
  auto* loaded = dynamic_cast<TdtpRoundRectShape*>(copy.get());
  // dynamic_cast passes null through, so this one check covers both a shape that was not created
  // and one of the wrong class.
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->FillAlpha(), 255);
  EXPECT_EQ(loaded->FillColor(), 0xFF0000u);
  EXPECT_TRUE(loaded->UseFill());
  EXPECT_TRUE(loaded->UseOutline());
  EXPECT_FLOAT_EQ(loaded->OutlineWidth(), 0.5f);
  EXPECT_FLOAT_EQ(loaded->CornerWidth(), 10);
  EXPECT_FLOAT_EQ(loaded->CornerHeight(), 7.5f);
  EXPECT_FALSE(loaded->Points().at(0).empty());  // regenerated: no points were stored
}

// Loading has to overwrite what the constructor set, even where the XML holds nothing. Stipple
// size and the closed flag are the two checked here whose default is not zero or false.
TEST(PolygonShapeXml, MissingElementsReadAsTheXmlDefaults) {
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("shape");
  WriteString(node, "ClassName", "TdtpRectangleShape");
  TdtpRectangleShape shape;
  shape.LoadFromXml(node);
  EXPECT_EQ(shape.FillAlpha(), 0);
  EXPECT_EQ(shape.FillColor(), 0u);
  EXPECT_FALSE(shape.UseFill());
  EXPECT_FALSE(shape.UseOutline());
  EXPECT_FLOAT_EQ(shape.OutlineWidth(), 0);
  EXPECT_FLOAT_EQ(shape.StippleSize(), 2);
  EXPECT_TRUE(shape.IsClosed());
}

TEST(PolygonShapeXml, StoredPointsTravelWithTheShape) {
  InitShapeClasses();
  TdtpPolygonShape shape;
  shape.SetStorePoints(true);
  shape.AddPoint(1, 2);
  shape.AddPoint(3, 4);
  // The second contour holds a single point, so the comparison also fails if contours are merged
  // or short ones are dropped.
  shape.NewContour();
  shape.AddPoint(0, 0);
  pugi::xml_document doc;
  shape.SaveToXml(doc.append_child("shape"));
  ASSERT_TRUE(FindNode(doc.document_element(), "Polygon"));
  auto copy = TdtpShape::CreateFromXml(doc.document_element());
  auto* loaded = dynamic_cast<TdtpPolygonShape*>(copy.get());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Points(), shape.Points());

  TdtpRectangleShape generated;
  pugi::xml_document plain;
  generated.SaveToXml(plain.append_child("shape"));
  EXPECT_FALSE(FindNode(plain.document_element(), "Polygon"));
}

}  // namespace

namespace {

// The hole runs in the same direction as the outer contour, so only counting crossings as even or
// odd leaves it open: (15, 15) lies inside two contours and is out. The points at (35, 5) and (45,
// 25) fall in the bounding box but in no contour.
TEST(PolygonShape, ScreenRegionHoldsEveryContourWithHoles) {
  FakeShapeDocument doc;
  engine::TdtpPolygonShape shape;
  shape.SetDocument(&doc);
  shape.SetStorePoints(true);
  for (auto [x, y] : {std::pair{0, 0}, {0, 30}, {30, 30}, {30, 0}}) shape.AddPoint(x, y);
  shape.NewContour();  // a hole
  for (auto [x, y] : {std::pair{10, 10}, {10, 20}, {20, 20}, {20, 10}}) shape.AddPoint(x, y);
  shape.NewContour();  // an island apart
  for (auto [x, y] : {std::pair{40, 0}, {40, 10}, {50, 10}, {50, 0}}) shape.AddPoint(x, y);
  const TPolygonRegion region = shape.GetScreenRegion();
  EXPECT_TRUE(region.Contains({5, 5}));
  EXPECT_FALSE(region.Contains({15, 15}));
  EXPECT_TRUE(region.Contains({45, 5}));
  EXPECT_FALSE(region.Contains({35, 5}));
  EXPECT_FALSE(region.Contains({45, 25}));
  shape.SetDocument(nullptr);
}

}  // namespace
