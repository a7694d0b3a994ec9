/*
 * Paints the overlay of margins, shading and fold line onto small bitmaps and compares the pixels
 * with a second, simpler model of the same rules. Expected builds that model from OnMarginOutline,
 * Bands and FoldAt, leaving the stippled outline to a test of its own. The last test goes through
 * PagePainted with a real album page and compares its result with PaintPage or with bare paper,
 * depending on the paint mode and the page's own setting.
 */
#include "editor/view/view_overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "album/album_test_support.h"
#include "album/document/page.h"
#include "engine/shapes/dtp_paint_info.h"
#include "platform/blend.h"

namespace editor {
namespace {

using platform::TColor32;

// Its three channels differ, so paper showing through cannot pass for the grey the stipple test
// looks for.
constexpr TColor32 kPaper = 0xFF204060u;
constexpr int kWidth = 40, kHeight = 30;
// Margin corners first, then those of the page. The margin corners belong to the outline, while
// the page's far corner lies one past its last pixel.
const TViewOverlay::TGeometry kGeometry = {{5, 4}, {34, 25}, {0, 0}, {kWidth, kHeight}};

bool OnMarginOutline(int x, int y) {
  const bool inX = x >= 5 && x <= 34, inY = y >= 4 && y <= 25;
  return ((y == 4 || y == 25) && inX) || ((x == 5 || x == 34) && inY);
}

// How many bands outside the margins cover the pixel.
int Bands(int x, int y) { return (x < 5) + (y < 4) + (y > 25) + (x > 34); }

// A dash of seven pixels: steps 0 to 3 are white, 4 to 6 black, and 7 is white again.
TColor32 FoldAt(int step) { return step % 7 < 4 ? platform::clWhite32 : platform::clBlack32; }

// The overlay as its rules describe it, pixel by pixel; margin pixels are checked on their own
// and stand here as 0.
std::vector<TColor32> Expected(const TViewOverlay::TOptions& options, bool verticalFold) {
  std::vector<TColor32> pixels;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      TColor32 c = kPaper;
      if (options.ShowMargins && OnMarginOutline(x, y)) c = 0;
      // Bands overlap at the corners and shade twice there: pixel (0, 0) is left of and above the
      // margins, so it is blended two times. Outline pixels lie in no band, so their 0 stays
      // intact.
      if (options.ShowMargins && options.Shading)
        for (int k = 0; k < Bands(x, y); ++k) c = platform::BlendReg(TViewOverlay::kShade, c);
      // The fold is applied last and replaces what is there, even a margin pixel: at (20, 4) the
      // outline's 0 becomes FoldAt(4), black, and is checked exactly.
      if (options.PageKind == 2 && verticalFold && x == kWidth / 2) c = FoldAt(y);
      if (options.PageKind == 2 && !verticalFold && y == kHeight / 2) c = FoldAt(x);
      pixels.push_back(c);
    }
  return pixels;
}

TEST(ViewOverlayTest, PaintsMarginsShadingAndFoldPixelByPixel) {
  struct Case {
    const char* name;
    TViewOverlay::TOptions options;
  };
  const std::vector<Case> cases = {
      {"nothing to show", {false, true, 1}},
      {"margins", {true, false, 1}},
      {"margins with shading", {true, true, 1}},
      {"spread: fold line", {false, false, 2}},
      {"spread with margins and shading", {true, true, 2}},
      {"wrap-around cover: margins, no fold", {true, false, 0}},
  };
  for (const Case& c : cases) {
    platform::TBitmap32 bitmap(kWidth, kHeight);
    bitmap.Clear(kPaper);
    TViewOverlay::Paint(bitmap, kGeometry, c.options);
    // The page is 40 wide and 30 high, so the fold runs down the middle at x = 20.
    const std::vector<TColor32> expected = Expected(c.options, true);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const TColor32 want = expected[y * kWidth + x];
        // Every wrong pixel is counted, but only the first three are printed.
        if (want != 0 && bitmap.Pixel(x, y) != want && wrong++ < 3)
          ADD_FAILURE() << c.name << " at " << x << "," << y << ": " << std::hex
                        << bitmap.Pixel(x, y) << " instead of " << want;
      }
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

// Along the top margin the stipple advances half a colour a pixel: white, a blend, black, ...
TEST(ViewOverlayTest, TheMarginStippleAlternatesWhiteAndBlack) {
  platform::TBitmap32 bitmap(kWidth, kHeight);
  bitmap.Clear(kPaper);
  TViewOverlay::Paint(bitmap, kGeometry, {true, false, 1});
  // Stops at x = 33, one short of the corner at 34. The pattern repeats every four pixels: 0 is
  // white, 2 black, 4 white, with a grey at 1 and 3.
  for (int k = 0; k <= 28; ++k) {
    const TColor32 c = bitmap.Pixel(5 + k, 4);
    if (k % 2 == 0) {
      EXPECT_EQ(c, k % 4 == 0 ? platform::clWhite32 : platform::clBlack32) << k;
    } else {
      const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
      EXPECT_TRUE(r == g && g == b && r > 0x40 && r < 0xC0) << k << ": " << std::hex << c;
    }
  }
}

TEST(ViewOverlayTest, APageHigherThanWideFoldsAcross) {
  const TViewOverlay::TGeometry tall = {{5, 4}, {34, 25}, {0, 0}, {kWidth, 60}};
  platform::TBitmap32 bitmap(kWidth, 60);
  bitmap.Clear(kPaper);
  TViewOverlay::Paint(bitmap, tall, {false, false, 2});
  for (int x = 0; x < kWidth; ++x) EXPECT_EQ(bitmap.Pixel(x, 30), FoldAt(x)) << x;
  // A vertical fold would have crossed this pixel.
  EXPECT_EQ(bitmap.Pixel(kWidth / 2, 10), kPaper);
}

class ViewOverlayPageTest : public albumtest::AlbumTest {};

// The album's after-paint notification draws the overlay for the screen alone.
TEST_F(ViewOverlayPageTest, OnlyTheScreensPaintOfAPageGetsIt) {
  albumtest::AddPages(Document(), {"DC", "EE"});
  // The overlay has something to draw on this page once margins are on.
  Document().SetShowMargins(true);
  album::TPage& page = *Document().GetPage(1);
  const struct {
    const char* Name;
    int Mode;
    bool NoOverlay;
    bool Painted;
  } cases[] = {{"screen", engine::dtScreen, false, true},
               {"print", engine::dtPrinter, false, false},
               {"export", engine::dtTransparent, false, false},
               {"screen, page kept free", engine::dtScreen, true, false}};
  for (const auto& c : cases) {
    page.SetNoOverlay(c.NoOverlay);
    platform::TBitmap32 painted(200, 200), expected(200, 200);
    painted.Clear(kPaper);
    expected.Clear(kPaper);
    TViewOverlay::PagePainted(page, painted, c.Mode);
    // The reference stays bare paper for the rows that must not be painted.
    if (c.Painted) TViewOverlay::PaintPage(page, expected);
    const std::vector<TColor32> pixels(painted.Bits(), painted.Bits() + 200 * 200);
    EXPECT_EQ(pixels, std::vector<TColor32>(expected.Bits(), expected.Bits() + 200 * 200))
        << c.Name;
    // Comparing with the reference alone would also pass if both bitmaps stayed blank, so a
    // painted row must differ from paper too.
    EXPECT_EQ(pixels != std::vector<TColor32>(200 * 200, kPaper), c.Painted) << c.Name;
  }
}

}  // namespace
}  // namespace editor
