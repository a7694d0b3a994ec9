/*
 * Checks the arithmetic that turns a frame's size, zoom and origin into an output size in pixels
 * and a rectangle of the source, without opening a picture. Each test walks a table of worked
 * cases, and a failure carries the case's label. The crop tests build a fresh crop per row, while
 * the rotation history test reuses one shape throughout.
 */
#include "persist/production/production_crop.h"

#include <gtest/gtest.h>

#include <vector>

namespace persist {
namespace {

// At 254 dpi a millimetre is ten pixels, so the worked values stay readable.
constexpr int kTenPerMillimetre = 254;

// Sets only the three fields the crop cases vary; the rest stay as TshapeData constructs them.
TshapeData Shape(float zoom, float initX, float initY) {
  TshapeData shape;
  shape.Zoom = zoom;
  shape.InitX = initX;
  shape.InitY = initY;
  return shape;
}

TEST(ProductionCrop, SelectsThePartOfTheSourceTheFrameShows) {
  struct Case {
    const char* Name;
    int SourceWidth, SourceHeight;
    float Width, Height;
    TshapeData Shape;
    int OutputWidth, OutputHeight;
    platform::TRect Rect;
  };
  // Origins are fractions of the source's sides, and right and bottom are exclusive. At zoom 2 the
  // crop is 1000 x 500 from (0.2 * 2000, 0.1 * 1000), hence 400..1400 by 100..600. An origin of
  // 0.9 would start at 1800 and run past 2000, so it moves back to 1000.
  const Case cases[] = {
      {"zoom 1 covers the frame with the whole source",
       2000,
       1000,
       100,
       50,
       Shape(1, 0, 0),
       1000,
       500,
       {0, 0, 2000, 1000}},
      {"zoom 2 takes half of each side from the origin",
       2000,
       1000,
       100,
       50,
       Shape(2, 0.2f, 0.1f),
       1000,
       500,
       {400, 100, 1400, 600}},
      {"zoom 1.5 rounds the crop",
       2000,
       1000,
       100,
       50,
       Shape(1.5f, 0, 0),
       1000,
       500,
       {0, 0, 1333, 667}},
      {"an origin past the end is pulled back",
       2000,
       1000,
       100,
       50,
       Shape(2, 0.9f, 0.9f),
       1000,
       500,
       {1000, 500, 2000, 1000}},
      {"a narrower frame crops the sides",
       2000,
       1000,
       50,
       50,
       Shape(1, 0.25f, 0),
       500,
       500,
       {500, 0, 1500, 1000}},
      {"a frame thinner than a pixel is one pixel",
       2000,
       1000,
       0.01f,
       50,
       Shape(1, 0, 0),
       1,
       500,
       {0, 0, 2, 1000}},
  };
  for (const Case& c : cases) {
    const TProductionCrop crop(c.SourceWidth, c.SourceHeight, c.Width, c.Height, kTenPerMillimetre,
                               c.Shape);
    EXPECT_EQ(crop.OutputWidth(), c.OutputWidth) << c.Name;
    EXPECT_EQ(crop.OutputHeight(), c.OutputHeight) << c.Name;
    EXPECT_EQ(crop.Rect(), c.Rect) << c.Name;
  }
}

TEST(ProductionCrop, NeverEnlargesAPhotoWithFewerPixelsThanTheFrame) {
  struct Case {
    const char* Name;
    float Width, Height;
    int PhotoWidth, PhotoHeight;
    int OutputWidth, OutputHeight;
  };
  // The tighter side sets one scale for both, which keeps the frame's proportions: 1000 x 500
  // against 400 x 150 allows 0.4 and 0.3, so 0.3 gives 300 x 150.
  const Case cases[] = {
      {"wide frame takes the photo's width", 100, 50, 400, 300, 400, 200},
      {"wide frame limited by the photo's height", 100, 50, 400, 150, 300, 150},
      {"tall frame takes the photo's height", 50, 100, 300, 400, 200, 400},
      {"tall frame limited by the photo's width", 50, 100, 150, 400, 150, 300},
      {"a photo with more pixels keeps the print size", 100, 50, 4000, 3000, 1000, 500},
  };
  for (const Case& c : cases) {
    TProductionCrop crop(c.PhotoWidth, c.PhotoHeight, c.Width, c.Height, kTenPerMillimetre,
                         Shape(1, 0, 0));
    crop.CapToPixels(c.PhotoWidth, c.PhotoHeight);
    EXPECT_EQ(crop.OutputWidth(), c.OutputWidth) << c.Name;
    EXPECT_EQ(crop.OutputHeight(), c.OutputHeight) << c.Name;
  }
}

TEST(ProductionCrop, SplitsTheRotationHistoryAtEachAt) {
  struct Case {
    const char* Text;
    std::vector<std::string> Items;
  };
  // An item counts only once its @ closes it, so a tail without one is dropped, while an empty
  // item before an @ is kept.
  const Case cases[] = {
      {"1@2", {"1"}}, {"1@2@", {"1", "2"}}, {"", {}}, {"3", {}}, {"@0@", {"", "0"}},
  };
  // Shared by all rows, so each call must replace the previous items, not append to them.
  TshapeData shape;
  for (const Case& c : cases) {
    shape.SetRotateHistoricText(c.Text);
    EXPECT_EQ(shape.RotateHistoric, c.Items) << c.Text;
  }
  shape.SetRotateHistoricText("1@2@");
  EXPECT_EQ(shape.RotateHistoricText(), "1@2@");
}

}  // namespace
}  // namespace persist
