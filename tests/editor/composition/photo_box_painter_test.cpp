/*
 * Checks how a photo's thumbnail is sized, centred, turned and framed inside a tile's box. Fit
 * chooses the largest size that keeps the picture's shape, Offset centres that size, and Paint is
 * then tested on pixels of a real photo. The photo is red on the left and blue on the right, so a
 * few sampled points tell its orientation.
 */
#include "editor/composition/photo_box_painter.h"

#include <gtest/gtest.h>

#include "composition_album.h"

namespace editor {
namespace {

using test::kBlue;
using test::kRed;

TEST(PhotoBoxPainterTest, FitsPicturesKeepingTheirShape) {
  struct Case {
    const char* name;
    int boxWidth, boxHeight, width, height;
    int fitWidth, fitHeight, left, top;
  };
  // Width is tried first, and height takes over when the result is too tall: 96 x 250 / 188 =
  // 127.7 rounds to 128, leaving (130 - 128) / 2 = 1 on the left. At 250 x 150 the width fits: 130
  // x 150 / 250 = 78, with (96 - 78) / 2 = 9 above.
  const Case cases[] = {
      // nearest(130 / 250 x 188) = 98 is taller than the box.
      {"landscape too tall at the box width", 130, 96, 250, 188, 128, 96, 1, 0},
      {"landscape at the box width", 130, 96, 250, 150, 130, 78, 0, 9},
      {"portrait at the box height", 130, 96, 188, 250, 72, 96, 29, 0},
      {"square takes the box height", 136, 100, 250, 250, 100, 100, 18, 0},
      {"nearly square portrait", 90, 60, 250, 251, 60, 60, 15, 0},
      {"older preview of a landscape", 90, 60, 250, 166, 90, 60, 0, 0},
  };
  for (const Case& c : cases) {
    const TPhotoBoxPainter::TFit fit =
        TPhotoBoxPainter::Fit(c.boxWidth, c.boxHeight, c.width, c.height);
    EXPECT_EQ(fit.Width, c.fitWidth) << c.name;
    EXPECT_EQ(fit.Height, c.fitHeight) << c.name;
    const platform::TPoint at = TPhotoBoxPainter::Offset(c.boxWidth, c.boxHeight, fit);
    EXPECT_EQ(at.X, c.left) << c.name;
    EXPECT_EQ(at.Y, c.top) << c.name;
  }
}

class PhotoBoxPaintTest : public test::CompositionAlbum {
 protected:
  // The painted box of a 1000 x 752 photo (a 250 x 188 thumbnail) at the rotation.
  platform::TBitmap32 Painted(int rotation) {
    TTilePhoto photo(Photo("halves.jpg", 1000, 752).string(), rotation);
    // Same box as the first Fit case, so the unturned thumbnail covers 128 x 96 starting at column
    // 1.
    platform::TBitmap32 box(130, 96);
    TPhotoBoxPainter::Paint(photo, box, platform::clWhite32);
    return box;
  }
  // Compares red, green and blue one by one, allowing a difference of 40 in each, because JPEG and
  // scaling shift the colours. Alpha is ignored.
  static bool Near(platform::TColor32 a, platform::TColor32 b) {
    for (int shift = 0; shift < 24; shift += 8)
      if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
          40)
        return false;
    return true;
  }
};

TEST_F(PhotoBoxPaintTest, DrawsTheThumbnailCentredAndFramed) {
  const platform::TBitmap32 box = Painted(0);
  EXPECT_EQ(box.Pixel(0, 0), platform::clBlack32);
  EXPECT_EQ(box.Pixel(129, 95), platform::clBlack32);
  EXPECT_EQ(box.Pixel(0, 50), platform::clBlack32) << "the frame covers the one free column";
  EXPECT_TRUE(Near(box.Pixel(20, 48), kRed));
  EXPECT_TRUE(Near(box.Pixel(110, 48), kBlue));
}

TEST_F(PhotoBoxPaintTest, TurnsTheThumbnailByTheRotation) {
  struct Case {
    int rotation;
    platform::TColor32 topOrLeft, bottomOrRight;
    bool upright;
  };
  // A quarter turn right brings the red left half to the top; 270 brings it to the bottom, so blue
  // is on top. At 180 the halves only swap sides.
  const Case cases[] = {
      {90, kRed, kBlue, true}, {180, kBlue, kRed, false}, {270, kBlue, kRed, true}};
  for (const Case& c : cases) {
    const platform::TBitmap32 box = Painted(c.rotation);
    // The upright picture starts at column (130 - 72) / 2 = 29, so column 10 is background, and
    // its halves are sampled above and below the middle instead of left and right.
    if (c.upright) {
      // 188 x 250 turned: 72 x 96 in the middle, white beside it.
      EXPECT_EQ(box.Pixel(10, 48), platform::clWhite32) << c.rotation;
      EXPECT_TRUE(Near(box.Pixel(65, 15), c.topOrLeft)) << c.rotation;
      EXPECT_TRUE(Near(box.Pixel(65, 80), c.bottomOrRight)) << c.rotation;
    } else {
      EXPECT_TRUE(Near(box.Pixel(20, 48), c.topOrLeft)) << c.rotation;
      EXPECT_TRUE(Near(box.Pixel(110, 48), c.bottomOrRight)) << c.rotation;
    }
  }
}

// Painting is what finds the file missing: it sets Unreadable on the photo passed in, yet still
// fills the background and draws the frame.
TEST_F(PhotoBoxPaintTest, AnUnreadablePhotoLeavesAnEmptyFramedBox) {
  TTilePhoto photo((Photos() / "missing.jpg").string(), 0);
  platform::TBitmap32 box(130, 96);
  TPhotoBoxPainter::Paint(photo, box, platform::clWhite32);
  EXPECT_TRUE(photo.Unreadable);
  EXPECT_EQ(box.Pixel(0, 0), platform::clBlack32);
  EXPECT_EQ(box.Pixel(65, 48), platform::clWhite32);
}

}  // namespace
}  // namespace editor
