/*
 * Checks the book size derived from the cover's proportions, the refusal of covers without area,
 * and the fixed web size.
 */
#include "editor/flipbook/flip_book_size.h"

#include <gtest/gtest.h>

#include "editor/flipbook/flip_book_error.h"

namespace editor {
namespace {

TEST(FlipBookSize, IsEightHundredWideOrAtMost575High) {
  const struct {
    float coverWidth, coverHeight;
    int width, height;
  } cases[] = {
      {400, 300, 767, 575},  // 800 x 600 by width is too high
      {420, 297, 800, 566}, {600, 300, 800, 400},
      {800, 575, 800, 575},  // exactly the highest by width
      {300, 400, 431, 575},
  };
  // 400 x 300 at width 800 would be 600 high, so the height becomes 575 and the width 575 * 400 /
  // 300, rounded to 767. 420 x 297 fits by width: 800 * 297 / 420 rounds to 566.
  for (const auto& c : cases) {
    const TFlipBookSize size = TFlipBookSize::ForPreview(c.coverWidth, c.coverHeight);
    EXPECT_EQ(size.Width, c.width) << c.coverWidth << " x " << c.coverHeight;
    EXPECT_EQ(size.Height, c.height) << c.coverWidth << " x " << c.coverHeight;
  }
}

TEST(FlipBookSize, ACoverWithoutAreaIsRefused) {
  EXPECT_THROW(TFlipBookSize::ForPreview(0, 300), EFlipBookError);
  EXPECT_THROW(TFlipBookSize::ForPreview(400, -1), EFlipBookError);
}

TEST(FlipBookSize, TheWebBookIs300By200) {
  EXPECT_EQ(TFlipBookSize::ForWeb().Width, 300);
  EXPECT_EQ(TFlipBookSize::ForWeb().Height, 200);
}

}  // namespace
}  // namespace editor
