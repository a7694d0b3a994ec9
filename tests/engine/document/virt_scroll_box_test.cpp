/*
 * Drives a scroll box through its public calls and checks position, scroll bar values, change
 * notifications and what it asks of its window. Positions are in pixels of the virtual area, while
 * bar values are those pixels times a common bar factor. With a window attached, a position is
 * held between 0 and the extent minus the client size. Many tests reset the notification counter
 * after setting the bounds, because setting new bounds notifies too.
 */
#include "engine/document/virt_scroll_box.h"

#include <gtest/gtest.h>

#include "../fake_control_window.h"
#include "platform/color.h"

namespace enginetest {
namespace {

using engine::TVirtScrollBox;

// Counts the position changes it hears of.
class TestScrollBox : public TVirtScrollBox {
 public:
  void DoScroll() override { ++scrolls; }
  int scrolls = 0;
};

// A box shown in a window with a 200 x 100 client area.
struct ShownBox {
  ShownBox() {
    box.SetWindow(&window);
    box.SetSize(220, 120, 200, 100);
  }
  FakeControlWindow window;
  TestScrollBox box;
};

TEST(VirtScrollBox, ConstructionValues) {
  const TVirtScrollBox box;
  EXPECT_TRUE(box.AutoScroll());
  EXPECT_EQ(box.BorderStyle(), engine::bsSingle);
  EXPECT_EQ(box.Width(), 150);
  EXPECT_EQ(box.Height(), 250);
  EXPECT_EQ(box.LineStep(), 9);
  EXPECT_TRUE(box.TrackThumb());
  EXPECT_EQ(box.BarFactor(), 1);
  EXPECT_EQ(box.Color(), platform::clAppWorkSpace);
}

TEST(VirtScrollBox, LargeExtentScalesTheBarRange) {
  ShownBox shown;
  shown.box.SetVirtualBounds(0, 0, 60000, 1000);
  // 60000 x 0.5 = 30000. One factor serves both bars, so the vertical extent of 1000 becomes 500
  // although it would have fitted unscaled, and the page is 200 x 0.5 = 100.
  EXPECT_FLOAT_EQ(shown.box.BarFactor(), 0.5f);
  EXPECT_EQ(shown.box.HorzScrollBar().Max, 30000);
  EXPECT_EQ(shown.box.HorzScrollBar().Page, 100);
  EXPECT_EQ(shown.box.VertScrollBar().Max, 500);
  EXPECT_TRUE(shown.box.HorzScrollBar().Visible);
}

TEST(VirtScrollBox, ScrollByClampsAndReportsTheDistanceMoved) {
  ShownBox shown;
  shown.box.SetVirtualBounds(20, 0, 1000, 1000);
  shown.box.scrolls = 0;
  int dx = -50;
  int dy = 0;
  // Both arguments go in as the wanted distance and come back as the distance moved: from 20, a
  // wish of -50 can only reach 0, so -20 is returned.
  shown.box.ScrollBy(dx, dy);
  EXPECT_EQ(dx, -20);
  EXPECT_EQ(dy, 0);
  EXPECT_EQ(shown.box.HorzPosition(), 0);
  EXPECT_EQ(shown.box.scrolls, 1);
  ASSERT_EQ(shown.window.scrolls.size(), 1u);
  // The window's content moves against the position: going 20 to the left shifts the picture 20 to
  // the right.
  EXPECT_EQ(shown.window.scrolls[0], std::make_pair(20, 0));
  EXPECT_EQ(shown.box.HorzScrollBar().Position, 0);

  dx = 5000;
  dy = 5000;
  shown.box.ScrollBy(dx, dy);
  EXPECT_EQ(dx, 800);  // extent 1000 - client 200
  EXPECT_EQ(dy, 900);
}

// Extent minus client is negative here, 150 - 200 = -50 across and 80 - 100 = -20 down. Going to
// the end must therefore give 0 and not that difference.
TEST(VirtScrollBox, ExtentSmallerThanTheClientNeverScrolls) {
  ShownBox shown;
  shown.box.SetVirtualBounds(0, 0, 150, 80);
  for (auto code : {engine::scLineDown, engine::scPageDown, engine::scBottom})
    shown.box.ScrollMessage(engine::sbHorizontal, code, 0);
  int dx = 40;
  int dy = 40;
  shown.box.ScrollBy(dx, dy);
  EXPECT_EQ(shown.box.HorzPosition(), 0);
  EXPECT_EQ(shown.box.VertPosition(), 0);
  EXPECT_FALSE(shown.box.HorzScrollBar().Enabled());
  EXPECT_FALSE(shown.box.HorzScrollBar().Visible);
}

TEST(VirtScrollBox, SameBoundsDoNothing) {
  ShownBox shown;
  shown.box.SetVirtualBounds(10, 20, 1000, 1000);
  EXPECT_EQ(shown.box.scrolls, 1);
  shown.box.SetVirtualBounds(10, 20, 1000, 1000);
  EXPECT_EQ(shown.box.scrolls, 1);
}

TEST(VirtScrollBox, ShrinkingTheExtentMovesThePositionBackIntoRange) {
  ShownBox shown;
  shown.box.SetVirtualBounds(700, 0, 1000, 1000);
  shown.box.scrolls = 0;
  const int repaints = shown.window.invalidations;
  shown.box.SetVirtualBounds(700, 0, 500, 1000);
  // The new limit is 500 - 200 = 300; the old position of 700 was valid under the earlier limit of
  // 800.
  EXPECT_EQ(shown.box.HorzPosition(), 300);
  EXPECT_EQ(shown.box.scrolls, 2);  // the clamp, then the bounds change
  EXPECT_GT(shown.window.invalidations, repaints);
  EXPECT_EQ(shown.box.HorzScrollBar().Position, 300);
}

// Each case starts from 100 in a fresh box with a bar factor of 1. A line is 9, a page is the
// client height of 100, and the bottom is 1000 - 100 = 900. Ending a scroll moves nothing.
TEST(VirtScrollBox, ScrollMessages) {
  struct Case {
    engine::TScrollCode code;
    int pos;
    float expected;
  };
  const Case cases[] = {
      {engine::scLineDown, 0, 109},   {engine::scLineUp, 0, 91},   {engine::scPageDown, 0, 200},
      {engine::scPageUp, 0, 0},       {engine::scTop, 0, 0},       {engine::scBottom, 0, 900},
      {engine::scPosition, 250, 250}, {engine::scTrack, 300, 300}, {engine::scEndScroll, 0, 100},
  };
  for (const Case& c : cases) {
    ShownBox shown;
    shown.box.SetVirtualBounds(0, 100, 2000, 1000);
    shown.box.ScrollMessage(engine::sbVertical, c.code, c.pos);
    EXPECT_FLOAT_EQ(shown.box.VertPosition(), c.expected) << static_cast<int>(c.code);
  }
}

TEST(VirtScrollBox, ThumbPositionsAreBarUnits) {
  ShownBox shown;
  shown.box.SetVirtualBounds(0, 0, 60000, 1000);
  shown.box.ScrollMessage(engine::sbHorizontal, engine::scPosition, 1000);
  // A thumb value is divided by the bar factor: 1000 / 0.5 = 2000. With tracking off, the later
  // drag to 3000, which would mean 6000, is ignored.
  EXPECT_FLOAT_EQ(shown.box.HorzPosition(), 2000);
  EXPECT_EQ(shown.box.HorzScrollBar().Position, 1000);
  shown.box.SetTrackThumb(false);
  shown.box.ScrollMessage(engine::sbHorizontal, engine::scTrack, 3000);
  EXPECT_FLOAT_EQ(shown.box.HorzPosition(), 2000);
}

TEST(VirtScrollBox, AutoScrollOffIgnoresMessagesAndResetsThePosition) {
  ShownBox shown;
  shown.box.SetVirtualBounds(100, 100, 1000, 1000);
  shown.box.scrolls = 0;
  shown.box.SetAutoScroll(false);
  EXPECT_EQ(shown.box.HorzPosition(), 0);
  EXPECT_EQ(shown.box.VertPosition(), 0);
  EXPECT_EQ(shown.box.HorzScrollBar().Max, 0);
  shown.box.ScrollMessage(engine::sbHorizontal, engine::scLineDown, 0);
  EXPECT_EQ(shown.box.HorzPosition(), 0);
  // Switching off resets the position without a notification, and the ignored message gives none
  // either.
  EXPECT_EQ(shown.box.scrolls, 0);
  shown.box.SetAutoScroll(true);
  // The extent outlives the switch: the bar range returns without the bounds being set again.
  EXPECT_EQ(shown.box.HorzScrollBar().Max, 1000);
}

TEST(VirtScrollBox, WithoutAWindowTheBarsStayUntouched) {
  TestScrollBox box;
  box.SetVirtualBounds(5000, 0, 1000, 1000);
  EXPECT_EQ(box.HorzPosition(), 5000);  // nothing clamps without the window's bars
  EXPECT_EQ(box.HorzScrollBar().Max, 0);
}

TEST(VirtScrollBox, PaintFillsOnlyWhereTheAreaLeavesTheClipUncovered) {
  ShownBox shown;
  shown.box.SetColor(platform::clRed);
  platform::TBitmap32 target(200, 100);
  target.Clear(0xFF000000);
  shown.box.SetVirtualBounds(0, 0, 1000, 1000);
  // The 1000 x 1000 area covers the whole clip, so the box paints nothing and the black set above
  // survives. An area 100 wide leaves half of the 200-pixel clip bare, and then the box colour is
  // filled in.
  shown.box.Paint(target, {0, 0, 200, 100});
  EXPECT_EQ(target.Pixel(10, 10), 0xFF000000u);
  shown.box.SetVirtualBounds(0, 0, 100, 1000);
  shown.box.Paint(target, {0, 0, 200, 100});
  EXPECT_EQ(target.Pixel(10, 10), 0xFFFF0000u);
}

TEST(VirtScrollBox, BorderStyleChangeRebuildsTheFrame) {
  ShownBox shown;
  // bsSingle is already the style after construction, so this call must not count; only the change
  // to bsNone does.
  shown.box.SetBorderStyle(engine::bsSingle);
  shown.box.SetBorderStyle(engine::bsNone);
  EXPECT_EQ(shown.window.borderChanges, 1);
}

}  // namespace
}  // namespace enginetest
