/*
 * Checks how a page is divided into logical pages: a single page has one that covers it, a spread
 * has two halves that follow its proportions. SetDocBounds gives a page its size, and the halves,
 * the search for the half under a point and the margin test are then read from that size. The last
 * test needs no size, since it asks about the order and ownership of the halves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../album_test_support.h"
#include "album/document/album_error.h"

namespace album {
namespace {

struct TRect {
  float Left, Top, Width, Height;
};

// Copies the rectangles out in index order, so that the expected tables can be compared half by
// half.
std::vector<TRect> Halves(const TPage& page) {
  std::vector<TRect> halves;
  for (int i = 0; i < page.GetLogicPagesCnt(); ++i) {
    const TLogicPage& half = page.GetLogicPage(i);
    halves.push_back({half.Left(), half.Top(), half.Width(), half.Height()});
  }
  return halves;
}

TEST(LogicPageGeometry, HalvesFollowTheOrientation) {
  struct TCase {
    const char* name;
    float width, height;
    std::vector<TRect> halves;
  };
  // Only a spread wider than high is cut into left and right. A square one is stacked, so 400 by
  // 400 gives two halves 200 high. An odd width is not rounded: 301 gives 150.5 twice.
  const std::vector<TCase> cases = {
      {"wider than high", 600, 300, {{0, 0, 300, 300}, {300, 0, 300, 300}}},
      {"higher than wide", 300, 600, {{0, 0, 300, 300}, {0, 300, 300, 300}}},
      {"square", 400, 400, {{0, 0, 400, 200}, {0, 200, 400, 200}}},
      {"odd width", 301, 200, {{0, 0, 150.5f, 200}, {150.5f, 0, 150.5f, 200}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDoublePage spread;
    spread.SetDocBounds(0, 0, c.width, c.height);
    const std::vector<TRect> halves = Halves(spread);
    ASSERT_EQ(halves.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_FLOAT_EQ(halves[i].Left, c.halves[i].Left) << "half " << i;
      EXPECT_FLOAT_EQ(halves[i].Top, c.halves[i].Top) << "half " << i;
      EXPECT_FLOAT_EQ(halves[i].Width, c.halves[i].Width) << "half " << i;
      EXPECT_FLOAT_EQ(halves[i].Height, c.halves[i].Height) << "half " << i;
    }
  }
  TPage single;
  single.SetDocBounds(0, 0, 210, 297);
  ASSERT_EQ(single.GetLogicPagesCnt(), 1);
  EXPECT_FLOAT_EQ(single.GetLogicPage(0).Width(), 210);
  EXPECT_FLOAT_EQ(single.GetLogicPage(0).Height(), 297);
}

TEST(LogicPageGeometry, PointsFindTheirHalf) {
  TDoublePage spread;
  spread.SetDocBounds(0, 0, 600, 300);
  struct TCase {
    float x, y;
    int half;
  };
  // The dividing line at x = 300 belongs to the first half, and 300.5 is already in the second. A
  // point outside the spread gives 1 even when it lies to the left, as -50 does, so the result
  // does not prove that the point is on the page.
  const std::vector<TCase> cases = {{10, 10, 0},   {300, 150, 0}, {300.5f, 150, 1},
                                    {599, 299, 1}, {-50, 10, 1},  {700, -5, 1}};
  for (const TCase& c : cases)
    EXPECT_EQ(spread.LogicPageIndexAt(c.x, c.y), c.half) << c.x << ", " << c.y;
  TPage single;
  single.SetDocBounds(0, 0, 200, 200);
  EXPECT_EQ(single.LogicPageIndexAt(-10, 500), 0);
}

TEST(LogicPageGeometry, TheInsideTestRoundsItsMarginHalfToEven) {
  struct TCase {
    const char* name;
    float width;
    float x;
    bool inside;
  };
  // 1 % of 150 is 1.5, which rounds to 2; 1 % of 250 is 2.5, which rounds to 2 as well.
  const std::vector<TCase> cases = {
      {"150 wide, 2 mm in", 150, 2, true},    {"150 wide, 1.9 mm in", 150, 1.9f, false},
      {"150 wide, far edge", 150, 148, true}, {"150 wide, past far", 150, 148.1f, false},
      {"250 wide, 2 mm in", 250, 2, true},    {"250 wide, 1.9 mm in", 250, 1.9f, false},
      {"250 wide, far edge", 250, 248, true}, {"250 wide, past far", 250, 248.1f, false},
  };
  // The margin itself counts as inside at both edges: with 150 wide, 2 and 148 pass while 1.9 and
  // 148.1 do not. The 250 wide rows tell the rounding apart, since rounding 2.5 up to 3 would put
  // x = 2 outside.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TPage page;
    page.SetDocBounds(0, 0, c.width, 100);
    EXPECT_EQ(page.IsInsideLogicPage(c.x, 50), c.inside);
  }
}

// The first half has no predecessor and gives -1. The half is recognised as belonging to this
// spread, not by its position, so the first half of another spread raises instead of giving -1.
TEST(LogicPageGeometry, PrevLogicPageIndexKnowsOnlyItsOwnHalves) {
  TDoublePage spread;
  TDoublePage other;
  EXPECT_EQ(spread.PrevLogicPageIndex(spread.GetLogicPage(0)), -1);
  EXPECT_EQ(spread.PrevLogicPageIndex(spread.GetLogicPage(1)), 0);
  try {
    spread.PrevLogicPageIndex(other.GetLogicPage(0));
    FAIL() << "a foreign logical page was accepted";
  } catch (const EAlbumError& error) {
    EXPECT_EQ(std::string(error.what()),
              "error la pagina logica passada no forma part de la pagina física \"-1\"");
  }
}

}  // namespace
}  // namespace album
