/*
 * Checks the tile layout and the photo objects behind the composition tiles. TTileGrid turns a
 * tile number into a pixel position. TTilePhoto turns in quarter steps and loads its thumbnail on
 * first request, and TChosenPhoto adds the selection and featured marks. A failed thumbnail load
 * changes what selection does afterwards, so the order of calls matters.
 */
#include "editor/composition/tile_photo.h"

#include <gtest/gtest.h>

#include "composition_album.h"
#include "editor/composition/chosen_photo.h"
#include "editor/composition/tile_grid.h"
#include "support/files.h"

namespace editor {
namespace {

using test::CompositionAlbum;

TEST(TileGridTest, PlacesTilesInRowsOfWholeTiles) {
  struct Case {
    const char* name;
    TTileGrid grid;
    int n;
    platform::TPoint at;
  };
  // A step is the tile size plus a gap of 3, with 3 before the first tile, and the scroll offset
  // is subtracted from Y. Tile 4 in 700 / 162 = 4 columns is in row 1, at Y = 123 + 3 = 126, or 76
  // when scrolled by 50. A width of 100 would give 0 columns, so one is the minimum.
  const Case cases[] = {
      {"first tile", {700, 162, 120, 0}, 0, {3, 3}},
      {"fourth tile ends the row of 700 / 162", {700, 162, 120, 0}, 3, {3 * 165 + 3, 3}},
      {"fifth tile starts the next row", {700, 162, 120, 0}, 4, {3, 126}},
      {"scrolled box", {700, 162, 120, 50}, 4, {3, 76}},
      {"older chosen tiles", {500, 115, 80, 0}, 5, {118 + 3, 86}},
      {"box narrower than a tile stacks them", {100, 162, 120, 0}, 2, {3, 249}},
  };
  for (const Case& c : cases) {
    const platform::TPoint at = c.grid.Position(c.n);
    EXPECT_EQ(at.X, c.at.X) << c.name;
    EXPECT_EQ(at.Y, c.at.Y) << c.name;
  }
  EXPECT_EQ((TTileGrid{700, 162, 120, 0}.Columns()), 4);
}

TEST(TilePhotoTest, TurnsInQuarterSteps) {
  struct Case {
    int rotation, right, left;
  };
  // The last value is one quarter left of the start, since the photo is turned right once and then
  // left twice.
  const Case cases[] = {{0, 90, 270}, {90, 180, 0}, {180, 270, 90}, {270, 0, 180}};
  for (const Case& c : cases) {
    TTilePhoto photo("/photos/a.jpg", c.rotation);
    photo.TurnRight();
    EXPECT_EQ(photo.Rotation, c.right) << c.rotation;
    photo.TurnLeft();
    photo.TurnLeft();
    EXPECT_EQ(photo.Rotation, c.left) << c.rotation;
  }
}

TEST(TilePhotoTest, MarkingFeaturedTwiceReturnsTheStarToUnmarked) {
  TChosenPhoto photo;
  EXPECT_STREQ(photo.StarHint(), "Marcar como destacada");
  photo.ToggleFeatured();
  EXPECT_TRUE(photo.Featured);
  EXPECT_STREQ(photo.StarHint(), "Desmarcar como destacada");
  photo.ToggleFeatured();
  EXPECT_FALSE(photo.Featured);
  EXPECT_STREQ(photo.StarHint(), "Marcar como destacada");
}

class ChosenPhotoTest : public CompositionAlbum {};

TEST_F(ChosenPhotoTest, ReadsTheFileSizeOnceAndKeepsItsOrientationWhenTurned) {
  auto photo = TChosenPhoto::Make(Photo("wide.jpg", 300, 200).string(), 90);
  EXPECT_EQ(photo->Width, 300);
  EXPECT_EQ(photo->Height, 200);
  EXPECT_EQ(photo->Rotation, 90);
  // The orientation follows the file's 300 by 200 pixels; the rotation of 90 does not make it
  // portrait.
  EXPECT_TRUE(photo->IsLandscape());
  EXPECT_GT(photo->PictureDate, 0);
  EXPECT_FALSE(photo->DateKnown);
}

// Make leaves the width at 0 but does not mark the photo unreadable. GetThumbnail finds that out,
// returns a white placeholder and drops the selection, after which SetSelected(true) has no
// effect.
TEST_F(ChosenPhotoTest, AnUnreadablePhotoCannotBeSelected) {
  const auto broken = Photos() / "broken.jpg";
  testsupport::WriteFileBytes(broken, "not a picture");
  auto photo = TChosenPhoto::Make(broken.string(), 0);
  EXPECT_EQ(photo->Width, 0);
  photo->SetSelected(true);
  EXPECT_TRUE(photo->Selected) << "not known unreadable before its thumbnail is asked for";
  const platform::TBitmap32& thumbnail = photo->GetThumbnail();
  EXPECT_EQ(thumbnail.Width(), TTilePhoto::kUnreadableSide);
  EXPECT_EQ(thumbnail.Pixel(5, 5), platform::clWhite32);
  EXPECT_TRUE(photo->Unreadable);
  EXPECT_FALSE(photo->Selected);
  photo->SetSelected(true);
  EXPECT_FALSE(photo->Selected);
}

TEST_F(ChosenPhotoTest, TheThumbnailHas250PixelsOnItsLongSide) {
  TTilePhoto photo(Photo("big.jpg", 1000, 750).string(), 0);
  EXPECT_FALSE(photo.HasThumbnail());
  const platform::TBitmap32& thumbnail = photo.GetThumbnail();
  EXPECT_EQ(thumbnail.Width(), 250);
  // 750 * 250 / 1000 = 187.5, rounded up.
  EXPECT_EQ(thumbnail.Height(), 188);
  EXPECT_EQ(&photo.GetThumbnail(), &thumbnail) << "loaded once";
  EXPECT_FALSE(photo.Unreadable);
}

}  // namespace
}  // namespace editor
