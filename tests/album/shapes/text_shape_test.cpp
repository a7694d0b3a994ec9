/*
 * Tests the text shape from its outline arithmetic up to its behaviour inside a document. The
 * first tests load fixed points and compare the curve, wave and corner transforms with the
 * formulas written out here, so they need no font. The next ones follow the four-corner figure,
 * the box and the handles, which have to agree after a change. The fixture tests put the shape on
 * a page, where undo, the placement guard, the geometry listener and the font size fitting come
 * into play.
 */
#include "album/shapes/text_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "../album_test_support.h"
#include "album/document/album_error.h"
#include "album/interaction/property_editor.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/line_breaks.h"
#include "engine/shapes/dtp_handle.h"
#include "engine/shapes/dtp_handle_painter.h"
#include "engine/shapes/dtp_rectangle_shape.h"
#include "engine/text/dtp_polygon_memo.h"

namespace album {
namespace {

using platform::FixedOne;
using platform::TFixed;
using platform::TFixedPoint;

constexpr double kPi = std::numbers::pi;

// Fx turns millimetres into 16.16 fixed point, so Fx(10) is 655360. RoundFx takes a value that is
// already scaled and just rounds it.
TFixed Fx(double mm) { return static_cast<TFixed>(std::lround(mm * FixedOne)); }
TFixed RoundFx(double v) { return static_cast<TFixed>(std::nearbyint(v)); }

// A rectangle of points over an outline of 40 x 10 mm, as a built text gives them.
const std::vector<TFixedPoint> kPoints = {{Fx(0), Fx(0)},   {Fx(10), Fx(2)}, {Fx(20), Fx(5)},
                                          {Fx(40), Fx(10)}, {Fx(5), Fx(10)}, {Fx(33), Fx(7)}};
const TFixed kW = Fx(40), kH = Fx(10);

void LoadPoints(TTextShape& shape) {
  shape.Outline().Clear();
  shape.Outline().AddContour(kPoints);
}

std::vector<TFixedPoint> Points(const TTextShape& shape) {
  const auto span = shape.Outline().Points();
  return {span.begin(), span.end()};
}

void ExpectPoints(const std::vector<TFixedPoint>& actual,
                  const std::vector<TFixedPoint>& expected) {
  // ASSERT stops here when the sizes differ, so the loop cannot run past the shorter list. The
  // tolerance of 1 below is one fixed-point unit, 1/65536 mm.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE("point " + std::to_string(i));
    EXPECT_NEAR(actual[i].X, expected[i].X, 1);
    EXPECT_NEAR(actual[i].Y, expected[i].Y, 1);
  }
}

// The bend of the whole outline, straight from its formulas, before the move to the origin.
std::vector<TFixedPoint> Bent(double angle) {
  const double w = kW / 65536.0;
  std::vector<TFixedPoint> out;
  for (const TFixedPoint& p : kPoints) {
    if (angle > 0) {
      // The width is laid along an arc of twice the angle, so for 30 degrees r = 40 * 180 / (60 *
      // pi) = 38.2 mm, and theta runs from 30 to -30 degrees across the outline.
      const double r = w * 180 / (2 * angle * kPi);
      // y is measured from the bottom edge, so the bottom keeps radius r and the top, at y = -10,
      // gets r + 10 = 48.2 mm: the text stands on the arc.
      const double x = (p.X - kW / 2) / 65536.0, y = (p.Y - kH) / 65536.0;
      const double rho = r - y, theta = -x / r;
      out.push_back(
          {RoundFx(-std::sin(theta) * rho * 65536), RoundFx(-std::cos(theta) * rho * 65536)});
    } else {
      // The minus sign keeps the radius positive for a negative angle: 25.5 mm at -45 degrees.
      // Here the top edge keeps radius r and lower points lie further out. The cosine changes sign
      // because the centre is now above the outline.
      const double r = -w * 180 / (2 * angle * kPi);
      const double x = (p.X - kW / 2) / 65536.0, y = p.Y / 65536.0;
      const double rho = r + y, theta = -x / r;
      out.push_back(
          {RoundFx(-std::sin(theta) * rho * 65536), RoundFx(std::cos(theta) * rho * 65536)});
    }
  }
  return out;
}

// A text line bending its whole outline; without the move to the origin so that the formula's
// own coordinates show.
TTextShape& WholeOutlineCurve(TTextShape& shape, float angle) {
  // The mode goes first because choosing it also sets the method and the origin switch, which
  // would overwrite the two calls below.
  shape.SetTextMode(TTextShape::tmCurved);
  shape.SetTransformMethod(0);
  shape.SetAutoOrigin(false);
  shape.SetCurveAngle(angle);
  return shape;
}

TEST(TextShape, CurvesFollowTheArcFormulas) {
  struct TCase {
    const char* name;
    float angle;
    TFixed width, height;
    bool bends;
  };
  // The last three cases must leave the points alone; a zero angle, for one, would divide by zero
  // in the radius.
  const std::vector<TCase> cases = {{"arch", 30, kW, kH, true},
                                    {"hanging", -45, kW, kH, true},
                                    {"no angle", 0, kW, kH, false},
                                    {"no width", 30, 0, kH, false},
                                    {"no height", 30, kW, 0, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTextShape shape;
    WholeOutlineCurve(shape, c.angle);
    LoadPoints(shape);
    shape.TransformOutline(c.width, c.height);
    ExpectPoints(Points(shape), c.bends ? Bent(c.angle) : kPoints);
  }
}

TEST(TextShape, WavesMoveEachPointByTheSineOfItsPlace) {
  struct TCase {
    const char* name;
    float lengthX, amplitudeX, shiftX, lengthY, amplitudeY, shiftY;
  };
  // A wave needs a length above zero and an amplitude other than zero, so the last two cases leave
  // the outline as it was.
  const std::vector<TCase> cases = {{"both waves", 10, 1, 0, 10, 1, 0},
                                    {"shifted wave along x", 16, 2.5f, 3, 0, 1, 0},
                                    {"wave along y", 0, 1, 0, 7, -1.5f, 1},
                                    {"no amplitudes", 10, 0, 0, 10, 0, 0},
                                    {"no wave lengths", 0, 1, 0, 0, 1, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTextShape shape;
    shape.SetTextMode(TTextShape::tmWavy);
    shape.Wavex().SetWaveLength(c.lengthX);
    shape.Wavex().SetAmplitude(c.amplitudeX);
    shape.Wavex().SetWaveShift(c.shiftX);
    shape.Wavey().SetWaveLength(c.lengthY);
    shape.Wavey().SetAmplitude(c.amplitudeY);
    shape.Wavey().SetWaveShift(c.shiftY);
    LoadPoints(shape);
    shape.TransformOutline(kW, kH);
    std::vector<TFixedPoint> expected;
    for (const TFixedPoint& p : kPoints) {
      TFixedPoint q = p;
      // Both moves start from the original point, not one from the result of the other. For (33,
      // 7) with length 10 and amplitude 1 the sine at x is 0.951, which gives Y = 6.049, and the
      // sine at y is -0.951, which gives X = 33.951.
      const double x = p.X / 65536.0, y = p.Y / 65536.0;
      if (c.lengthX > 0 && c.amplitudeX != 0)
        q.Y = p.Y - RoundFx(std::sin(2 * kPi / c.lengthX * (x + c.shiftX)) * c.amplitudeX * 65536);
      if (c.lengthY > 0 && c.amplitudeY != 0)
        q.X = p.X - RoundFx(std::sin(2 * kPi / c.lengthY * (y + c.shiftY)) * c.amplitudeY * 65536);
      expected.push_back(q);
    }
    ExpectPoints(Points(shape), expected);
  }
}

TEST(TextShape, CornerMappingBlendsTheFourCorners) {
  const TTextShape::TCorners corners = {{{0, 0}, {50, 5}, {-4, 20}, {44, 30}}};
  platform::TPolygon32 outline;
  outline.AddContour(kPoints);
  TTextShape::ApplyCornerMapping(outline, corners, kW, kH);
  std::vector<TFixedPoint> expected;
  for (const TFixedPoint& p : kPoints) {
    // u and v are the point's place in the box, from 0 to 1. For (20, 5) both are 0.5, so the
    // result is the mean of the four corners, (22.5, 13.75).
    const double u = double(p.X) / kW, v = double(p.Y) / kH;
    auto blend = [&](double a, double b, double c, double d) {
      return ((1 - u) * a + u * b) * (1 - v) + ((1 - u) * c + u * d) * v;
    };
    expected.push_back(
        {RoundFx(blend(0, 50, -4, 44) * 65536), RoundFx(blend(0, 5, 20, 30) * 65536)});
  }
  const auto span = outline.Points();
  ExpectPoints({span.begin(), span.end()}, expected);
  // The box corners land on the figure's corners.
  EXPECT_EQ(span[0].X, 0);
  EXPECT_EQ(span[3].X, Fx(44));
  EXPECT_EQ(span[3].Y, Fx(30));
}

TEST(TextShape, CornerMappingOfAZeroSideMapsOntoTheFirstEdge) {
  const TTextShape::TCorners corners = {{{0, 0}, {50, 0}, {0, 20}, {50, 20}}};
  platform::TPolygon32 outline;
  outline.AddContour(std::vector<TFixedPoint>{{0, Fx(5)}, {0, Fx(10)}});
  // A zero width counts as u = 0, so points land on the left edge; y = 5 of 10 becomes half of 20,
  // which is 10.
  TTextShape::ApplyCornerMapping(outline, corners, 0, kH);
  EXPECT_EQ(outline.Points()[0].X, 0);
  EXPECT_EQ(outline.Points()[0].Y, Fx(10));
  // The outline mapped above is mapped once more. Its second point now stands at y = 20, and
  // without a height v counts as 0, which puts it on the top edge.
  TTextShape::ApplyCornerMapping(outline, corners, kW, 0);
  EXPECT_EQ(outline.Points()[1].Y, 0);
}

// Without a font a fitted text has no size: the box is set by hand.
void NoFontBox(TTextShape& shape) {
  shape.SetAutoSize(false);
  shape.SetDocBounds(0, 0, 40, 10);
}

// Records the figure each time the box is fitted to it.
class CornerProbe : public TTextShape {
 public:
  void FitToCorners() override {
    // The figure is copied before the base method runs, since fitting the box can shift the
    // corners.
    TCorners corners;
    for (int i = 0; i < 4; ++i) corners[i] = GetCornerPoint(i);
    fitted.push_back(corners);
    TTextShape::FitToCorners();
  }
  std::vector<TCorners> fitted;
};

TEST(TextShape, CornerModeRestoresTheFigureItWasEnteredWith) {
  CornerProbe shape;
  NoFontBox(shape);
  shape.SetTextMode(TTextShape::tmCorners);
  const TTextShape::TCorners box = {{{0, 0}, {40, 0}, {0, 10}, {40, 10}}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(shape.GetCornerPoint(i).X, box[i].X);
    EXPECT_FLOAT_EQ(shape.GetCornerPoint(i).Y, box[i].Y);
  }
  shape.SetCornerPoint(3, {40, 14});
  EXPECT_FLOAT_EQ(shape.DocHeight(), 14) << "the box follows the figure";
  // 3 -> 3 lays the corners on the box again and keeps the figure saved on entry.
  shape.SetTextMode(TTextShape::tmCorners);
  EXPECT_FLOAT_EQ(shape.GetCornerPoint(3).Y, 14);
  // Corner 2 is at 14 too because it now lies on the bottom edge that corner 3 had pulled down;
  // the saved figure still has 10.
  EXPECT_FLOAT_EQ(shape.GetCornerPoint(2).Y, 14);
  EXPECT_FLOAT_EQ(shape.SavedCorners()[3].Y, 10);
  // Corner points are relative to the box. Corner 1 at -3 raises the box's top by 3, so corner 0
  // now lies 3 below that top.
  shape.SetCornerPoint(1, {46, -3});
  EXPECT_FLOAT_EQ(shape.GetCornerPoint(0).Y, 3) << "the figure moved to the box's top";
  // Clearing here makes front() the first fit after leaving the mode. It must already see the
  // saved 40 x 10 figure, not the dragged one.
  shape.fitted.clear();
  shape.SetTextMode(TTextShape::tmStraight);
  ASSERT_FALSE(shape.fitted.empty());
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(shape.fitted.front()[i].X, box[i].X);
    EXPECT_FLOAT_EQ(shape.fitted.front()[i].Y, box[i].Y);
  }
}

TEST(TextShape, CornersOutsideTheFourAreIgnored) {
  TTextShape shape;
  NoFontBox(shape);
  shape.SetTextMode(TTextShape::tmCorners);
  shape.SetCornerPoint(4, {7, 7});
  shape.SetCornerPoint(-1, {7, 7});
  EXPECT_FLOAT_EQ(shape.GetCornerPoint(4).X, 0);
  EXPECT_FLOAT_EQ(shape.GetCornerPoint(4).Y, 0);
  EXPECT_FLOAT_EQ(shape.GetCornerPoint(3).X, 40);
  EXPECT_FLOAT_EQ(shape.DocWidth(), 40);
}

TEST(TextShape, ResizingInCornerModeScalesTheFigure) {
  TTextShape shape;
  NoFontBox(shape);
  shape.SetTextMode(TTextShape::tmCorners);
  shape.SetDocSize(80, 30);
  EXPECT_FLOAT_EQ(shape.GetCornerPoint(3).X, 80);
  EXPECT_FLOAT_EQ(shape.GetCornerPoint(3).Y, 30);
}

// Handles 0 to 3 sit on the corners with the same index. Handle 4 stands to the right of the
// middle between corners 1 and 3 by 3% of the width: for the straight 50 x 10 box that is (51.5,
// 5).
TEST(TextShape, HandlesStandOnTheCornersWithTheRotationBesideThem) {
  for (uint8_t mode : {TTextShape::tmStraight, TTextShape::tmCorners}) {
    SCOPED_TRACE(int(mode));
    TTextShape shape;
    NoFontBox(shape);
    shape.SetTextMode(mode);
    shape.SetDocSize(50, 10);
    if (mode == TTextShape::tmCorners) shape.SetCornerPoint(1, {50, -4});
    shape.UpdateHandles();
    const engine::TdtpHandlePainter& painter = *shape.HandlePainter();
    ASSERT_EQ(painter.GetHandleCount(), 5);
    EXPECT_EQ(painter.GetDragLineCount(), 0);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(painter.GetHandle(i)->Kind, engine::hkMovePoint);
      EXPECT_FLOAT_EQ(painter.GetHandle(i)->Position.X, shape.GetCornerPoint(i).X);
      EXPECT_FLOAT_EQ(painter.GetHandle(i)->Position.Y, shape.GetCornerPoint(i).Y);
    }
    const engine::TdtpHandle& rotate = *painter.GetHandle(4);
    EXPECT_EQ(rotate.Kind, engine::hkRotate);
    EXPECT_FLOAT_EQ(rotate.Position.X, (shape.GetCornerPoint(1).X + shape.GetCornerPoint(3).X) / 2 +
                                           shape.DocWidth() * 0.03f);
    EXPECT_FLOAT_EQ(rotate.Position.Y, (shape.GetCornerPoint(1).Y + shape.GetCornerPoint(3).Y) / 2);
  }
}

TEST(TextShape, OutsideCornerModeTheCornersFollowTheBox) {
  TTextShape shape;
  NoFontBox(shape);
  // The handles are built before the resize and not updated by hand afterwards, so the last check
  // shows that resizing moves them too.
  shape.UpdateHandles();
  shape.SetDocSize(60, 12);
  EXPECT_FLOAT_EQ(shape.GetCornerPoint(3).X, 60);
  EXPECT_FLOAT_EQ(shape.GetCornerPoint(3).Y, 12);
  EXPECT_FLOAT_EQ(shape.HandlePainter()->GetHandle(3)->Position.X, 60);
}

TEST(TextShape, ModesSetTheOutlineSwitches) {
  struct TCase {
    uint8_t mode;
    bool autoSize, autoOrigin;
    uint8_t method;
  };
  // Choosing a mode sets the three switches together. Mode 3 is the one that turns auto size off,
  // and mode 1 the one that uses method 1.
  const std::vector<TCase> cases = {
      {0, true, false, 0}, {1, true, true, 1}, {2, true, true, 0}, {3, false, false, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(c.mode));
    TTextShape shape;
    shape.SetTextMode(c.mode);
    EXPECT_EQ(shape.Style(), c.mode);
    EXPECT_EQ(shape.AutoSize(), c.autoSize);
    EXPECT_EQ(shape.AutoOrigin(), c.autoOrigin);
    EXPECT_EQ(shape.TransformMethod(), c.method);
    EXPECT_FALSE(shape.PreserveAspect());
  }
}

TEST(TextShape, StoredAttributesReadBack) {
  TTextShape shape;
  shape.SetTextMode(TTextShape::tmWavy);
  shape.SetCurveAngle(-20);
  shape.Wavex().SetWaveLength(12);
  shape.Wavey().SetAmplitude(3);
  shape.SetSrcContent("Escriba");
  shape.SetShadowEnabled(true);
  shape.SetAlwaysPrint(true);
  pugi::xml_document xml;
  shape.SaveToXml(xml.append_child("shape"));
  TTextShape back;
  back.LoadFromXml(xml.child("shape"));
  EXPECT_EQ(back.Style(), TTextShape::tmWavy);
  EXPECT_FLOAT_EQ(back.CurveAngle(), -20);
  EXPECT_FLOAT_EQ(back.Wavex().WaveLength(), 12);
  EXPECT_FLOAT_EQ(back.Wavey().Amplitude(), 3);
  EXPECT_EQ(back.SrcContent(), "Escriba");
  EXPECT_TRUE(back.GetShadowEnabled());
  EXPECT_TRUE(back.GetAlwaysPrint());
  EXPECT_FALSE(back.GetFixedParams());
}

TEST(TextShape, LineBreaksAreStoredAsCrLf) {
  struct TCase {
    const char* in;
    const char* out;
  };
  // A lone \n, a lone \r and the pair \r\n each count as one break, so "a\r\n\nb" holds two and an
  // existing pair is not doubled.
  const std::vector<TCase> cases = {{"a\nb", "a\r\nb"}, {"a\r\nb", "a\r\nb"},
                                    {"a\rb", "a\r\nb"}, {"\n\n", "\r\n\r\n"},
                                    {"ab", "ab"},       {"a\r\n\nb", "a\r\n\r\nb"}};
  for (const TCase& c : cases) EXPECT_EQ(WithCrLf(c.in), c.out) << c.in;
  TTextShape shape;
  shape.SetText("uno\ndos");
  EXPECT_EQ(shape.Text(), "uno\r\ndos");
}

// --- shared properties ---

TEST(TextShapeShared, TextKindsAnswerTheSharedRows) {
  TTextShape line;
  TBubbleShape bubble;
  for (IShared* shared : std::vector<IShared*>{&line, &bubble}) {
    // Text shapes take these calls but keep their answers: stretching stays on, the shape is not
    // empty and there is no file name. The shadow and always-print settings further down are
    // really stored.
    shared->SetStretchShape(false);
    EXPECT_TRUE(shared->GetStretchShape());
    shared->SetEmpty(true);
    EXPECT_FALSE(shared->GetEmpty());
    shared->SetFileName("x.jpg");
    EXPECT_EQ(shared->GetFileName(), "");
    EXPECT_EQ(shared->GetStateTemplates(true), nullptr);
    EXPECT_EQ(shared->CreateEmptyTwin(), nullptr);
    shared->SetShadowEnabled(true);
    EXPECT_TRUE(shared->GetShadowEnabled());
    shared->SetAlwaysPrint(true);
    EXPECT_TRUE(shared->GetAlwaysPrint());
  }
  line.SetAllowEdit(true);
  line.SetFixedContent(false);
  EXPECT_FALSE(line.AllowEdit()) << "fixing the content or not, editing in place stops";
  bubble.SetInnerTextEditable(true);
  bubble.SetFixedContent(false);
  EXPECT_FALSE(bubble.GetTextMemo()->AllowEdit());
}

// Both shapes must be of the same kind, and the one that is asked must not have fixed content. The
// other shape's fixed content is not looked at, so the answer can differ with the direction.
TEST(TextShapeShared, ContentSwapsOnlyWithTheSameKind) {
  TTextShape line, otherLine;
  TBubbleShape bubble, otherBubble;
  EXPECT_TRUE(line.CanSwapContent(&otherLine));
  EXPECT_FALSE(line.CanSwapContent(&bubble));
  EXPECT_TRUE(bubble.CanSwapContent(&otherBubble));
  EXPECT_FALSE(bubble.CanSwapContent(&line));
  line.SetFixedContent(true);
  bubble.SetFixedContent(true);
  EXPECT_FALSE(line.CanSwapContent(&otherLine));
  EXPECT_FALSE(bubble.CanSwapContent(&otherBubble));
  EXPECT_TRUE(otherLine.CanSwapContent(&line)) << "only the asking shape's content counts";
}

class TextShapeJournal : public albumtest::AlbumTest {
 protected:
  // Adds an "EE" page, makes the first page current and puts a new T there. The undo list is
  // cleared last, so a test counts its own entries from zero.
  template <typename T>
  T& Add() {
    albumtest::AddPages(Document(), {"EE"});
    Document().SetCurrentPageIndex(0);
    auto shape = std::make_unique<T>();
    T& added = *shape;
    Document().GetCurrentPage()->AddShape(std::move(shape));
    Document().ClearUndo();
    return added;
  }
};

TEST_F(TextShapeJournal, UndoOfTheGeometryLockRestoresItAndRedoesIt) {
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind == 0 ? "text line" : "bubble");
    NewDocument();
    engine::TdtpShape& shape =
        kind == 0 ? static_cast<engine::TdtpShape&>(Add<TTextShape>()) : Add<TBubbleShape>();
    IShared& shared = *SharedOf(&shape);
    // Fixing the parameters switches off several permissions of the shape but leaves one undo
    // entry, so a single Undo takes the lock back.
    shared.SetFixedParams(true);
    EXPECT_FALSE(shape.AllowMove());
    EXPECT_FALSE(shape.AllowResize());
    EXPECT_EQ(Document().GetUndoCount(), 1);
    Document().Undo();
    EXPECT_FALSE(shared.GetFixedParams());
    EXPECT_TRUE(shape.AllowMove());
    EXPECT_EQ(Document().GetRedoCount(), 1) << "the redo list gains the inverse entry";
    Document().Redo();
    EXPECT_TRUE(shared.GetFixedParams());
    EXPECT_FALSE(shape.AllowRotate());
  }
}

TEST_F(TextShapeJournal, CurveAngleIsJournalled) {
  TTextShape& line = Add<TTextShape>();
  // The second call sets the value already there and adds no undo entry, so one Undo returns to
  // the initial 30.
  line.SetCurveAngle(45);
  line.SetCurveAngle(45);
  EXPECT_EQ(Document().GetUndoCount(), 1);
  Document().Undo();
  EXPECT_FLOAT_EQ(line.CurveAngle(), 30);
}

TEST_F(TextShapeJournal, PlacementsPassTheGuardAndTellTheListeners) {
  TTextShape& line = Add<TTextShape>();
  line.SetAutoSize(false);
  TPage& page = *Document().GetCurrentPage();
  page.SetMarginTop(10);
  int told = 0;
  line.OnGeometryChanged = [&](TTextShape*) { ++told; };
  Document().SetBulkUpdate(true);
  line.SetDocAngle(90);
  Document().SetBulkUpdate(false);
  EXPECT_EQ(told, 1) << "an angle change tells";
  // The turned box reaches 100 above its top point, so with the margin of 10 the guard moves the
  // top from 20 to 110.
  line.SetDocBounds(100, 20, 100, 50);
  EXPECT_FLOAT_EQ(line.DocTop(), 110) << "at 90 degrees the box hangs above its top";
  EXPECT_EQ(told, 2);
  line.SetDocBounds(0, 0, 700, 50);
  EXPECT_FLOAT_EQ(line.DocWidth(), 100) << "a box wider than the page is refused";
  EXPECT_EQ(told, 2);
  line.SetDocBoundsAngle(100, 20, 100, 50, 90);
  EXPECT_EQ(told, 2) << "SetDocBoundsAngle tells nobody";
}

TEST_F(TextShapeJournal, EachRequestPassesTheGuardOnce) {
  // This page comes first, so it is the one Add makes current; the "EE" page that Add appends
  // stays unused.
  albumtest::AddPages(Document(), {"NE"});
  TTextShape& line = Add<TTextShape>();
  line.SetAutoSize(false);
  Document().SetBulkUpdate(true);
  line.SetDocBounds(40, 40, 80, 20);
  Document().SetBulkUpdate(false);
  Document().SetUseCopyPasteManager(false);
  // 50 to 130 lies on the locked left half, so the request is sent back to 40, 40. A count that
  // rises by one per call shows that the relocation itself does not pass the guard again.
  line.SetDocBounds(50, 20, 80, 20);
  EXPECT_EQ(line.FitAttempts(), 1);
  line.SetDocBoundsAngle(50, 20, 80, 20, 0);
  EXPECT_EQ(line.FitAttempts(), 2);
  EXPECT_FLOAT_EQ(line.DocLeft(), 40);
}

TEST_F(TextShapeJournal, TheMouseIsFoundInTheParent) {
  TTextShape& line = Add<TTextShape>();
  line.SetAutoSize(false);
  line.SetDocBounds(40, 40, 80, 20);
  // The expected point is worked out by hand: client pixels to the document, then to the local
  // coordinates of the page that holds the line.
  Document().MouseMove(0, 120, 90);
  const platform::TFloatPoint doc = Document().ClientToDoc({120, 90});
  const platform::TFloatPoint expected = Document().GetCurrentPage()->DocumentToLocal(doc);
  const platform::TFloatPoint found = line.GetMousePosInParent();
  EXPECT_NEAR(found.X, expected.X, 1e-3);
  EXPECT_NEAR(found.Y, expected.Y, 1e-3);

  TTextShape loose;
  try {
    loose.GetMousePosInParent();
    FAIL() << "no error";
  } catch (const EAlbumError& e) {
    EXPECT_STREQ(e.what(), "Assertion failure");
  }
}

TEST_F(TextShapeJournal, AssignTakesTheSourcesSharedPropertiesOrRaises) {
  TTextShape& line = Add<TTextShape>();
  TTextShape source;
  source.SetText("Otro");
  source.SetShadowEnabled(true);
  source.SetFixedParams(true);
  line.Assign(source);
  EXPECT_EQ(line.Text(), "Otro");
  EXPECT_TRUE(line.GetShadowEnabled());
  EXPECT_TRUE(line.GetFixedParams());
  // The copied lock must take effect on the target and not just be stored, so its permission to
  // move is checked as well.
  EXPECT_FALSE(line.AllowMove());
  engine::TdtpRectangleShape plain;
  EXPECT_THROW(line.Assign(plain), EAlbumError);
}

// Lines in "DejaVu Sans", which the document's font manager finds, so that they have outlines.
class TextShapeWithFont : public TextShapeJournal {
 protected:
  TTextShape& Line(const std::string& text) {
    TTextShape& line = Add<TTextShape>();
    // Font, text and start box are set as bulk work, which the guard lets through; Relayout
    // follows once everything is in place.
    Document().SetBulkUpdate(true);
    line.SetFontName("DejaVu Sans");
    line.SetText(text);
    line.SetDocBounds(40, 40, 1, 1);
    Document().SetBulkUpdate(false);
    line.Relayout();
    return line;
  }
};

// Counts the pixels whose alpha byte, the top 8 bits, is not zero. On a bitmap cleared to 0 those
// are the pixels something was drawn on.
int InkPixels(const platform::TBitmap32& bitmap) {
  int count = 0;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) count += (bitmap.Pixel(x, y) >> 24) != 0;
  return count;
}

TEST_F(TextShapeWithFont, OutputLeavesOutTheStillUntouchedPlaceholder) {
  struct TCase {
    const char* name;
    const char* text;
    engine::TDeviceType mode;
    bool drawn;
  };
  // The placeholder is painted for the screen and left out of the dtTransparent output, while
  // other text appears there, so text and mode decide together.
  const std::vector<TCase> cases = {
      {"placeholder on screen", TTextShape::kPlaceholderText, engine::dtScreen, true},
      {"placeholder in output", TTextShape::kPlaceholderText, engine::dtTransparent, false},
      {"the user's text in output", "Hola", engine::dtTransparent, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewDocument();
    TTextShape& line = Line(c.text);
    line.SetTransform({4, 0, 0, 4, 0, 0});
    platform::TBitmap32 bitmap(400, 80);
    bitmap.Clear(0);
    engine::TdtpPaintInfo info;
    info.Mode = c.mode;
    line.PaintDIB(bitmap, info);
    EXPECT_EQ(InkPixels(bitmap) > 0, c.drawn);
  }
}

// An editor that writes the shape's position back at every refresh, as property fields do; each
// write on a locked half is a relocation.
class WritingBackEditor : public IPropertyEditor {
 public:
  explicit WritingBackEditor(TTextShape& line) : line_(line) {}
  void SetShape(engine::TdtpShape*) override {}
  void SetActive(bool) override {}
  engine::TdtpShape* GetShape() const override { return &line_; }
  void Refresh() override {
    // A write may cause another refresh of this editor. Without the flag that refresh would write
    // again and the calls could nest without end.
    if (busy_) return;
    busy_ = true;
    for (int i = 0; i < writes; ++i)
      line_.SetDocBounds(line_.DocLeft(), line_.DocTop(), line_.DocWidth(), line_.DocHeight());
    busy_ = false;
  }
  int writes = 0;

 private:
  TTextShape& line_;
  bool busy_ = false;
};

TEST_F(TextShapeWithFont, AFontSizeThatKeepsTheLineBouncingIsTakenBack) {
  struct TCase {
    const char* name;
    int writes;
    float expected;
  };
  // The refits of the new size relocate the line, each write of the editor once more.
  const std::vector<TCase> cases = {{"refits alone", 0, 20}, {"refits and four writes", 4, 14}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewDocument();
    albumtest::AddPages(Document(), {"NE"});
    TTextShape& line = Line("Hola");
    // Size 14 is the one to fall back to. It is set before the editor is attached, so no write
    // disturbs it.
    line.SetFontSizeFitted(14);
    Document().SetUseCopyPasteManager(false);
    WritingBackEditor editor(line);
    Document().SetShapeEditor(&editor);
    editor.writes = c.writes;
    // The four writes carry the relocations past the three the guard carries out, so the new size
    // is given up and 14 comes back; with the refits alone 20 holds.
    line.SetFontSizeFitted(20);
    // The editor is a local object, so the document must let go of it before the round ends.
    Document().SetShapeEditor(nullptr);
    EXPECT_NEAR(line.GetFontSizePt(), c.expected, 1e-3);
  }
}

}  // namespace
}  // namespace album
