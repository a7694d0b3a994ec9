/*
 * Checks the arithmetic that places a photo on a page: fitting, zooming, panning, and turning a
 * selection on the page into fractions of the photo. The page and picture sizes are set first,
 * then Fit gives the starting box, and the zoom and pan calls work on the box left by the call
 * before. Coordinates are the page's, so a box larger than the page has a negative left or top.
 * Expected boxes are written as text, left,top widthxheight.
 */
#include "editor/retouch/retouch_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace editor {
namespace {

std::string Text(const platform::TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + " " + std::to_string(r.Width()) +
         "x" + std::to_string(r.Height());
}

TRetouchGeometry Fitted(int pageWidth, int pageHeight, int width, int height) {
  TRetouchGeometry geometry;
  geometry.SetPage(pageWidth, pageHeight);
  geometry.SetPicture(width, height);
  geometry.Fit();
  return geometry;
}

// A 4000 x 3000 photo on a page of 584 x 456, fitted: 0,9 584x438.
TRetouchGeometry Landscape() { return Fitted(584, 456, 4000, 3000); }

TRetouchGeometry ZoomedIn(int steps) {
  TRetouchGeometry geometry = Landscape();
  for (int i = 0; i < steps; ++i) geometry.ZoomIn();
  return geometry;
}

TEST(RetouchGeometry, FittingCentresTheWholePhoto) {
  struct Case {
    const char* name;
    int pageWidth, pageHeight, width, height;
    const char* box;
  };
  // A photo wider than high is fitted by width and the others by height, unless the other side
  // would then exceed the page. So 600 x 590 at 584 wide would be 574 high; it takes the height
  // 456 instead and 456 * 600 / 590 = 464 across. The spare space is halved and cut to whole
  // pixels: (456 - 117) / 2 gives 169.
  const std::vector<Case> cases = {
      {"landscape", 584, 456, 4000, 3000, "0,9 584x438"},
      {"portrait", 584, 456, 3000, 4000, "121,0 342x456"},
      {"square counts as portrait", 584, 456, 500, 500, "64,0 456x456"},
      {"wide landscape", 584, 456, 1000, 200, "0,169 584x117"},
      {"landscape too tall", 584, 456, 600, 590, "60,0 464x456"},
      {"portrait too wide", 300, 456, 500, 501, "0,77 300x301"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Text(Fitted(c.pageWidth, c.pageHeight, c.width, c.height).PaintBox()), c.box)
        << c.name;
}

TEST(RetouchGeometry, ZoomingInGrowsAboutTheCentreAndZoomingOutComesBack) {
  // A step multiplies the rounded size by 1.1, and zooming out divides by it: 584, 642, 706, 777
  // and back. The left of the second box is (584 - 642) / 2 = -29.
  const std::vector<std::string> steps = {"0,9 584x438", "-29,-13 642x482", "-61,-37 706x530",
                                          "-96,-64 777x583"};
  TRetouchGeometry geometry = Landscape();
  for (size_t i = 1; i < steps.size(); ++i) {
    EXPECT_TRUE(geometry.ZoomIn());
    EXPECT_EQ(Text(geometry.PaintBox()), steps[i]) << i;
  }
  geometry.ZoomOut();
  geometry.ZoomOut();
  geometry.ZoomOut();
  EXPECT_EQ(Text(geometry.PaintBox()), steps[0]);
}

// A step out keeps the box's top-left corner unless that uncovers the far edges. In the second
// case the pan stops at 584 - 777 = -193; the smaller box would then end at -193 + 706 = 513, so
// it is moved to 584 - 706 = -122.
TEST(RetouchGeometry, ZoomingOutKeepsALargerPhotoOverThePage) {
  struct Case {
    const char* name;
    int dx, dy;
    const char* box;
  };
  // From -96,-64 777x583 panned by (dx, dy), one step out.
  const std::vector<Case> cases = {
      {"still reaching the far edges: stays", 50, 50, "-46,-14 706x530"},
      {"short of the far edges: put on them", -1000, -1000, "-122,-74 706x530"},
      {"at the near edges: stays", 1000, 1000, "0,0 706x530"},
  };
  for (const Case& c : cases) {
    TRetouchGeometry geometry = ZoomedIn(3);
    geometry.Pan(c.dx, c.dy);
    geometry.ZoomOut();
    EXPECT_EQ(Text(geometry.PaintBox()), c.box) << c.name;
  }
}

// Zooming out may go below the fitted size. The box is then centred again: 342 / 1.1 = 311 wide,
// with (584 - 311) / 2 = 136 to its left.
TEST(RetouchGeometry, ZoomingOutOfASmallPhotoKeepsItCentred) {
  TRetouchGeometry geometry = Fitted(584, 456, 3000, 4000);
  geometry.ZoomOut();
  EXPECT_EQ(Text(geometry.PaintBox()), "136,20 311x415");
  geometry.ZoomOut();
  EXPECT_EQ(Text(geometry.PaintBox()), "150,39 283x377");
}

TEST(RetouchGeometry, ZoomingInStopsAtSixteenTimesTheFittedSize) {
  TRetouchGeometry geometry = Landscape();
  // The bound of 100 in the loop turns a zoom that never refuses into a failure instead of an
  // endless test.
  int steps = 0;
  while (geometry.ZoomIn()) ASSERT_LT(++steps, 100);
  const platform::TRect last = geometry.PaintBox();
  // 1.1 to the power of 29 is about 15.9, and one more step would make it 17.4, over the limit of
  // 16.
  EXPECT_EQ(steps, 29);
  EXPECT_LE(last.Width(), 16 * 584);
  EXPECT_LE(last.Height(), 16 * 438);
  EXPECT_GT(last.Width() * 1.1, 16 * 584);
  // Refused calls must not add up: a single step out afterwards is enough to allow a step in
  // again.
  for (int i = 0; i < 1000; ++i) EXPECT_FALSE(geometry.ZoomIn());
  EXPECT_EQ(geometry.PaintBox(), last);
  geometry.ZoomOut();
  EXPECT_TRUE(geometry.ZoomIn());
}

TEST(RetouchGeometry, PanningKeepsTheLargerPhotoOverThePageAndASmallerOneCentred) {
  struct Case {
    const char* name;
    int zoom, dx, dy;
    const char* box;
    bool moved;
  };
  // The axes are clamped separately, as the last case shows: the left goes from -29 to -39, while
  // the top would reach 27 and stops at 0. The result tells whether the box moved, so a pan of a
  // photo that fits returns false.
  const std::vector<Case> cases = {
      {"within the clamps", 3, 50, 50, "-46,-14 777x583", true},
      {"past the near edges", 3, 500, 500, "0,0 777x583", true},
      {"past the far edges", 3, -500, -500, "-193,-127 777x583", true},
      {"fitted: stays centred", 0, 30, -30, "0,9 584x438", false},
      {"past the top edge only", 1, -10, 40, "-39,0 642x482", true},
  };
  for (const Case& c : cases) {
    TRetouchGeometry geometry = ZoomedIn(c.zoom);
    EXPECT_EQ(geometry.Pan(c.dx, c.dy), c.moved) << c.name;
    EXPECT_EQ(Text(geometry.PaintBox()), c.box) << c.name;
  }
}

TEST(RetouchGeometry, APhotoWiderThanThePageButLowerStaysCentredVertically) {
  TRetouchGeometry geometry = Fitted(584, 456, 1000, 200);
  geometry.ZoomIn();
  EXPECT_EQ(Text(geometry.PaintBox()), "-29,163 642x129");
  // True because the box moved sideways, although the vertical part of the pan was dropped.
  EXPECT_TRUE(geometry.Pan(-10, 40));
  EXPECT_EQ(Text(geometry.PaintBox()), "-39,163 642x129");
}

TEST(RetouchGeometry, OnlyThePartInsideThePageIsVisible) {
  EXPECT_EQ(Text(Landscape().Visible()), "0,9 584x438");
  EXPECT_EQ(Text(ZoomedIn(3).Visible()), "0,0 584x456");
}

TEST(RetouchGeometry, ASelectionBecomesFractionsOfThePhoto) {
  const TRetouchGeometry geometry = Landscape();
  const platform::TRect selection = geometry.NewSelection();
  EXPECT_EQ(Text(selection), "219,179 146x97");
  // Counted from the box, not the page: the left is 219 / 584 = 0.375, and the top is 179 - 9 =
  // 170 rows down, which is 1164.4 photo pixels. Lengths are rounded to whole photo pixels before
  // dividing, hence 1164 and 664.
  EXPECT_EQ(geometry.AreaOf(selection),
            album::TRedEyeEffect(0, 0, 0.375f, 1164.0f / 3000, 0.25f, 664.0f / 3000));
}

TEST(RetouchGeometry, TheSameSpotGivesTheSameAreaAtAnyZoomAndPan) {
  // The photo's pixels 1500..1700 x 1200..1350, wherever the box is.
  const album::TRedEyeEffect expected(0, 0, 0.375f, 0.4f, 0.05f, 0.05f);
  for (int zoom : {0, 2, 7}) {
    for (int pan : {0, -150}) {
      TRetouchGeometry geometry = ZoomedIn(zoom);
      geometry.Pan(pan, pan);
      const platform::TRect box = geometry.PaintBox();
      const double scale = box.Width() / 4000.0;
      const auto at = [&](double pixel, int start) {
        return start + static_cast<int>(std::lround(pixel * scale));
      };
      // The photo's pixels are mapped to the page with the box as it is after the pan, so the
      // selection follows the spot rather than the page.
      const platform::TRect selection{at(1500, box.Left), at(1200, box.Top), at(1700, box.Left),
                                      at(1350, box.Top)};
      const album::TRedEyeEffect area = geometry.AreaOf(selection);
      // The selection's edges were rounded to whole page pixels, so the tolerance is two of them,
      // turned into photo pixels by the scale and then into a fraction.
      EXPECT_NEAR(area.Left(), expected.Left(), 2.0 / scale / 4000) << zoom << " " << pan;
      EXPECT_NEAR(area.Top(), expected.Top(), 2.0 / scale / 3000) << zoom << " " << pan;
      EXPECT_NEAR(area.Width(), expected.Width(), 2.0 / scale / 4000) << zoom << " " << pan;
    }
  }
}

TEST(RetouchGeometry, AMovedSelectionStopsAtTheVisiblePhotosEdges) {
  struct Case {
    const char* name;
    int zoom;
    platform::TRect selection;
    int dx, dy;
    platform::TPoint place;
  };
  // The selection is 146 x 97. At zoom 0 the limits are the photo's edges, so the top goes no
  // higher than 9; at zoom 3 the photo reaches past the page, whose top edge 0 takes over.
  const std::vector<Case> cases = {
      {"inside", 0, {219, 179, 365, 276}, 10, -10, {229, 169}},
      {"past the right and bottom", 0, {219, 179, 365, 276}, 1000, 1000, {438, 350}},
      {"past the left and top", 0, {219, 179, 365, 276}, -1000, -1000, {0, 9}},
      {"zoomed: the page's edges", 3, {219, 179, 365, 276}, 1000, -1000, {438, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ZoomedIn(c.zoom).SelectionPlace(c.selection, c.dx, c.dy), c.place) << c.name;
}

TEST(RetouchGeometry, ASelectionWiderThanTheVisiblePhotoTakesTheFarEdgeRule) {
  const TRetouchGeometry geometry = Fitted(584, 456, 3000, 4000);  // 121,0 342x456
  // The photo ends at 121 + 342 = 463 and the selection is 400 wide, so its left becomes 63. That
  // is outside the photo's left edge: when both limits cannot hold, the far one wins, even without
  // any movement.
  EXPECT_EQ(geometry.SelectionPlace({100, 10, 500, 60}, 0, 0), (platform::TPoint{63, 10}));
}

}  // namespace
}  // namespace editor
