/*
 * Drives the resizable selection rectangle through its setters, its eight handles, its body and
 * its animation timer. Bounds are compared as short strings and the dashed border as rows of
 * letters, so a failure shows the whole shape at once. A handle drag needs HandleMouseDown first,
 * since the moves are measured from the pressed point. The dash phase is shared by the croppers
 * and lives on between tests, so tests that look at the dashes first step it to a known value.
 */
#include "editor/retouch/cropper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/manual_timer.h"

namespace editor {
namespace {

using platform::TRect;

std::string Text(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + " " + std::to_string(r.Width()) +
         "x" + std::to_string(r.Height());
}

// "B" and "W" for the border's black and white pixels along a row or a column.
std::string Dashes(const platform::TBitmap32& border, bool row, int index, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    const platform::TColor32 c = row ? border.Pixel(i, index) : border.Pixel(index, i);
    // Other colours, transparent ones included, become '?', so a gap in the frame fails the
    // comparison.
    text += c == platform::clBlack32 ? 'B' : c == platform::clWhite32 ? 'W' : '?';
  }
  return text;
}

// Steps until the next step paints at a phase that is a multiple of 8.
void StepToPhaseZero(TCropper& selection) {
  while (TCropper::Phase() % 8 != 0) selection.AnimationStep();
}

// Puts the croppers of a test on a manual clock. The factory is cleared in the destructor's body,
// while the timers member it points to still exists.
class CropperTest : public ::testing::Test {
 protected:
  CropperTest() { platform::SetTimerFactory(&timers); }
  ~CropperTest() override { platform::SetTimerFactory(nullptr); }
  platform::TManualTimers timers;
};

TEST_F(CropperTest, TheSizeGivesTheWidthAndFifteenToTenTheHeight) {
  struct Case {
    int size;
    int height;
  };
  // The height is the width times 10/15, rounded to nearest: 146 gives 97.33 and so 97, 583 gives
  // 388.67 and so 389.
  for (const Case& c : std::vector<Case>{{146, 97}, {150, 100}, {15, 10}, {3, 2}, {583, 389}}) {
    TCropper selection(c.size, true);
    EXPECT_EQ(Text(selection.BoundsRect()),
              "0,0 " + std::to_string(c.size) + "x" + std::to_string(c.height))
        << c.size;
  }
}

// The floor applies to zero and negative sides too, and to either side on its own; 6 is already
// large enough to stay.
TEST_F(CropperTest, SidesOfFourOrLessBecomeFive) {
  TCropper selection(100, false);
  selection.SetWidth(4);
  selection.SetHeight(-3);
  EXPECT_EQ(Text(selection.BoundsRect()), "0,0 5x5");
  selection.SetWidth(6);
  EXPECT_EQ(selection.Width(), 6);
  EXPECT_FALSE(selection.HandlesVisible());
}

TEST_F(CropperTest, HandlesSitCentredOnCornersAndEdgeMiddles) {
  TCropper selection(101, true);  // 101 x 67
  selection.SetPosition(20, 30);
  struct Case {
    int number;
    const char* rect;
    int16_t cursor;
  };
  // The handles are 8 x 8, so their corner lies 4 before the point they mark. The right edge is 20
  // + 101 = 121, giving 117; the middles use halves cut to whole pixels, 20 + 50 - 4 = 66 across
  // and 30 + 33 - 4 = 59 down.
  const std::vector<Case> cases = {
      {0, "16,26 8x8", engine::crSizeNWSE},  {1, "66,26 8x8", engine::crSizeNS},
      {2, "117,26 8x8", engine::crSizeNESW}, {3, "16,59 8x8", engine::crSizeWE},
      {4, "117,59 8x8", engine::crSizeWE},   {5, "16,93 8x8", engine::crSizeNESW},
      {6, "66,93 8x8", engine::crSizeNS},    {7, "117,93 8x8", engine::crSizeNWSE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(selection.HandleRect(c.number)), c.rect) << c.number;
    EXPECT_EQ(TCropper::HandleCursor(c.number), c.cursor) << c.number;
  }
}

// The press is at 4,4 and the move ends at 4 + dx, 4 + dy, so the edges must follow the
// difference, not the raw position. In the last two cases the sides would turn negative and stop
// at 5. Handle 0 still moves the left and top by the full 200 there, so the old bottom-right
// corner at 250,200 is not kept.
TEST_F(CropperTest, EachHandleMovesItsEdges) {
  struct Case {
    int number;
    int dx, dy;
    const char* bounds;
  };
  // From 100,100 150x100.
  const std::vector<Case> cases = {
      {0, 10, 10, "110,110 140x90"},  {1, 10, 10, "100,110 150x90"},
      {2, 10, 10, "100,110 160x90"},  {3, 10, 10, "110,100 140x100"},
      {4, 10, 10, "100,100 160x100"}, {5, 10, 10, "110,100 140x110"},
      {6, 10, 10, "100,100 150x110"}, {7, 10, 10, "100,100 160x110"},
      {7, -200, -200, "100,100 5x5"}, {0, 200, 200, "300,300 5x5"},
  };
  for (const Case& c : cases) {
    TCropper selection(150, true);
    selection.SetPosition(100, 100);
    selection.HandleMouseDown(c.number, 4, 4);
    selection.HandleMouseMove(c.number, engine::ssLeft, 4 + c.dx, 4 + c.dy);
    EXPECT_EQ(Text(selection.BoundsRect()), c.bounds) << c.number << " " << c.dx;
  }
}

TEST_F(CropperTest, TheTopLeftHandleKeepsTheBottomRightCorner) {
  TCropper selection(146, true);
  selection.SetPosition(50, 40);
  selection.HandleMouseDown(0, 3, 3);
  selection.HandleMouseMove(0, engine::ssLeft, 13, 13);
  // The 15 to 10 ratio holds only at construction: both sides lose 10, and the height becomes 87
  // rather than the 91 that a width of 136 would give.
  EXPECT_EQ(Text(selection.BoundsRect()), "60,50 136x87");
  EXPECT_EQ(selection.BoundsRect().Right, 196);
  EXPECT_EQ(selection.BoundsRect().Bottom, 137);
}

// The button state given with the move decides; a press on the handle does not by itself start a
// resize. Left with Shift or Ctrl is refused just like no button.
TEST_F(CropperTest, OnlyTheLeftButtonWithoutModifiersResizes) {
  for (engine::TShiftState shift :
       {engine::TShiftState(engine::ssRight), engine::TShiftState(engine::ssLeft | engine::ssShift),
        engine::TShiftState(engine::ssLeft | engine::ssCtrl), engine::TShiftState(0)}) {
    TCropper selection(150, true);
    int changes = 0;
    selection.OnChange = [&] { ++changes; };
    selection.HandleMouseDown(7, 0, 0);
    selection.HandleMouseMove(7, shift, 10, 10);
    EXPECT_EQ(Text(selection.BoundsRect()), "0,0 150x100") << int(shift);
    EXPECT_EQ(changes, 0) << int(shift);
  }
}

TEST_F(CropperTest, ADragIsOneChangeBetweenItsBeginAndEnd) {
  TCropper selection(150, true);
  std::vector<std::string> events;
  selection.OnBeginChange = [&] { events.push_back("begin"); };
  selection.OnChange = [&] { events.push_back("change " + Text(selection.BoundsRect())); };
  selection.OnEndChange = [&] { events.push_back("end"); };
  selection.HandleMouseDown(4, 2, 2);
  selection.HandleMouseMove(4, engine::ssLeft, 12, 2);
  // One press and one move give exactly one triple, and OnChange already sees the new bounds.
  EXPECT_EQ(events, (std::vector<std::string>{"begin", "change 0,0 160x100", "end"}));
  // The border bitmap has been remade at the new width by the time the move returns.
  EXPECT_EQ(selection.Border().Width(), 160);
}

TEST_F(CropperTest, TheBodyForwardsItsMouseToTheOwner) {
  TCropper selection(150, true);
  std::string seen;
  selection.OnBodyMouseDown = [&](TCropper& sender, engine::TMouseButton button,
                                  engine::TShiftState shift, int x, int y) {
    seen += (&sender == &selection ? "down " : "other ") + std::to_string(button) + " " +
            std::to_string(shift) + " " + std::to_string(x) + "," + std::to_string(y) + ";";
  };
  selection.OnBodyMouseMove = [&](TCropper&, engine::TShiftState shift, int x, int y) {
    seen += "move " + std::to_string(shift) + " " + std::to_string(x) + "," + std::to_string(y);
  };
  selection.BodyMouseDown(engine::mbRight, engine::ssRight, 3, 4);
  selection.BodyMouseMove(engine::ssLeft, 5, 6);
  // The numbers are the raw values of the constants: mbRight is 1, ssRight is 16 and ssLeft is 8.
  EXPECT_EQ(seen, "down 1 16 3,4;move 8 5,6");
}

TEST_F(CropperTest, TheBorderIsAOnePixelFrameOfThreeBlackAndFiveWhite) {
  TCropper selection(20, true);
  selection.SetHeight(12);
  StepToPhaseZero(selection);
  // A step paints at the current phase and then advances it, so this one paints phase 0, where the
  // dashes start with three full black pixels.
  selection.AnimationStep();
  const platform::TBitmap32& border = selection.Border();
  // Only 19 of the 20 pixels are read, because the last one belongs to the right column. By the
  // row's own pattern x = 19 would be white (19 % 8 = 3), while the column starts there with
  // black.
  EXPECT_EQ(Dashes(border, true, 0, 19), "BBBWWWWWBBBWWWWWBBB");
  // The columns are drawn last: the bottom-left corner follows y = 11.
  EXPECT_EQ(Dashes(border, true, 11, 19), "WBBWWWWWBBBWWWWWBBB");
  EXPECT_EQ(Dashes(border, false, 0, 12), "BBBWWWWWBBBW");
  EXPECT_EQ(Dashes(border, false, 19, 12), "BBBWWWWWBBBW");
  for (int y = 1; y < 11; ++y)
    for (int x = 1; x < 19; ++x) ASSERT_EQ(platform::AlphaComponent(border.Pixel(x, y)), 0);
}

TEST_F(CropperTest, TheDashesMarchOnePixelEverySecond) {
  TCropper selection(20, true);
  StepToPhaseZero(selection);
  selection.AnimationStep();
  EXPECT_EQ(Dashes(selection.Border(), true, 0, 10), "BBBWWWWWBB");
  int shown = 0;
  // Set after the manual step above, so only the steps made by the timer are counted.
  selection.OnControlsChanged = [&] { ++shown; };
  timers.Advance(999);
  EXPECT_EQ(shown, 0);
  timers.Advance(1);
  // A higher phase shifts the pattern towards the start: pixel i is black when (i + phase) % 8 is
  // below 3.
  EXPECT_EQ(Dashes(selection.Border(), true, 0, 10), "BBWWWWWBBB");
  timers.Advance(1000);
  EXPECT_EQ(Dashes(selection.Border(), true, 0, 10), "BWWWWWBBBW");
  EXPECT_EQ(shown, 2);
}

TEST_F(CropperTest, SelectionsShareOnePhase) {
  TCropper first(20, true), second(20, true);
  StepToPhaseZero(first);
  first.AnimationStep();
  EXPECT_EQ(TCropper::Phase() % 8, 1u);
  second.AnimationStep();
  EXPECT_EQ(TCropper::Phase() % 8, 2u);
  // The second selection painted at phase 1, the value the first one's step left behind, so its
  // dashes are one pixel further on.
  EXPECT_EQ(Dashes(second.Border(), true, 0, 10), "BBWWWWWBBB");
}

TEST_F(CropperTest, MovingPlacesTheControlsWithoutAChange) {
  TCropper selection(150, true);
  int changes = 0, shown = 0;
  selection.OnChange = [&] { ++changes; };
  selection.OnControlsChanged = [&] { ++shown; };
  selection.SetLeft(7);
  selection.SetTop(9);
  EXPECT_EQ(Text(selection.BoundsRect()), "7,9 150x100");
  EXPECT_EQ(Text(selection.HandleRect(0)), "3,5 8x8");
  EXPECT_EQ(changes, 0);
  // SetLeft and SetTop report separately, once for each call.
  EXPECT_EQ(shown, 2);
}

}  // namespace
}  // namespace editor
