/*
 * Checks a rounded rectangle whose outline grows a tail towards an anchor point given in the box's
 * own coordinates. The geometry tests set the anchor, have the outline built and read it back from
 * Points, since the setters alone are not relied on to refresh it. The fixture tests attach the
 * bubble to a fake document at (10, 10), so a local anchor (20, 50) is met at (30, 60) when
 * handles are hit or painted, and the fake's undo list and captions show what a drag recorded. The
 * last tests cover the bubble with a text memo as its child and the XML round trip.
 */
#include "engine/text/dtp_speech_bubble.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../fake_shape_document.h"
#include "engine/pixels/canvas32.h"
#include "engine/shapes/dtp_command.h"
#include "engine/shapes/dtp_handle_painter.h"
#include "engine/shapes/dtp_w2k3_handle_painter.h"
#include "engine/shapes/shape_class_registry.h"
#include "engine/text/dtp_polygon_memo.h"

namespace {

using namespace engine;
using enginetest::FakeShapeDocument;
using platform::TArrayOfFloatPoint;
using platform::TFloatPoint;

// Whether the outline holds p, to float precision.
bool HasPoint(const TArrayOfFloatPoint& points, TFloatPoint p) {
  return std::any_of(points.begin(), points.end(), [&](TFloatPoint q) {
    return std::abs(q.X - p.X) < 1e-4f && std::abs(q.Y - p.Y) < 1e-4f;
  });
}

// The three points that follow the corner arc before the crossed side.
TArrayOfFloatPoint TailOf(TdtpSpeechBubble& bubble, int side) {
  bubble.BuildPolygon();
  const TArrayOfFloatPoint& points = bubble.Points().at(0);
  const size_t corner = (points.size() - 3) / 4;
  const auto first = points.begin() + static_cast<std::ptrdiff_t>(corner * (side + 1));
  return {first, first + 3};
}

TEST(SpeechBubble, TailStandsOnTheSideTheLineToTheCentreCrosses) {
  TdtpSpeechBubble bubble;  // 40 x 30
  bubble.SetAnchorX(20);
  bubble.SetAnchorY(50);
  const TArrayOfFloatPoint tail = TailOf(bubble, 2);
  ASSERT_EQ(tail.size(), 3u);
  // The base reaches 7 % of the side's length to both sides of the crossing: 0.07 * 40 = 2.8
  // around x = 20. The outline runs clockwise with y pointing down, so the bottom side goes from
  // right to left and 22.8 comes before 17.2.
  EXPECT_FLOAT_EQ(tail[0].X, 22.8f);
  EXPECT_FLOAT_EQ(tail[0].Y, 30);
  EXPECT_EQ(tail[1], (TFloatPoint{20, 50}));
  EXPECT_FLOAT_EQ(tail[2].X, 17.2f);
  EXPECT_FLOAT_EQ(tail[2].Y, 30);
}

// Half of (40, -30) added to the centre (20, 15) lands exactly on (40, 0), where the top and right
// sides meet. The right side starts there in clockwise order and takes the tail. Its base is still
// centred on the crossing, so it begins 2.1 above the corner.
TEST(SpeechBubble, CornerOnTheDiagonalBelongsToTheSideItStarts) {
  TdtpSpeechBubble bubble;
  bubble.SetAnchorX(60);  // (20, 15) + (40, -30): through the top-right corner
  bubble.SetAnchorY(-15);
  const TArrayOfFloatPoint tail = TailOf(bubble, 1);
  EXPECT_FLOAT_EQ(tail[0].X, 40);
  EXPECT_NEAR(tail[0].Y, -0.07 * 30, 1e-5);
  EXPECT_EQ(tail[1], (TFloatPoint{60, -15}));
  EXPECT_NEAR(tail[2].Y, 0.07 * 30, 1e-5);

  struct Case {
    TFloatPoint anchor;
    int side;
  };
  for (const Case& c : {Case{{20, -10}, 0}, Case{{-10, 15}, 3}, Case{{50, 15}, 1}}) {
    bubble.SetAnchorX(c.anchor.X);
    bubble.SetAnchorY(c.anchor.Y);
    EXPECT_EQ(TailOf(bubble, c.side)[1], c.anchor) << c.side;
  }
}

// An anchor inside the box must add no points at all, so the whole outline is compared with that
// of a default rounded rectangle. The anchors include one off centre and one just inside the
// top-right corner.
TEST(SpeechBubble, AnchorInsideGivesThePlainRoundedRectangle) {
  TdtpRoundRectShape plain;
  plain.BuildPolygon();
  for (TFloatPoint anchor : {TFloatPoint{20, 15}, TFloatPoint{5, 25}, TFloatPoint{39, 1}}) {
    TdtpSpeechBubble bubble;
    bubble.SetAnchorX(anchor.X);
    bubble.SetAnchorY(anchor.Y);
    bubble.BuildPolygon();
    EXPECT_EQ(bubble.Points(), plain.Points()) << anchor.X << "," << anchor.Y;
  }
}

TEST(SpeechBubble, CurbsMakeRoomForTheTail) {
  TdtpSpeechBubble bubble;
  bubble.SetAnchorX(20);
  bubble.SetAnchorY(50);
  bubble.UpdateCurbs();
  // The anchor at y = 50 hangs 20 below the 30 high box, and the bottom curb must cover that or
  // the tip would be cut off. The outline is read without a BuildPolygon call here, so UpdateCurbs
  // has to leave it built.
  EXPECT_GE(bubble.EffectiveCurbs().Bottom, 20);
  EXPECT_TRUE(HasPoint(bubble.Points().at(0), {20, 50}));
}

TEST(SpeechBubble, AnAnchorFarOffThePageDrawsTheTailTowardsIt) {
  // 1 pixel per millimetre: the anchor lies 40000 pixels to the right, past the 32768 of 16.16.
  TdtpSpeechBubble bubble;
  bubble.SetDocBounds(40, 10, 20, 10);
  bubble.SetAnchorX(40000);
  bubble.SetAnchorY(5);
  platform::TBitmap32 page(100, 30);
  page.Clear(0);
  TdtpPaintInfo info;
  info.Scale = 1;
  bubble.PaintTo(page, {0, 0, 100, 30}, false, info);
  auto painted = [&](int x, int y) { return platform::AlphaComponent(page.Pixel(x, y)) != 0; };
  EXPECT_TRUE(painted(50, 15));  // the box
  // The anchor is level with the box's centre, so the tail runs flat along y = 15. Its base is 2 *
  // 0.07 * 10 = 1.4 pixels high and hardly narrows before x = 80, as the tip is so far away. A
  // coordinate that wrapped round would send it left instead, which the check at x = 20 catches.
  EXPECT_TRUE(painted(80, 15));  // the tail, on its way right
  EXPECT_FALSE(painted(20, 15));
  EXPECT_FALSE(painted(80, 25));
}

class SpeechBubbleInDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    bubble.SetDocBounds(10, 10, 40, 30);
    bubble.SetDocument(&doc);
    bubble.SetSelected(true);
  }
  // Detaches the bubble while the document still exists, before the fixture's members are
  // destroyed.
  void TearDown() override { bubble.SetDocument(nullptr); }

  FakeShapeDocument doc;
  TdtpSpeechBubble bubble;
};

TEST_F(SpeechBubbleInDocument, AnchorHandleFollowsEveryPainterStyle) {
  bubble.SetAnchorX(20);
  bubble.SetAnchorY(50);
  bubble.UpdateHandles();
  // The anchor handle is appended after the painter's own handles, so its index depends on the
  // painter style and must be asked for, not assumed: 5 here, 9 with the other painter below.
  EXPECT_EQ(bubble.AnchorHandleIndex(), 5);  // after 4 corners and the rotate handle
  const TdtpHandle* handle = bubble.HandlePainter()->GetHandle(5);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->Kind, hkMovePoint);
  EXPECT_EQ(handle->Position, (TFloatPoint{20, 50}));

  TdtpSpeechBubble w2k3;
  doc.makePainter = [] { return std::make_unique<TdtpW2K3HandlePainter>(); };
  w2k3.SetDocument(&doc);
  w2k3.UpdateHandles();
  EXPECT_EQ(w2k3.AnchorHandleIndex(), 9);
  w2k3.UpdateHandles();  // rebuilt, not appended again
  EXPECT_EQ(w2k3.HandlePainter()->GetHandleCount(), 10);
  w2k3.SetDocument(nullptr);
}

TEST_F(SpeechBubbleInDocument, AnchorHandleIsPaintedYellowOnTop) {
  bubble.SetAnchorX(20);
  bubble.SetAnchorY(50);
  platform::TBitmap32 screen(100, 100);
  screen.Clear(platform::clWhite32);
  TCanvas32 canvas(screen);
  // PaintHandles is called without UpdateHandles first, so it has to bring the handles up to date
  // itself.
  bubble.PaintHandles(canvas);
  // (10, 10) + (20, 50) at zoom 1; the square's edge is black, its inside yellow.
  EXPECT_EQ(screen.Pixel(30, 60), platform::Color32(255, 255, 0));
  EXPECT_EQ(screen.Pixel(27, 57), platform::clBlack32);
  // The yellow fill must not stay behind in the canvas brush, or whatever is drawn next would
  // inherit it.
  EXPECT_EQ(canvas.Brush.Color, platform::clWhite32);
}

TEST_F(SpeechBubbleInDocument, DraggingTheAnchorIsOneUndoGroupThatPutsTheTailBack) {
  bubble.SetAnchorX(20);
  bubble.SetAnchorY(50);
  // Setting the anchor on an attached bubble records undo entries too, so the list is emptied to
  // leave only what the drag adds.
  doc.undo.clear();
  // The hit test also remembers which handle was hit, and the drag depends on it: the kind
  // hkMovePoint alone does not say which point is to move.
  ASSERT_EQ(bubble.HandleAt({30, 60}), hkMovePoint);
  EXPECT_EQ(bubble.DragHandle(), bubble.AnchorHandleIndex());
  // The offset is relative to the start of the drag: (20, 50) + (15, -5) gives (35, 45). The
  // values are checked once ApplyDragBounds has committed them.
  bubble.TrackHandleDrag({15, -5}, false, hkMovePoint);
  bubble.ApplyDragBounds();
  EXPECT_DOUBLE_EQ(bubble.AnchorX(), 35);
  EXPECT_DOUBLE_EQ(bubble.AnchorY(), 45);
  EXPECT_EQ(bubble.DocLeft(), 10);  // the box stays
  ASSERT_EQ(doc.captions.size(), 1u);
  EXPECT_EQ(doc.captions[0], "Anchorx/y");
  // A depth of zero means that the group opened for the drag was closed again, so both entries
  // undo as one step.
  EXPECT_EQ(doc.undoDepth, 0);
  ASSERT_EQ(doc.undo.size(), 2u);
  EXPECT_EQ(doc.undo[0].PropertyName, "AnchorX");
  EXPECT_EQ(doc.undo[1].PropertyName, "AnchorY");

  // Copied because the setters called during playback may record into doc.undo, which would
  // invalidate a loop running over it.
  const std::vector<TdtpCommand> group = doc.undo;
  for (const TdtpCommand& command : group)
    bubble.SetPropertyByName(command.PropertyName, command.Value);
  EXPECT_DOUBLE_EQ(bubble.AnchorX(), 20);
  EXPECT_DOUBLE_EQ(bubble.AnchorY(), 50);
  bubble.BuildPolygon();
  EXPECT_TRUE(HasPoint(bubble.Points().at(0), {20, 50}));
}

TEST_F(SpeechBubbleInDocument, OtherHandlesResizeAsTheRoundedRectangleDoes) {
  // (50, 40) is the bottom-right corner of the 40 x 30 box at (10, 10). With the anchor untouched,
  // the drag must take the inherited resize path and open no anchor undo group.
  ASSERT_EQ(bubble.HandleAt({50, 40}), hkBottomRight);
  bubble.TrackHandleDrag({10, 10}, false, hkBottomRight);
  bubble.ApplyDragBounds();
  EXPECT_FLOAT_EQ(bubble.DocWidth(), 50);
  EXPECT_FLOAT_EQ(bubble.DocHeight(), 40);
  EXPECT_TRUE(std::find(doc.captions.begin(), doc.captions.end(), "Anchorx/y") ==
              doc.captions.end());
}

TEST_F(SpeechBubbleInDocument, PlaybackMatchesAnchorNamesExactly) {
  // Misspelt case is ignored without an error, so both anchors keep their zero.
  bubble.SetPropertyByName("anchorx", "5");
  bubble.SetPropertyByName("ANCHORY", "5");
  EXPECT_EQ(bubble.AnchorX(), 0);
  EXPECT_EQ(bubble.AnchorY(), 0);
  bubble.SetPropertyByName("cornerwidth", "4");  // the rounded rectangle's: any case
  EXPECT_FLOAT_EQ(bubble.CornerWidth(), 4);
  bubble.SetPropertyByName("AnchorY", "7.5");
  EXPECT_DOUBLE_EQ(bubble.AnchorY(), 7.5);
}

TEST(SpeechBubble, CreateWithMemoHoldsTheTextInACentredMemoThatFollowsTheSize) {
  std::unique_ptr<TdtpSpeechBubble> bubble = TdtpSpeechBubble::CreateWithMemo("Hola");
  // The corners are a quarter of the default 40 x 30 box: 10 and 7.5.
  EXPECT_FLOAT_EQ(bubble->CornerWidth(), 10);
  EXPECT_FLOAT_EQ(bubble->CornerHeight(), 7.5f);
  EXPECT_TRUE(bubble->Grouped());
  TdtpPolygonMemo* memo = bubble->GetTextMemo();
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->Text(), "Hola");
  EXPECT_FALSE(memo->AutoSize());
  EXPECT_EQ(memo->Alignment(), TdtpTextBaseShape::taCenter);
  EXPECT_EQ(memo->VertAlign(), TdtpTextBaseShape::vaCenter);
  EXPECT_NEAR(memo->GetFontSizePt(), 12, 1e-4);
  // The proportional size anchors make the memo scale with the bubble, and the locks hold its left
  // and top. It starts out filling the box, so it still fills it at 80 x 45.
  EXPECT_EQ(memo->Anchors(), (TdtpAnchors{TdtpAnchor::SizeXProp, TdtpAnchor::SizeYProp,
                                          TdtpAnchor::LeftLock, TdtpAnchor::TopLock}));
  EXPECT_FLOAT_EQ(memo->DocWidth(), 40);
  EXPECT_FLOAT_EQ(memo->DocHeight(), 30);
  bubble->SetDocBounds(0, 0, 80, 45);  // resizing lays the group's children out
  EXPECT_FLOAT_EQ(memo->DocWidth(), 80);
  EXPECT_FLOAT_EQ(memo->DocHeight(), 45);

  TdtpSpeechBubble plain;
  EXPECT_EQ(plain.GetTextMemo(), nullptr);
}

TEST(SpeechBubbleXml, AnchorRoundTripsAndDefaultsToZero) {
  // CreateFromXml finds the class to create through the registry, so the classes must be
  // registered first.
  InitShapeClasses();
  TdtpSpeechBubble bubble;
  bubble.SetAnchorX(-12.5);
  bubble.SetAnchorY(44);
  pugi::xml_document doc;
  bubble.SaveToXml(doc.append_child("Shape"));
  std::unique_ptr<TdtpShape> copy = TdtpShape::CreateFromXml(doc.document_element());
  auto* loaded = dynamic_cast<TdtpSpeechBubble*>(copy.get());
  ASSERT_NE(loaded, nullptr);
  EXPECT_DOUBLE_EQ(loaded->AnchorX(), -12.5);
  EXPECT_DOUBLE_EQ(loaded->AnchorY(), 44);
  bubble.BuildPolygon();
  // Loading must leave the outline built, as nothing calls BuildPolygon on the copy. The original
  // needs the call because its anchor was set after construction.
  EXPECT_EQ(loaded->Points(), bubble.Points());

  std::unique_ptr<TdtpSpeechBubble> withMemo = TdtpSpeechBubble::CreateWithMemo("Hi there");
  pugi::xml_document memoXml;
  withMemo->SaveToXml(memoXml.append_child("Shape"));
  std::unique_ptr<TdtpShape> memoCopy = TdtpShape::CreateFromXml(memoXml.document_element());
  auto* reloaded = dynamic_cast<TdtpSpeechBubble*>(memoCopy.get());
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->GetShapeCount(), 1);  // the memo comes back once, as the saved child
  ASSERT_NE(reloaded->GetTextMemo(), nullptr);
  EXPECT_EQ(reloaded->GetTextMemo()->Text(), "Hi there");

  TdtpSpeechBubble fresh;
  pugi::xml_document plain;
  fresh.SaveToXml(plain.append_child("Shape"));
  // A zero anchor is left out of the XML, so a missing element has to read back as zero.
  EXPECT_TRUE(plain.document_element().child("AnchorX").empty());
}

}  // namespace
