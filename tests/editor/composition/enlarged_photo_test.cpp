/*
 * Checks the enlarged view of a photo: how far a JPEG is reduced while decoding, where the view
 * sits beside its tile, and what the loaded bitmap looks like. Scale and placement are pure
 * arithmetic and need no files; loading runs on a real JPEG whose red left half shows which way it
 * was turned.
 */
#include "editor/composition/enlarged_photo.h"

#include <gtest/gtest.h>

#include "composition_album.h"

namespace editor {
namespace {

// The longer side decides, with strict limits: above 1000 the scale is 2, above 2000 it is 4,
// above 4000 it is 8. So 2000 still gives 2 and 2001 gives 4, and a height of 4001 counts like a
// width.
TEST(EnlargedPhotoScale, ALargerJpegDecodesSmaller) {
  struct TCase {
    int Width, Height, Scale;
  } const cases[] = {{5000, 3000, 8}, {4000, 3000, 4}, {3000, 4001, 8}, {2001, 100, 4},
                     {2000, 1500, 2}, {1001, 10, 2},   {1000, 1000, 1}, {640, 480, 1}};
  for (const TCase& c : cases)
    EXPECT_EQ(TEnlargedPhoto::JpegScale(c.Width, c.Height), c.Scale) << c.Width << "x" << c.Height;
}

// The left edge is the tile's right edge plus 10: 262 + 10 = 272. The top follows the tile unless
// the picture would run too low: 500 + 300 passes 717, so it becomes 727 - 10 - 300 = 417.
TEST(EnlargedPhotoPlacement, BesideTheTileWithinTheForm) {
  EXPECT_EQ(TEnlargedPhoto::Placement({100, 50, 262, 170}, 300, 727), (platform::TPoint{272, 50}));
  EXPECT_EQ(TEnlargedPhoto::Placement({100, 500, 262, 620}, 300, 727), (platform::TPoint{272, 417}))
      << "moved up to end 10 pixels above the form's bottom";
}

class EnlargedPhotoTest : public test::CompositionAlbum {
 protected:
  // JPEG keeps the colour near enough.
  static bool Reddish(platform::TColor32 c) { return ((c >> 16) & 0xFF) > 200 && (c & 0xFF) < 60; }
};

TEST_F(EnlargedPhotoTest, A5000By3000JpegShows500By300TurnedAsTheTile) {
  const std::string file = Photo("grande.JPG", 5000, 3000).string();
  const platform::TBitmap32 shown = TEnlargedPhoto::Load(file, 0);
  EXPECT_EQ(shown.Width(), 500);
  EXPECT_EQ(shown.Height(), 300);
  EXPECT_TRUE(Reddish(shown.Pixel(10, 150))) << "the red half on the left";
  EXPECT_FALSE(Reddish(shown.Pixel(490, 150)));
  const platform::TBitmap32 turned = TEnlargedPhoto::Load(file, 90);
  EXPECT_EQ(turned.Width(), 300);
  EXPECT_EQ(turned.Height(), 500);
  EXPECT_TRUE(Reddish(turned.Pixel(150, 10))) << "a quarter turn right puts the left on top";
  EXPECT_FALSE(Reddish(turned.Pixel(150, 490)));
}

}  // namespace
}  // namespace editor
