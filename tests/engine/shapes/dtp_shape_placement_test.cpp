/*
 * Checks the geometry of shapes: how children follow a resized group, how sizes and positions are
 * limited, and how rotation, mirroring and nesting map points between local, parent, document,
 * screen and device coordinates. The layout rule is first tested by itself on one axis and then
 * through a real group, with several of the same numbers. Most tests need no document; one is
 * attached where undo records or screen positions matter. Expected values are small enough to work
 * out by hand.
 */
#include <gtest/gtest.h>

#include <random>

#include "../fake_shape_document.h"
#include "engine/shapes/dtp_shape.h"

namespace {

using engine::TdtpAnchor;
using engine::TdtpAnchors;
using engine::TdtpShape;
using enginetest::FakeShapeDocument;
using enginetest::MakeShape;
using platform::TFloatPoint;

// One axis of a child inside its parent: the parent's extent goes from oldExtent to newExtent, and
// the child's position and size should end up at the want values.
struct LayoutCase {
  const char* name;
  bool propPos, propSize, nearLock, farLock;
  float oldExtent, newExtent, position, size;
  float wantPosition, wantSize;
};

TEST(DtpShapeLayoutAxis, Table) {
  // Doubling the extent turns a size of 20 into 40. Without a near lock the far edge at 30 stays,
  // which pushes the position to 30 - 40 = -10. With only the position proportional the centre
  // moves from 20 to 40, so the position is 30. From extent 0 no ratio exists: a proportional size
  // takes the whole new extent and a proportional position becomes 0.
  const LayoutCase cases[] = {
      {"proportional", true, true, false, false, 100, 200, 10, 20, 20, 40},
      {"near lock keeps all", false, false, true, false, 100, 200, 10, 20, 10, 20},
      {"near lock, size", false, true, true, false, 100, 200, 10, 20, 10, 40},
      {"far edge stays", false, true, false, false, 100, 200, 10, 20, -10, 40},
      {"far edge, fixed size", false, false, false, true, 100, 200, 10, 20, 10, 20},
      {"centre only", true, false, false, false, 100, 200, 10, 20, 30, 20},
      {"from 0, size", false, true, false, false, 0, 50, 10, 20, 10, 50},
      {"from 0, position", true, false, false, false, 0, 50, 10, 20, 0, 20},
      {"from 0, locks", false, false, true, true, 0, 50, 10, 20, 0, 50},
  };
  for (const LayoutCase& c : cases) {
    const auto [pos, size] = TdtpShape::LayoutAxis(c.propPos, c.propSize, c.nearLock, c.farLock,
                                                   c.oldExtent, c.newExtent, c.position, c.size);
    EXPECT_FLOAT_EQ(pos, c.wantPosition) << c.name;
    EXPECT_FLOAT_EQ(size, c.wantSize) << c.name;
  }
}

struct GroupCase {
  const char* name;
  TdtpAnchors anchors;
  float groupWidth, newWidth;
  float wantLeft, wantWidth;
};

// Runs the table's rules through a group, so it also covers the translation of anchors into the
// flags of LayoutAxis. The default anchors scale both position and size.
TEST(DtpShapeGroupLayout, ChildrenFollowTheirAnchors) {
  const GroupCase cases[] = {
      {"default", {TdtpAnchor::Default}, 100, 200, 20, 40},
      {"left lock", {TdtpAnchor::LeftLock}, 100, 200, 10, 20},
      {"size only", {TdtpAnchor::SizeXProp}, 100, 200, -10, 40},
      {"from 0, size", {TdtpAnchor::SizeXProp}, 0, 50, 10, 50},
      {"from 0, position", {TdtpAnchor::PosXProp}, 0, 50, 0, 20},
  };
  for (const GroupCase& c : cases) {
    auto group = MakeShape(0, 0, c.groupWidth, 50);
    TdtpShape* child = group->GetShapes(group->AddShape(MakeShape(10, 10, 20, 10)));
    child->SetAnchors(c.anchors);
    group->SetGrouped(true);
    // Anchors and grouping are set before this line because the change of width is what lays the
    // child out.
    group->SetDocWidth(c.newWidth);
    EXPECT_FLOAT_EQ(child->DocLeft(), c.wantLeft) << c.name;
    EXPECT_FLOAT_EQ(child->DocWidth(), c.wantWidth) << c.name;
  }
}

// A limit of 0 means no limit, and aspect is width divided by height.
struct ConstrainCase {
  const char* name;
  float minW, maxW, minH, maxH;
  bool preserve;
  float aspect;
  float width, height;
  float wantWidth, wantHeight;
};

TEST(DtpShapeConstrainSize, Table) {
  // The ratio shrinks the requested box first: 60 x 10 at ratio 2 becomes 20 x 10. The minimum
  // width of 50 then raises it to 50 x 25, with the height following. Without a ratio the order is
  // minimum, maximum, floor: 5 rises to 30 and drops to 20, and a maximum of 0.05 still ends at
  // the floor of 0.1.
  const ConstrainCase cases[] = {
      {"aspect 2, square", 0, 0, 0, 0, true, 2, 100, 100, 100, 50},
      {"aspect 2, tall", 0, 0, 0, 0, true, 2, 30, 100, 30, 15},
      {"min width", 20, 0, 0, 0, false, 0, 5, 10, 20, 10},
      {"floor", 0, 0, 0, 0, false, 0, 0, -3, 0.1f, 0.1f},
      {"max before floor", 0, 0.05f, 0, 0, false, 0, 5, 5, 0.1f, 5},
      {"min then max", 30, 20, 0, 0, false, 0, 5, 5, 20, 5},
      {"aspect below min width", 50, 0, 0, 0, true, 2, 60, 10, 50, 25},
      {"aspect below min height", 0, 0, 40, 0, true, 2, 200, 10, 80, 40},
      {"aspect 0 is ignored", 0, 0, 0, 0, true, 0, 30, 100, 30, 100},
  };
  for (const ConstrainCase& c : cases) {
    TdtpShape shape;
    // Heights come before widths in this structure, unlike in the table.
    shape.Constraints() = {c.minH, c.minW, c.maxH, c.maxW};
    if (c.preserve) shape.SetPreserveAspect(true);
    shape.SetAspectRatio(c.aspect);
    float w = c.width, h = c.height;
    EXPECT_TRUE(shape.ConstrainSize(w, h)) << c.name;
    EXPECT_FLOAT_EQ(w, c.wantWidth) << c.name;
    EXPECT_FLOAT_EQ(h, c.wantHeight) << c.name;
  }
}

// A refusal also puts the shape's present size into both arguments, so a caller that ignores the
// result still gets usable values.
TEST(DtpShapeConstrainSize, ResizeLockKeepsTheSize) {
  auto shape = MakeShape(0, 0, 40, 20);
  shape->SetAllowResize(false);
  float w = 5, h = 5;
  EXPECT_FALSE(shape->ConstrainSize(w, h));
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 20);
}

// Dragging a left or top edge changes position and size together, so a locked shape still accepts
// a new position when its size changes. A pure move, with the size at 40 x 20, is refused.
TEST(DtpShapeConstrainPosition, MoveLockKeepsThePositionOfAnUnresizedShape) {
  auto shape = MakeShape(10, 10, 40, 20);
  shape->SetAllowMove(false);
  shape->SetBoundsConstrained(30, 30, 40, 20);
  EXPECT_EQ(shape->DocLeft(), 10);
  shape->SetBoundsConstrained(30, 30, 50, 20);
  EXPECT_EQ(shape->DocLeft(), 30);
}

TEST(DtpShapePlacement, SetBoundsRectTakesCornersInAnyOrder) {
  TdtpShape shape;
  shape.SetBoundsRect({50, 40, 10, 20});
  EXPECT_EQ(shape.GetBounds(false), (platform::TFloatRect{10, 20, 50, 40}));
}

// The local centre (20, 10) maps to (30, 20) before and after. Around it the 40 x 20 box becomes
// 20 x 40, reaching from (20, 0) to (40, 40).
TEST(DtpShapePlacement, RotateAroundCenterKeepsTheCentre) {
  auto shape = MakeShape(10, 10, 40, 20);
  shape->RotateAroundCenter(90);
  const TFloatPoint centre = shape->LocalToParent({20, 10});
  EXPECT_NEAR(centre.X, 30, 1e-4);
  EXPECT_NEAR(centre.Y, 20, 1e-4);
  const platform::TFloatRect b = shape->GetBounds(false);
  EXPECT_NEAR(b.Left, 20, 1e-4);
  EXPECT_NEAR(b.Top, 0, 1e-4);
  EXPECT_NEAR(b.Right, 40, 1e-4);
  EXPECT_NEAR(b.Bottom, 40, 1e-4);
}

// Angles end up from 0 up to but not including 360. A tiny negative one is the hard case: 360 -
// 1e-6 rounds to exactly 360 in a float and has to become 0. The separate comparison is needed
// because the approximate one would let a value a hair below 360 pass as 360.
TEST(DtpShapePlacement, AnglesAreKeptInTheTurn) {
  const std::pair<float, float> cases[] = {{-30, 330},        {720, 0},    {360, 0},    {45, 45},
                                           {-720.5f, 359.5f}, {-1e-6f, 0}, {-1e-30f, 0}};
  for (const auto& [angle, want] : cases) {
    TdtpShape shape;
    shape.SetDocAngle(angle);
    EXPECT_FLOAT_EQ(shape.DocAngle(), want) << angle;
    EXPECT_LT(shape.DocAngle(), 360) << angle;
  }
}

// One call opens an outer undo group with position and size groups inside it, and the depth of 0
// shows that each was closed. The records hold the old values, and there is none for the height
// because it stays 20. However many values change, the event fires once, and not at all when the
// call is repeated.
TEST(DtpShapePlacement, BoundsChangesRecordGroupedUndo) {
  FakeShapeDocument doc;
  auto shape = MakeShape(10, 10, 40, 20);
  shape->SetDocument(&doc);
  int boundsEvents = 0;
  shape->OnBoundsChanged = [&](TdtpShape*) { ++boundsEvents; };
  shape->SetDocBoundsAngle(20, 30, 50, 20, 15);
  EXPECT_EQ(doc.captions, (std::vector<std::string>{"Posición y tamaño", "Posición", "Tamaño"}));
  EXPECT_EQ(doc.undoDepth, 0);
  std::vector<std::pair<std::string, std::string>> recorded;
  for (const auto& c : doc.undo) recorded.emplace_back(c.PropertyName, c.Value);
  EXPECT_EQ(recorded,
            (std::vector<std::pair<std::string, std::string>>{
                {"DocLeft", "10"}, {"DocTop", "10"}, {"DocWidth", "40"}, {"DocAngle", "0"}}));
  EXPECT_EQ(boundsEvents, 1);
  shape->SetDocBoundsAngle(20, 30, 50, 20, 15);
  EXPECT_EQ(boundsEvents, 1);
}

// Mirroring reverses the turn, so 30 degrees becomes -30, kept as 330. The shape's position has to
// be corrected along with it, or the centre would wander.
TEST(DtpShapePlacement, MirroringTurnsTheAngleBackAboutTheCentre) {
  auto shape = MakeShape(10, 10, 40, 20);
  shape->RotateAroundCenter(30);
  const TFloatPoint centre = shape->LocalToParent({20, 10});
  shape->SetMirrored(true);
  EXPECT_FLOAT_EQ(shape->DocAngle(), 330);
  const TFloatPoint after = shape->LocalToParent({20, 10});
  EXPECT_NEAR(after.X, centre.X, 1e-4);
  EXPECT_NEAR(after.Y, centre.Y, 1e-4);
}

TEST(DtpShapePlacement, MoveCenterToCentresTheBoundingBox) {
  auto shape = MakeShape(0, 0, 40, 20);
  shape->RotateAroundCenter(30);
  shape->MoveCenterTo(100, 50);
  const platform::TFloatRect b = shape->GetBounds(false);
  EXPECT_NEAR((b.Left + b.Right) / 2, 100, 1e-3);
  EXPECT_NEAR((b.Top + b.Bottom) / 2, 50, 1e-3);
}

// The children span (10, 20)-(40, 30) and (50, 5)-(60, 15), so the group takes (10, 5)-(60, 30).
// Their positions become relative to it, the first one's (0, 15), while their places in the
// document stay the same. Afterwards they can no longer be selected one by one.
TEST(DtpShapePlacement, FitToChildrenFramesTheUnion) {
  TdtpShape group;
  group.AddShape(MakeShape(10, 20, 30, 10));
  group.AddShape(MakeShape(50, 5, 10, 10));
  group.GetShapes(0)->SetSelected(true);
  group.FitToChildren();
  EXPECT_TRUE(group.Grouped());
  EXPECT_EQ(group.GetBounds(false), (platform::TFloatRect{10, 5, 60, 30}));
  EXPECT_FLOAT_EQ(group.GetShapes(0)->LocalToDocument({0, 0}).X, 10);
  EXPECT_FLOAT_EQ(group.GetShapes(0)->LocalToDocument({0, 0}).Y, 20);
  EXPECT_FALSE(group.GetShapes(0)->Selected());
  EXPECT_FALSE(group.GetShapes(1)->AllowSelect());
}

// Mirroring swaps the left and right curbs, 1 and 3. The outer box then reaches from -3 to 10 + 1
// = 11, which makes the outer width 14.
TEST(DtpShapePlacement, CurbsFollowTheMirror) {
  auto shape = MakeShape(0, 0, 10, 10);
  shape->SetCurbs(1, 2, 3, 4);
  shape->SetMirrored(true);
  EXPECT_EQ(shape->EffectiveCurbs(), (platform::TFloatRect{3, 2, 1, 4}));
  EXPECT_EQ(shape->GetLocalOuterBounds(), (platform::TFloatRect{-3, -2, 11, 14}));
  EXPECT_FLOAT_EQ(shape->GetOuterWidth(), 14);
}

// Without a document there is no zoom or window position, so the conversions return an empty
// result that callers must test. The window offset is subtracted before zooming: x is (10 + 1 - 5)
// * 2 = 12, and y, with no offset, is 22.
TEST(DtpShapePlacement, ScreenConversionsNeedADocument) {
  auto shape = MakeShape(10, 10, 40, 20);
  EXPECT_FALSE(shape->LocalToScreen({0, 0}));
  EXPECT_FALSE(shape->GetScreenBounds());
  FakeShapeDocument doc;
  doc.zoom = 2;
  doc.windowLeft = 5;
  shape->SetDocument(&doc);
  EXPECT_EQ(*shape->LocalToScreen({1, 1}), (TFloatPoint{12, 22}));
  EXPECT_EQ(*shape->GetScreenBounds(), (platform::TRect{10, 20, 90, 60}));
  EXPECT_EQ(*shape->ScreenToLocal({12, 22}), (TFloatPoint{1, 1}));
}

// Ties go to the even neighbour: 2.5 and 1.5 both give 2, 0.5 gives 0 and 3.5 gives 4. Rounding
// halves up would turn the first into 3 and the third into 1.
TEST(DtpShapePlacement, DeviceMatrixRoundsHalvesToEven) {
  auto shape = MakeShape(0, 0, 5, 3);
  shape->SetTransform({0.5, 0, 0, 0.5, 0, 0});
  EXPECT_EQ(shape->GetDeviceRight(), 2);   // 2.5
  EXPECT_EQ(shape->GetDeviceBottom(), 2);  // 1.5
  EXPECT_EQ(shape->LocalToDevicePoint({1, 7}), (platform::TPoint{0, 4}));
}

// A chain of nested, rotated, offset groups: local -> document -> local comes back.
TEST(DtpShapePlacement, NestedRotatedGroupsRoundTrip) {
  // The fixed seed makes every run use the same shapes, so a failure can be repeated.
  std::mt19937 random(20261226);
  // Page-sized values: positions and sizes up to a few hundred millimetres.
  std::uniform_real_distribution<float> position(-100, 100), size(1, 100), angle(-720, 720),
      local(-20, 120);
  for (int trial = 0; trial < 50; ++trial) {
    auto root = MakeShape(position(random), position(random), size(random), size(random));
    root->SetDocAngle(angle(random));
    // Borrowed pointer that walks down the chain; each parent owns its child, so root keeps all
    // six shapes alive.
    TdtpShape* deepest = root.get();
    for (int depth = 0; depth < 5; ++depth) {
      auto child = MakeShape(position(random), position(random), size(random), size(random));
      // The angle is set before the move, since child is empty afterwards.
      child->SetDocAngle(angle(random));
      deepest = deepest->GetShapes(deepest->AddShape(std::move(child)));
    }
    for (int k = 0; k < 10; ++k) {
      // The range runs from -20 to 120 while sizes stop at 100, so points outside the shape are
      // tried too; the mapping must not depend on the box.
      const TFloatPoint p{local(random), local(random)};
      const TFloatPoint back = deepest->DocumentToLocal(deepest->LocalToDocument(p));
      EXPECT_NEAR(back.X, p.X, 1e-4);
      EXPECT_NEAR(back.Y, p.Y, 1e-4);
    }
  }
}

}  // namespace
