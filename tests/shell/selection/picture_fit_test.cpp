/*
 * Checks the rectangle that TPictureFit::Place gives a picture inside a box, from plain sizes
 * without a window.
 */
#include "shell/selection/picture_fit.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(PictureFit, ScalesLargePicturesIntoTheBoxAndCentresEveryPicture) {
  using P = TPictureFit::TPlace;
  struct Case {
    const char* name;
    int w, h, bw, bh;
    P place;
  };
  // 120x110 grows by 200/120 to 200x183, and the 17 rows left put it at y 8. At 80x60 it keeps its
  // size.
  const Case cases[] = {
      {"wide and large: to the width", 400, 200, 200, 200, {0, 50, 200, 100}},
      {"tall and large: to the height", 200, 400, 200, 200, {50, 0, 100, 200}},
      {"over half of both sides: scaled up", 120, 110, 200, 200, {0, 8, 200, 183}},
      {"small: its own size", 80, 60, 200, 200, {60, 70, 80, 60}},
      {"as wide as the box", 200, 20, 200, 200, {0, 90, 200, 20}},
      {"empty picture", 0, 10, 200, 200, {}},
      {"empty box", 10, 10, 0, 200, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TPictureFit::Place(c.w, c.h, c.bw, c.bh), c.place) << c.name;
}

}  // namespace
}  // namespace shell
