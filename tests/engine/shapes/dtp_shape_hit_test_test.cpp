/*
 * Checks how a point on the screen is matched to a shape or one of its handles, and what dragging
 * that handle then does. Hit tests combine the shape's bounds, the opacity of its render buffer
 * and a search through its children. For dragging, HandleAt finds and remembers a handle,
 * TrackHandleDrag turns an offset into provisional bounds or an angle, and ApplyDragBounds makes
 * the bounds final. The fake document supplies the hit offsets, the handle painter and the step
 * angle, and both fixtures build on it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../fake_shape_document.h"
#include "engine/shapes/dtp_handle.h"
#include "engine/shapes/dtp_shape.h"
#include "engine/shapes/dtp_w2k3_handle_painter.h"

namespace {

using engine::TdtpShape;
using enginetest::FakeShapeDocument;
using enginetest::MakeShape;
using platform::TPoint;

// A 10 x 10 mm shape at the origin whose render buffer, at 1 pixel per millimetre, has the
// given alpha on its left half and the other alpha on its right half.
class BufferedShape : public TdtpShape {
 public:
  // The buffer is filled by hand instead of by painting, so the tests control the alpha of every
  // pixel. Columns 0 to 4 take the left alpha and columns 5 to 9 the right.
  BufferedShape(uint8_t leftAlpha, uint8_t rightAlpha) {
    SetDocBounds(0, 0, 10, 10);
    FBuffer = std::make_unique<platform::TBitmap32>(10, 10);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x)
        FBuffer->SetPixel(x, y, platform::Color32(0, 0, 0, x < 5 ? leftAlpha : rightAlpha));
    FBufferScale = 1;
  }
};

class ShapeHitTest : public ::testing::Test {
 protected:
  FakeShapeDocument doc;
};

// Alpha must exceed the threshold, not merely reach it. At master alpha 128 the threshold is 6400
// / 255, cut to 25, so 26 hits and 25 misses. Scaling it this way keeps a half-transparent shape
// clickable.
TEST_F(ShapeHitTest, OpacityDecidesAHitOnABufferedShape) {
  struct Case {
    uint8_t rightAlpha;
    int masterAlpha;
    bool hit;
  };
  // The threshold is MasterAlpha x 50 / 255 in integers: 50 at 255, 25 at 128.
  const Case cases[] = {{50, 255, false}, {51, 255, true}, {26, 128, true}, {25, 128, false}};
  for (const Case& c : cases) {
    BufferedShape shape(255, c.rightAlpha);
    shape.SetDocument(&doc);
    shape.SetMasterAlpha(c.masterAlpha);
    EXPECT_TRUE(shape.IsOpaqueAt({2, 5}));
    EXPECT_EQ(shape.IsOpaqueAt({7, 5}), c.hit) << int(c.rightAlpha) << " " << c.masterAlpha;
    EXPECT_EQ(shape.ContainsPoint({7, 5}), c.hit);
    // Starts out non-null, so the check after a miss proves that the search cleared it.
    TdtpShape* found = &shape;
    EXPECT_EQ(shape.FindShapeAt({7, 5}, found), c.hit);
    EXPECT_EQ(found, c.hit ? &shape : nullptr);
  }
}

TEST_F(ShapeHitTest, HitOffsetsProbeAroundThePoint) {
  BufferedShape shape(255, 0);
  shape.SetDocument(&doc);
  EXPECT_FALSE(shape.IsOpaqueAt({6, 5}));
  // The point (6, 5) is on the transparent half, but the offset of -2 also probes (4, 5) on the
  // opaque half, and one opaque probe is enough.
  doc.hitOffsets = {{0, 0}, {-2, 0}};
  EXPECT_TRUE(shape.IsOpaqueAt({6, 5}));
  EXPECT_TRUE(shape.IsOpaqueAt({40, 40}));  // outside the buffer
}

// A shape with a buffer reports no hit while it has no document, however opaque its pixels are. A
// shape without a buffer has no pixels to consult and counts as opaque.
TEST_F(ShapeHitTest, WithoutADocumentNothingIsHit) {
  BufferedShape shape(255, 255);
  EXPECT_FALSE(shape.IsOpaqueAt({2, 2}));
  EXPECT_FALSE(shape.ContainsPoint({2, 2}));
  TdtpShape plain;
  EXPECT_TRUE(plain.IsOpaqueAt({2, 2}));
}

// Shapes a and b overlap between 20 and 30; b was added later, lies on top and wins at (25, 25).
// The search goes down into groups, so (52, 52) yields the inner shape and not its group.
TEST_F(ShapeHitTest, FindShapeAtAsksChildrenFromTheTop) {
  auto page = MakeShape(0, 0, 100, 100);
  page->SetDocument(&doc);
  TdtpShape* a = page->GetShapes(page->AddShape(MakeShape(10, 10, 20, 20)));
  TdtpShape* b = page->GetShapes(page->AddShape(MakeShape(20, 20, 20, 20)));
  auto groupOwned = MakeShape(50, 50, 40, 40);
  // The raw pointer is fetched before the move; ownership passes to the page but the object stays
  // where it is.
  TdtpShape* group = groupOwned.get();
  page->AddShape(std::move(groupOwned));
  TdtpShape* inner = group->GetShapes(group->AddShape(MakeShape(0, 0, 10, 10)));

  struct Case {
    TPoint point;
    bool hit;
    TdtpShape* shape;
  };
  const Case cases[] = {
      {{25, 25}, true, b},           {{15, 15}, true, a}, {{52, 52}, true, inner},
      {{80, 80}, false, page.get()},  // the page has children, none of them is there
      {{200, 5}, false, nullptr},
  };
  for (const Case& c : cases) {
    TdtpShape* found = nullptr;
    EXPECT_EQ(page->FindShapeAt(c.point, found), c.hit) << c.point.X << "," << c.point.Y;
    EXPECT_EQ(found, c.shape) << c.point.X << "," << c.point.Y;
  }
  // A container whose children all miss returns false yet names itself in found. Callers must
  // therefore look at the result and not just at the pointer. Asked through the page, the same
  // point yields the page instead.
  TdtpShape* found = nullptr;
  EXPECT_FALSE(group->FindShapeAt({80, 80}, found));
  EXPECT_EQ(found, group);
}

// The centre (30, 20) stays put while 40 x 20 becomes 20 x 40. The point (30, 35) lies only in the
// turned outline and (15, 15) only in the old box, so a test against the unrotated bounds would
// fail on both.
TEST_F(ShapeHitTest, RotatedShapeIsHitInsideItsTurnedOutline) {
  auto shape = MakeShape(10, 10, 40, 20);
  shape->SetDocument(&doc);
  shape->RotateAroundCenter(90);  // now covers (20, 0)-(40, 40)
  EXPECT_TRUE(shape->ContainsPoint({30, 35}));
  EXPECT_FALSE(shape->ContainsPoint({15, 15}));
  EXPECT_TRUE(shape->IntersectsScreenRect({35, 35, 60, 60}));
  EXPECT_FALSE(shape->IntersectsScreenRect({41, 0, 60, 60}));
}

class ShapeHandleTest : public ShapeHitTest {
 protected:
  void SetUp() override {
    shape = MakeShape(10, 10, 40, 20);
    shape->SetDocument(&doc);
    shape->SetSelected(true);
  }
  // A member of the derived fixture is destroyed before those of its base, so the shape goes
  // before the document it points to.
  std::unique_ptr<TdtpShape> shape;
};

// The top edge is still caught 2 mm inside, at (30, 12), but not 4 mm inside, at (30, 14).
// Switching resizing off removes corners and edges and leaves the rotate handle.
TEST_F(ShapeHandleTest, HandleAtFindsHandlesAndEdges) {
  struct Case {
    TPoint point;
    bool allowResize;
    uint8_t kind;
  };
  const Case cases[] = {
      {{10, 10}, true, engine::hkTopLeft}, {{50, 30}, true, engine::hkBottomRight},
      {{51, 20}, true, engine::hkRotate},  {{30, 10}, true, engine::hkTop},
      {{30, 12}, true, engine::hkTop},     {{30, 14}, true, engine::hkNone},
      {{10, 10}, false, engine::hkNone},   {{30, 10}, false, engine::hkNone},
      {{51, 20}, false, engine::hkRotate}, {{200, 200}, true, engine::hkNone},
  };
  for (const Case& c : cases) {
    shape->SetAllowResize(c.allowResize);
    EXPECT_EQ(shape->HandleAt(c.point), c.kind) << c.point.X << "," << c.point.Y;
  }
  shape->SetAllowResize(true);
  // The last case in the loop missed, so a handle has to be hit again before DragHandle can be
  // checked.
  EXPECT_EQ(shape->HandleAt({50, 30}), engine::hkBottomRight);
  EXPECT_EQ(shape->DragHandle(), 2);
  shape->SetSelected(false);
  EXPECT_EQ(shape->HandleAt({50, 30}), engine::hkNone);
}

TEST_F(ShapeHandleTest, RotateHandleIsRefusedWhenRotationIsLocked) {
  doc.makePainter = [] { return std::make_unique<engine::TdtpW2K3HandlePainter>(); };
  // The shape from SetUp is replaced after the painter factory is set, so that the new one gets
  // its painter from it. This painter puts the rotate handle 5 mm above the top edge.
  shape = MakeShape(10, 10, 40, 20);
  shape->SetDocument(&doc);
  shape->SetSelected(true);
  EXPECT_EQ(shape->HandleAt({30, 5}), engine::hkRotate);
  EXPECT_EQ(shape->DragHandle(), 8);
  shape->SetAllowRotate(false);
  EXPECT_EQ(shape->HandleAt({30, 5}), engine::hkNone);
  // A refused handle also clears the remembered one, so no later drag can pick up the stale index
  // 8.
  EXPECT_EQ(shape->DragHandle(), -1);
}

// Every drag is measured from the shape's actual bounds, not from the previous drag, so the cases
// do not add up. An edge uses only its own axis: the right edge ignores the 99 in y. Pulling the
// bottom up by 30 would put it above the top, so it stops at 11.
TEST_F(ShapeHandleTest, MoveAndResizeDragsTrackNewBounds) {
  struct Case {
    uint8_t kind;
    platform::TFloatPoint offset;
    platform::TFloatRect bounds;
  };
  const Case cases[] = {
      {engine::hkMove, {5, 3}, {15, 13, 55, 33}},     {engine::hkRight, {10, 99}, {10, 10, 60, 30}},
      {engine::hkLeft, {10, 0}, {20, 10, 50, 30}},    {engine::hkTopLeft, {-5, -5}, {5, 5, 50, 30}},
      {engine::hkBottom, {0, -30}, {10, 10, 50, 11}},  // at least 1 mm
  };
  for (const Case& c : cases) {
    shape->TrackHandleDrag(c.offset, false, c.kind);
    const platform::TFloatRect b = shape->DragBounds();
    EXPECT_FLOAT_EQ(b.Left, c.bounds.Left) << int(c.kind);
    EXPECT_FLOAT_EQ(b.Top, c.bounds.Top) << int(c.kind);
    EXPECT_FLOAT_EQ(b.Right, c.bounds.Right) << int(c.kind);
    EXPECT_FLOAT_EQ(b.Bottom, c.bounds.Bottom) << int(c.kind);
  }
  // Tracked again because the loop ended on a different handle, and ApplyDragBounds takes over the
  // most recent drag.
  shape->TrackHandleDrag({10, 0}, false, engine::hkLeft);
  shape->ApplyDragBounds();
  EXPECT_EQ(shape->GetBounds(false), (platform::TFloatRect{20, 10, 50, 30}));
}

// Widening from 40 to 50 is a scale of 1.25. DragPosition is in the shape's own coordinates, so
// the top right handle moves from (40, 0) to (50, 0), without the shape's offset of (10, 10).
TEST_F(ShapeHandleTest, DragMatrixMovesTheHandles) {
  shape->UpdateHandles();
  const engine::TdtpAffineTransform m = shape->TrackHandleDrag({10, 0}, false, engine::hkRight);
  EXPECT_DOUBLE_EQ(m.a, 1.25);
  const engine::TdtpHandle* topRight = shape->HandlePainter()->GetHandle(3);
  EXPECT_FLOAT_EQ(topRight->DragPosition.X, 50);
  EXPECT_FLOAT_EQ(topRight->DragPosition.Y, 0);
}

TEST_F(ShapeHandleTest, OffsetIsTakenAlongTheRotatedAxes) {
  shape->SetDocAngle(90);  // the local x axis points up the screen
  shape->TrackHandleDrag({0, -10}, false, engine::hkRight);
  EXPECT_NEAR(shape->DragBounds().Width(), 50, 1e-4);
  EXPECT_NEAR(shape->DragBounds().Height(), 20, 1e-4);

  // The same turn split between a group and its child.
  auto group = MakeShape(0, 0, 100, 100);
  group->SetDocAngle(60);
  TdtpShape* child = group->GetShapes(group->AddShape(MakeShape(10, 10, 40, 20)));
  child->SetDocAngle(30);
  child->TrackHandleDrag({0, -10}, false, engine::hkRight);
  // The offset has to be turned by the angles of all ancestors, here 60 + 30. With the child's 30
  // degrees alone only 5 of the 10 mm would fall along its x axis, and the width would be 45.
  EXPECT_NEAR(child->DragBounds().Width(), 50, 1e-4);
  EXPECT_NEAR(child->DragBounds().Height(), 20, 1e-4);
}

// Dividing the new size by the old one would be 8 / 0, so the matrix needs another way out while
// the bounds still grow as usual. Dragged left, the right edge stays at 10 and the left edge goes
// to 2.
TEST_F(ShapeHandleTest, ZeroSizedShapeResizesWithoutDividingByZero) {
  shape = MakeShape(10, 10, 0, 0);
  shape->SetDocument(&doc);
  const engine::TdtpAffineTransform m =
      shape->TrackHandleDrag({8, 6}, false, engine::hkBottomRight);
  EXPECT_TRUE(std::isfinite(m.a) && std::isfinite(m.d));
  EXPECT_FLOAT_EQ(shape->DragBounds().Width(), 8);
  EXPECT_FLOAT_EQ(shape->DragBounds().Height(), 6);
  shape->TrackHandleDrag({-8, 6}, false, engine::hkLeft);
  EXPECT_FLOAT_EQ(shape->DragBounds().Left, 2);
  EXPECT_FLOAT_EQ(shape->DragBounds().Width(), 8);
}

// Without alt the angle goes to the nearest multiple of the step angle, so with 15 the change-over
// is at 22.5: 20 gives 15 and 23 gives 30. A step of 0 turns freely. With alt the step is 5
// degrees, even when the document sets 15.
TEST_F(ShapeHandleTest, RotationSnapsToTheStepAngle) {
  doc.makePainter = [] { return std::make_unique<engine::TdtpW2K3HandlePainter>(); };
  shape = MakeShape(10, 10, 40, 20);
  shape->SetDocument(&doc);
  shape->SetSelected(true);
  ASSERT_EQ(shape->HandleAt({30, 5}), engine::hkRotate);
  // The rotate handle stands 15 mm above the centre; moving it left by 15 tan(a) turns the shape
  // by a, counter-clockwise.
  auto dragBy = [&](double degrees, bool alt) {
    const float dx = static_cast<float>(-15 * std::tan(degrees * M_PI / 180));
    shape->TrackHandleDrag({dx, 0}, alt, engine::hkRotate);
    return shape->DragAngle();
  };
  struct Case {
    float stepAngle;
    bool alt;
    double turn;
    float angle;
  };
  const Case cases[] = {
      {15, false, 20, 15}, {15, false, 23, 30}, {15, true, 20, 20},
      {0, false, 22, 22},  {0, true, 22, 20},   {0, true, 23, 25},
  };
  for (const Case& c : cases) {
    doc.stepAngle = c.stepAngle;
    EXPECT_NEAR(dragBy(c.turn, c.alt), c.angle, 1e-3) << c.stepAngle << " " << c.alt;
  }
}

}  // namespace
