/*
 * Drives a document through mouse, keyboard and timer calls and checks what results: selection,
 * shape positions, cursor, outline, hint, scrolling and popup menu. The fixture owns a view test
 * document with a fixed zoom, so client points and millimetres convert simply, and its window and
 * timers can be read and advanced by hand. A gesture runs as MouseDown, MouseMove, MouseUp, and
 * DragState tells which one is under way: 0 for none, 1 for a move, 2 for the rubber band, 5 for
 * in-place editing. The last two tests check hotzone and hit-offset arithmetic with plain numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../view_test_document.h"
#include "engine/document/dtp_view_rules.h"
#include "engine/shapes/dtp_handle.h"
#include "engine/shapes/dtp_handle_painter.h"
#include "engine/shapes/dtp_screen_cursors.h"
#include "engine/text/dtp_memo_shape.h"

namespace {

using engine::ssCtrl;
using engine::ssLeft;
using engine::ssShift;
using engine::TdtpShape;
using enginetest::ViewTestDocument;

class InteractionTest : public ::testing::Test {
 protected:
  // Unless a test sets its own scale, its client points rest on this zoom: two pixels to the
  // millimetre, with the page corner at client (0, 0). A rectangle at (20, 20) sized 30 x 20
  // therefore covers client (40, 40) to (100, 80).
  void SetUp() override { t.UseFixedZoom(); }
  engine::TdtpDocument& doc() { return *t.document; }

  ViewTestDocument t;
};

// The press alone selects the shape and records the move hit, but the drag state stays 0 at a
// distance of 3 pixels and becomes 1 at 4. The release applies the whole distance from the press,
// not just the part past the threshold: (20, 10) pixels are (10, 5) millimetres, so (20, 20)
// becomes (30, 25).
TEST_F(InteractionTest, MoveStartsPastThreePixels) {
  TdtpShape* shape = t.AddRectangle(20, 20, 30, 20);
  // The body at client (60, 60).
  doc().MouseDown(engine::mbLeft, ssLeft, 60, 60);
  EXPECT_TRUE(shape->Selected());
  EXPECT_EQ(doc().HitCode(), engine::hkMove);
  doc().MouseMove(ssLeft, 63, 60);
  EXPECT_EQ(doc().DragState(), 0);
  doc().MouseMove(ssLeft, 64, 60);
  EXPECT_EQ(doc().DragState(), 1);
  EXPECT_TRUE(doc().OutlineShown());
  EXPECT_EQ(t.window.Cursor(), engine::crSizeAll);
  doc().MouseMove(ssLeft, 80, 70);
  doc().MouseUp(engine::mbLeft, 0, 80, 70);
  EXPECT_EQ(doc().DragState(), 0);
  EXPECT_FALSE(doc().OutlineShown());
  EXPECT_FLOAT_EQ(shape->DocLeft(), 30);
  EXPECT_FLOAT_EQ(shape->DocTop(), 25);
}

// With Shift the smaller component of the movement is dropped. From (60, 60) to (80, 68) is (20,
// 8) pixels, which leaves 10 millimetres to the right; to (64, 80) is (4, 20), which leaves 10
// millimetres down.
TEST_F(InteractionTest, ShiftLocksTheMoveToTheLargerAxis) {
  struct Case {
    platform::TPoint to;
    float left, top;
  };
  // A tie zeroes the horizontal component.
  for (const Case& c : {Case{{80, 68}, 30, 20}, Case{{64, 80}, 20, 30}, Case{{70, 70}, 20, 25}}) {
    // A fresh document for each case keeps one move from adding to the next.
    ViewTestDocument local;
    local.UseFixedZoom();
    TdtpShape* shape = local.AddRectangle(20, 20, 30, 20);
    local.Drag({60, 60}, {c.to}, ssShift);
    EXPECT_FLOAT_EQ(shape->DocLeft(), c.left) << c.to.X << "," << c.to.Y;
    EXPECT_FLOAT_EQ(shape->DocTop(), c.top) << c.to.X << "," << c.to.Y;
  }
}

// Touching is enough, the band need not enclose the shape. It runs from client (120, 100) to (90,
// 70), in millimetres (60, 50) to (45, 35), and so overlaps just the corner of a rectangle that
// ends at (50, 40).
TEST_F(InteractionTest, RubberBandSelectsWhatItMeets) {
  TdtpShape* touched = t.AddRectangle(20, 20, 30, 20);
  TdtpShape* outside = t.AddRectangle(100, 100, 10, 10);
  // Selected beforehand, so that the check below shows the band replacing the old selection
  // instead of adding to it.
  outside->SetSelected(true);
  // From empty space over the rectangle's lower-right part.
  t.Drag({120, 100}, {{110, 95}, {90, 70}});
  EXPECT_TRUE(touched->Selected());
  EXPECT_FALSE(outside->Selected());
  EXPECT_FALSE(doc().RubberBandShown());
  EXPECT_EQ(doc().GetFocusedShape(), touched);
}

// Both rectangles have the same bounds, and the hidden one was added last, so it would take the
// click if visibility were not considered. The click has to fall through to the shape behind.
TEST_F(InteractionTest, AHiddenShapeTakesNoClick) {
  TdtpShape* behind = t.AddRectangle(20, 20, 30, 20);
  TdtpShape* hidden = t.AddRectangle(20, 20, 30, 20);
  hidden->SetVisible(false);
  doc().MouseDown(engine::mbLeft, ssLeft, 60, 60);
  doc().MouseUp(engine::mbLeft, 0, 60, 60);
  EXPECT_TRUE(behind->Selected());
  EXPECT_FALSE(hidden->Selected());
  // With both shapes hidden the same point counts as empty space, so the click also drops the
  // earlier selection, and asking for the first selected shape gives null.
  behind->SetVisible(false);
  doc().MouseDown(engine::mbLeft, ssLeft, 60, 60);
  doc().MouseUp(engine::mbLeft, 0, 60, 60);
  EXPECT_EQ(doc().GetSelectedShape(0), nullptr);
}

// Unlike a move, the rubber band starts with the press itself, without any distance to cover.
// Releasing at the same point leaves an empty band that meets no shape.
TEST_F(InteractionTest, ClickOnEmptySpaceClearsTheSelection) {
  TdtpShape* shape = t.AddRectangle(20, 20, 30, 20);
  shape->SetSelected(true);
  doc().MouseDown(engine::mbLeft, ssLeft, 300, 300);
  EXPECT_EQ(doc().DragState(), 2);
  EXPECT_TRUE(doc().RubberBandShown());
  doc().MouseUp(engine::mbLeft, 0, 300, 300);
  EXPECT_FALSE(shape->Selected());
  EXPECT_EQ(doc().DragState(), 0);
}

// When copying is allowed, the originals stay where they are and lose their selection, while the
// copies land at the offset and become the selection in the same order. When OnAllowcopy answers
// false, the gesture is not cancelled: it turns into an ordinary move of the originals.
TEST_F(InteractionTest, CtrlDragCopiesTheSelectionUnlessRefused) {
  for (bool allow : {true, false}) {
    ViewTestDocument local;
    local.UseFixedZoom();
    TdtpShape* a = local.AddRectangle(20, 20, 30, 20);
    TdtpShape* b = local.AddRectangle(20, 60, 30, 20);
    a->SetSelected(true);
    b->SetSelected(true);
    local.document->OnAllowcopy = [allow](engine::TdtpDocument*, bool& ok) { ok = allow; };
    // (5, 0) millimetres.
    local.Drag({60, 60}, {{65, 60}, {70, 60}}, ssCtrl);
    engine::TdtpDocument& d = *local.document;
    if (allow) {
      ASSERT_EQ(d.GetShapeCount(), 4);
      EXPECT_FLOAT_EQ(a->DocLeft(), 20);
      EXPECT_FALSE(a->Selected());
      EXPECT_FALSE(b->Selected());
      ASSERT_EQ(d.GetSelectedCount(), 2);
      EXPECT_FLOAT_EQ(d.GetSelectedShape(0)->DocLeft(), 25);
      EXPECT_FLOAT_EQ(d.GetSelectedShape(0)->DocTop(), 20);
      EXPECT_FLOAT_EQ(d.GetSelectedShape(1)->DocLeft(), 25);
      EXPECT_FLOAT_EQ(d.GetSelectedShape(1)->DocTop(), 60);
    } else {
      EXPECT_EQ(d.GetShapeCount(), 2);
      EXPECT_FLOAT_EQ(a->DocLeft(), 25);
      EXPECT_FLOAT_EQ(b->DocLeft(), 25);
    }
  }
}

// The drag passes (70, 60) first, so a move is already under way when the mouse leaves the control
// at x = 900. Leaving raises OnDragOut once and drops the move, so the release that follows finds
// nothing to apply.
TEST_F(InteractionTest, DraggingOutOfTheControlMovesNothing) {
  TdtpShape* shape = t.AddRectangle(20, 20, 30, 20);
  int dragOuts = 0;
  doc().OnDragOut = [&](engine::TdtpDocument*) { ++dragOuts; };
  t.Drag({60, 60}, {{70, 60}, {900, 60}});
  EXPECT_EQ(dragOuts, 1);
  EXPECT_FLOAT_EQ(shape->DocLeft(), 20);
  EXPECT_EQ(doc().DragState(), 0);
  EXPECT_FALSE(doc().OutlineShown());
}

// A double click is followed by a release of its own, and that one must not reach OnMouseUp. Just
// one release is swallowed: the count stays at 1 after it and rises to 2 with the next.
TEST_F(InteractionTest, DoubleClickRaisesNoMouseUp) {
  t.AddRectangle(20, 20, 30, 20);
  int ups = 0;
  doc().OnMouseUp = [&](engine::TdtpDocument*, engine::TMouseButton, engine::TShiftState, int,
                        int) { ++ups; };
  doc().MouseDown(engine::mbLeft, ssLeft, 60, 60);
  doc().MouseUp(engine::mbLeft, 0, 60, 60);
  EXPECT_EQ(ups, 1);
  doc().DblClick(ssLeft, 60, 60);
  doc().MouseUp(engine::mbLeft, 0, 60, 60);
  EXPECT_EQ(ups, 1);
  doc().MouseUp(engine::mbLeft, 0, 60, 60);
  EXPECT_EQ(ups, 2);
}

// A handle's cursor follows the direction the handle points to on the screen, in steps of 45
// degrees. At 50 degrees the shape is one step round counter-clockwise, so the top-left handle
// points left and the top handle points to the top left. The rotate handle and a null shape get
// the document's own cursor.
TEST_F(InteractionTest, HandleCursorsTurnWithTheShape) {
  TdtpShape* shape = t.AddRectangle(20, 20, 30, 20);
  EXPECT_EQ(doc().HandleCursor(shape, engine::hkTopLeft), engine::crSizeNWSE);
  EXPECT_EQ(doc().HandleCursor(shape, engine::hkTop), engine::crSizeNS);
  shape->SetDocAngle(50);
  EXPECT_EQ(doc().HandleCursor(shape, engine::hkTopLeft), engine::crSizeWE);
  EXPECT_EQ(doc().HandleCursor(shape, engine::hkTop), engine::crSizeNWSE);
  EXPECT_EQ(doc().HandleCursor(shape, engine::hkRotate), doc().Cursor());
  EXPECT_EQ(doc().HandleCursor(nullptr, engine::hkTopLeft), doc().Cursor());
  // Turned backwards the kinds turn the other way round.
  EXPECT_EQ(engine::TurnHandleKind(-50, engine::hkTopLeft), engine::hkTop);
  EXPECT_EQ(engine::TurnHandleKind(-100, engine::hkTopLeft), engine::hkTopRight);
  EXPECT_EQ(engine::TurnHandleKind(360, engine::hkTopLeft), engine::hkTopLeft);
}

// The hint waits for 500 timer units of rest, hence nothing at 499 and the text one unit later,
// and it is gone again after another 2500. It appears 24 pixels below the mouse: hovering at (60,
// 60) puts it at (60, 84).
TEST_F(InteractionTest, HoverShowsCursorsAndTheHintAfterItsPause) {
  TdtpShape* shape = t.AddRectangle(20, 20, 30, 20);
  shape->SetShowHint(true);
  shape->SetHint("A box");
  doc().MouseMove(0, 60, 60);
  EXPECT_EQ(t.window.Cursor(), engine::crHandPoint);
  t.timers.Advance(499);
  EXPECT_EQ(doc().ShownHint(), nullptr);
  t.timers.Advance(1);
  ASSERT_NE(doc().ShownHint(), nullptr);
  EXPECT_EQ(doc().ShownHint()->Text, "A box");
  EXPECT_EQ(doc().ShownHint()->Position, (platform::TPoint{60, 84}));
  t.timers.Advance(2500);
  EXPECT_EQ(doc().ShownHint(), nullptr);
  doc().MouseMove(0, 300, 300);
  EXPECT_EQ(t.window.Cursor(), doc().Cursor());
}

// Escape resets the drag state at once, while the button is still down. The later release must
// then change nothing, or the abandoned 10 millimetres would be applied after all.
TEST_F(InteractionTest, EscapeEndsAMoveWithoutApplyingIt) {
  TdtpShape* shape = t.AddRectangle(20, 20, 30, 20);
  doc().MouseDown(engine::mbLeft, ssLeft, 60, 60);
  doc().MouseMove(ssLeft, 80, 60);
  ASSERT_EQ(doc().DragState(), 1);
  uint16_t key = engine::vkEscape;
  doc().KeyDown(key, 0);
  EXPECT_EQ(doc().DragState(), 0);
  EXPECT_FALSE(doc().OutlineShown());
  doc().MouseUp(engine::mbLeft, 0, 80, 60);
  EXPECT_FLOAT_EQ(shape->DocLeft(), 20);
}

// The corner opposite the dragged handle stays fixed. Dragging by (20, 20) pixels adds 10
// millimetres each way, so 30 x 20 becomes 40 x 30 with the left edge unmoved.
TEST_F(InteractionTest, ResizeThroughTheCornerHandle) {
  TdtpShape* shape = t.AddRectangle(20, 20, 30, 20);
  shape->SetSelected(true);
  // The bottom-right corner at client (100, 80).
  TdtpShape* hit = nullptr;
  ASSERT_EQ(doc().HitTestSelection({100, 80}, hit), engine::hkBottomRight);
  t.Drag({100, 80}, {{110, 90}, {120, 100}});
  EXPECT_FLOAT_EQ(shape->DocLeft(), 20);
  EXPECT_FLOAT_EQ(shape->DocWidth(), 40);
  EXPECT_FLOAT_EQ(shape->DocHeight(), 30);
}

TEST_F(InteractionTest, TheRotateHandleTurnsTheShapeWithTheMouse) {
  TdtpShape* shape = t.AddRectangle(20, 20, 30, 20);
  shape->SetSelected(true);
  // The mouse goes round the centre by turn degrees, clockwise on the screen for a positive
  // turn; a positive angle turns the shape counter-clockwise.
  const struct {
    double turn;
    float angle;
  } cases[] = {{30, 330}, {-30, 30}, {100, 260}};
  for (const auto& c : cases) {
    // Each case starts again from angle 0, because the expected angles are absolute. The handles
    // are updated before their positions are read, since those positions give the points for the
    // mouse.
    shape->RotateAroundCenter(0);
    shape->UpdateHandles();
    const engine::TdtpHandlePainter& painter = *shape->HandlePainter();
    const engine::TdtpHandle* rotate = nullptr;
    for (int i = 0; i < painter.GetHandleCount(); ++i)
      if (painter.GetHandle(i)->Kind == engine::hkRotate) rotate = painter.GetHandle(i);
    ASSERT_NE(rotate, nullptr);
    // (15, 10) is the middle of the 30 x 20 rectangle in its own coordinates. The same point is
    // converted again after the drag to show that the turn left the centre in place.
    const platform::TFloatPoint centre = *shape->LocalToScreen({15, 10});
    const platform::TFloatPoint handle = *shape->LocalToScreen(rotate->Position);
    // Rotates the handle's screen position about the centre. As y grows downwards on the screen, a
    // positive angle runs clockwise here. Rounding to whole pixels shifts the direction slightly,
    // which is why the resulting angle is compared with a tolerance of 1 degree.
    auto along = [&](double degrees) {
      const double r = degrees * M_PI / 180, x = handle.X - centre.X, y = handle.Y - centre.Y;
      return platform::TPoint{
          static_cast<int>(std::lround(centre.X + std::cos(r) * x - std::sin(r) * y)),
          static_cast<int>(std::lround(centre.Y + std::sin(r) * x + std::cos(r) * y))};
    };
    TdtpShape* hit = nullptr;
    ASSERT_EQ(doc().HitTestSelection(along(0), hit), engine::hkRotate);
    t.Drag(along(0), {along(c.turn / 3), along(c.turn * 2 / 3), along(c.turn)});
    EXPECT_NEAR(shape->DocAngle(), c.angle, 1) << c.turn;
    const platform::TFloatPoint after = *shape->LocalToScreen({15, 10});
    EXPECT_NEAR(after.X, centre.X, 0.01) << c.turn;
    EXPECT_NEAR(after.Y, centre.Y, 0.01) << c.turn;
  }
}

// At this scale one millimetre is 8 pixels, so client (680, 360) is the middle (85, 45) of the
// rectangle. Both halves rest at the same point near the right edge; the outline of the running
// drag is what makes the difference.
TEST_F(InteractionTest, HotzoneScrollsOnlyWhileAnOutlineIsShown) {
  doc().SetScale(8);  // 1700 x 2400 pixels
  doc().UpdateExtent();
  doc().SetHotzoneScrolling(engine::hzsWhenMouseDown);
  TdtpShape* shape = t.AddRectangle(80, 40, 10, 10);
  // Resting at the right edge without a drag: no scrolling.
  doc().MouseMove(0, 795, 300);
  t.timers.Advance(20);
  doc().MouseMove(0, 795, 300);
  t.timers.Advance(500);
  EXPECT_EQ(doc().HorzPosition(), 0);
  // Dragging the shape to the edge and resting there scrolls, faster as the ramp grows.
  doc().MouseDown(engine::mbLeft, ssLeft, 680, 360);
  doc().MouseMove(ssLeft, 700, 360);
  ASSERT_TRUE(doc().OutlineShown());
  t.timers.Advance(100);
  doc().MouseMove(ssLeft, 795, 300);
  t.timers.Advance(100);
  doc().MouseMove(ssLeft, 795, 300);
  const float early = doc().HorzPosition();
  EXPECT_GT(early, 0);
  // No mouse event comes in this stretch, so the further scrolling is driven by the timers alone.
  t.timers.Advance(1000);
  const float later = doc().HorzPosition();
  EXPECT_GT(later - early, 0);
  EXPECT_EQ(doc().VertPosition(), 0);
  doc().MouseUp(engine::mbLeft, 0, 795, 300);
  EXPECT_GT(shape->DocLeft(), 80);
}

// A key the document handles is set to 0 in the caller's variable, while an ordinary character
// such as 'a' comes back unchanged. Codes 3 and 22 are the control characters of Ctrl+C and
// Ctrl+V. The paste makes two shapes and Delete takes it back to one.
TEST_F(InteractionTest, ShortcutKeysAndTheEditPopup) {
  TdtpShape* shape = t.AddRectangle(20, 20, 30, 20);
  shape->SetSelected(true);
  char32_t copy = 3, paste = 22, typed = 'a';
  doc().KeyPress(copy);
  EXPECT_EQ(copy, 0u);
  doc().KeyPress(paste);
  EXPECT_EQ(doc().GetShapeCount(), 2);
  doc().KeyPress(typed);
  EXPECT_EQ(typed, U'a');
  uint16_t del = engine::vkDelete;
  doc().KeyDown(del, 0);
  EXPECT_EQ(doc().GetShapeCount(), 1);
  // F2 edits the selected shape in place: a shape without an editor ends the edit at once; a
  // memo stays in it, and the popup is then the edit popup.
  EXPECT_EQ(doc().GetPopupMenu(), nullptr);
  doc().GetShapes(0)->SetSelected(true);
  uint16_t f2 = engine::vkF2;
  doc().KeyDown(f2, 0);
  EXPECT_EQ(doc().DragState(), 0);
  EXPECT_EQ(doc().EditedShape(), nullptr);
  doc().ClearSelection();
  auto memo = std::make_unique<engine::TdtpMemoShape>();
  memo->SetDocBounds(20, 60, 40, 20);
  // The plain pointer is taken before the move, because AddShape takes over the unique_ptr and
  // leaves it empty.
  TdtpShape* memoShape = memo.get();
  doc().AddShape(std::move(memo));
  memoShape->SetSelected(true);
  f2 = engine::vkF2;
  doc().KeyDown(f2, 0);
  EXPECT_EQ(doc().DragState(), 5);
  EXPECT_EQ(doc().EditedShape(), memoShape);
  engine::TPopupMenu* popup = doc().GetPopupMenu();
  ASSERT_EQ(popup, &doc().EditPopupMenu());
  ASSERT_EQ(popup->Items().size(), 3u);
  EXPECT_EQ(popup->Items()[0].Caption, "Cut");
  EXPECT_EQ(popup->Items()[2].ShortCut, "Ctrl+V");
  doc().EndShapeEdit(true);
  EXPECT_EQ(doc().DragState(), 0);
  EXPECT_EQ(doc().EditedShape(), nullptr);
}

// A memo with a menu of its own for in-place editing.
class MenuMemo : public engine::TdtpMemoShape {
 public:
  engine::TPopupMenu* GetPopupMenu() override { return &menu; }
  engine::TPopupMenu menu;
};

// The menu is chosen by precedence: the edited shape's own menu, then the focused shape's, then
// the control's. A focused shape without a menu, like the second rectangle clicked at (60, 140),
// falls back to the control's menu instead of giving null.
TEST_F(InteractionTest, PopupMenuOfTheEditedOrFocusedShapeOrElseTheControls) {
  engine::TPopupMenu control, own;
  doc().SetPopupMenu(&control);
  TdtpShape* withMenu = t.AddRectangle(20, 20, 30, 20);
  withMenu->SetPopupMenu(&own);
  t.AddRectangle(20, 60, 30, 20);
  EXPECT_EQ(doc().GetPopupMenu(), &control);
  // A click focuses the shape under it.
  doc().MouseDown(engine::mbLeft, ssLeft, 60, 60);
  doc().MouseUp(engine::mbLeft, 0, 60, 60);
  EXPECT_EQ(doc().GetPopupMenu(), &own);
  doc().MouseDown(engine::mbLeft, ssLeft, 60, 140);
  doc().MouseUp(engine::mbLeft, 0, 60, 140);
  EXPECT_EQ(doc().GetPopupMenu(), &control);
  auto memo = std::make_unique<MenuMemo>();
  memo->SetDocBounds(100, 20, 40, 20);
  MenuMemo* edited = memo.get();
  doc().AddShape(std::move(memo));
  doc().BeginShapeEdit(edited);
  ASSERT_EQ(doc().DragState(), 5);
  EXPECT_EQ(doc().GetPopupMenu(), &edited->menu);
  doc().EndShapeEdit(true);
}

// The factor runs from -1 at the near edge to 1 at the far edge and is 0 between the two zones,
// each 56 pixels wide. At 795 of 800 the distance to the edge is 5, which gives 1 - 5/56; at 28 it
// is 28/56 - 1 = -0.5. A client size of 0 gives 0.
TEST(HotzoneTest, EdgeFactorsUseTheClientSize) {
  EXPECT_FLOAT_EQ(engine::HotzoneFactor(795, 800), 1 - 5 / 56.0f);
  EXPECT_FLOAT_EQ(engine::HotzoneFactor(0, 800), -1);
  EXPECT_FLOAT_EQ(engine::HotzoneFactor(28, 800), -0.5f);
  EXPECT_FLOAT_EQ(engine::HotzoneFactor(400, 800), 0);
  EXPECT_FLOAT_EQ(engine::HotzoneFactor(5, 0), 0);
}

// The probes come in a fixed order: the point itself, then four along the axes at distance n, four
// at n - 1 and so on down to 1, then four diagonals at m. The count is thus 1 + 4n + 4, which is
// 21 for n = 4 and 13 for n = 2. Sensitivity 0 still gives n = 2.
TEST(HitOffsetsTest, SensitivityGivesProbeDistances) {
  struct Case {
    float sensitivity;
    size_t count;
    int n, m;
  };
  for (const Case& c : {Case{1.0f, 21, 4, 3}, Case{0.25f, 13, 2, 1}, Case{0, 13, 2, 1}}) {
    const std::vector<platform::TPoint> offsets = engine::MakeHitOffsets(c.sensitivity);
    ASSERT_EQ(offsets.size(), c.count) << c.sensitivity;
    EXPECT_EQ(offsets[0], (platform::TPoint{0, 0}));
    EXPECT_EQ(offsets[1], (platform::TPoint{c.n, 0}));
    EXPECT_EQ(offsets[4], (platform::TPoint{0, -c.n}));
    EXPECT_EQ(offsets[5], (platform::TPoint{c.n - 1, 0}));
    EXPECT_EQ(offsets[c.count - 5], (platform::TPoint{0, -1}));
    EXPECT_EQ(offsets[c.count - 4], (platform::TPoint{c.m, c.m}));
    EXPECT_EQ(offsets[c.count - 1], (platform::TPoint{-c.m, -c.m}));
  }
  ViewTestDocument t;
  // A new document behaves as with sensitivity 1, and setting another value rebuilds its offsets.
  EXPECT_EQ(t.document->GetHitOffsetCount(), 21);
  t.document->SetHitSensitivity(0.25f);
  EXPECT_EQ(t.document->GetHitOffsetCount(), 13);
}

}  // namespace
