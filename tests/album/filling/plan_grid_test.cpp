/*
 * Checks the grid that gives a plan's photos their cells on a logical page, and the fitting of a
 * whole photo into one cell. Rectangles are written as left, top, right and bottom edges.
 */
#include "album/filling/plan_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace album {
namespace {

using platform::TFloatRect;

// A logical page of 200 x 120 at (10, 20).
const TFloatRect kPage{10, 20, 210, 140};

// The cell at index i belongs to photo i, so the order matters as much as the positions.
struct TGridCase {
  int count;
  std::vector<TFloatRect> cells;
};

TEST(PlanGrid, PhotosFillColumnsTopToBottomAndTheLastColumnReachesTheRightEdge) {
  const TGridCase cases[] = {
      {0, {}},
      {1, {kPage}},
      {2, {{10, 20, 210, 80}, {10, 80, 210, 140}}},
      // Photo 0 top left, photo 1 across the whole bottom half, photo 2 top right.
      {3, {{10, 20, 110, 80}, {10, 80, 210, 140}, {110, 20, 210, 80}}},
      {4, {{10, 20, 110, 80}, {10, 80, 110, 140}, {110, 20, 210, 80}, {110, 80, 210, 140}}},
      // Three rows in two columns; photo 2 across the whole bottom row.
      {5,
       {{10, 20, 110, 60},
        {10, 60, 110, 100},
        {10, 100, 210, 140},
        {110, 20, 210, 60},
        {110, 60, 210, 100}}},
  };
  for (const TGridCase& c : cases)
    EXPECT_EQ(TPlanGrid::Cells(c.count, kPage), c.cells) << c.count << " photos";
}

TEST(PlanGrid, LargerPlansGetRoundedSquareGrids) {
  struct TShape {
    int count;
    float width;
    float height;
  };
  // 6: 2 x 2 grows a third column; 8: 3 x 3; 9: 4 rows of 3; 10: 3 x 3 grows a fourth column.
  const TShape shapes[] = {
      {6, 200.f / 3, 60}, {8, 200.f / 3, 40}, {9, 200.f / 3, 30}, {10, 50, 40}};
  // The page is 200 x 120, so 6 photos in 3 columns and 2 rows get cells of 66.7 x 60, and 10 in 4
  // columns and 3 rows get 50 x 40.
  for (const TShape& s : shapes) {
    const std::vector<TFloatRect> cells = TPlanGrid::Cells(s.count, kPage);
    ASSERT_EQ(cells.size(), static_cast<size_t>(s.count));
    EXPECT_FLOAT_EQ(cells[0].Width(), s.width) << s.count;
    EXPECT_FLOAT_EQ(cells[0].Height(), s.height) << s.count;
    EXPECT_FLOAT_EQ(cells.back().Right, kPage.Right) << s.count;
  }
}

TEST(PlanGrid, AWholePhotoIsCentredInItsCell) {
  const TFloatRect tall{0, 0, 100, 200};
  // The width limits: 100 / 300 gives a height of 66.7, from 66.7 to 133.3.
  const TFloatRect landscape = TPlanGrid::FitPicture(tall, 300, 200);
  EXPECT_FLOAT_EQ(landscape.Width(), 100) << "a landscape photo in a tall cell";
  EXPECT_FLOAT_EQ(landscape.Top, 200 - landscape.Bottom) << "bands above and below";
  EXPECT_NEAR(landscape.Height(), 200.f / 3, 1e-4);
  // The scale is 100 / 200 = 0.5, so the height is 150 and 25 stays free above and below.
  EXPECT_EQ(TPlanGrid::FitPicture(tall, 200, 300), (TFloatRect{0, 25, 100, 175}))
      << "a portrait photo too wide for the cell's height keeps the cell's width";
  const TFloatRect wide{0, 0, 300, 100};
  // Here the height limits: 100 x 100, with (300 - 100) / 2 = 100 free on either side.
  EXPECT_EQ(TPlanGrid::FitPicture(wide, 100, 100), (TFloatRect{100, 0, 200, 100}));
  EXPECT_EQ(TPlanGrid::FitPicture(wide, 600, 100), (TFloatRect{0, 25, 300, 75}));
  EXPECT_EQ(TPlanGrid::FitPicture(wide, 0, 0), wide) << "an unmeasured picture";
}

}  // namespace
}  // namespace album
