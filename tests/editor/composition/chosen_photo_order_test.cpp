/*
 * Checks how the list of chosen photos is sorted in place, by date or by path, and how the
 * selected photos are turned. The date sort keeps the date it found in each photo, so a later sort
 * uses the kept value and not the file. The tests therefore change file times, kept dates and
 * selection flags, and then compare the resulting order or angles.
 */
#include "editor/composition/chosen_photo_order.h"

#include <gtest/gtest.h>

#include "composition_album.h"

namespace editor {
namespace {

class ChosenPhotoOrderTest : public test::CompositionAlbum {
 protected:
  // A photo whose file was last written days ago.
  std::unique_ptr<TChosenPhoto> Dated(const std::string& name, int daysAgo) {
    const std::filesystem::path file = Photo(name, 40, 30);
    std::filesystem::last_write_time(
        file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * daysAgo));
    return TChosenPhoto::Make(file.string(), 0);
  }
  static std::string Names(const TChosenPhotos& photos) {
    std::string names;
    for (const auto& photo : photos)
      names += (names.empty() ? "" : " ") + std::filesystem::path(photo->Path).filename().string();
    return names;
  }
};

TEST_F(ChosenPhotoOrderTest, SortsByThePictureDateReadOnce) {
  TChosenPhotos photos;
  photos.push_back(Dated("new.jpg", 1));
  photos.push_back(Dated("old.jpg", 30));
  // This file is never written; it sorts last because it counts as newer than the one from
  // yesterday.
  photos.push_back(TChosenPhoto::Make((Photos() / "gone.jpg").string(), 0));
  photos.push_back(Dated("middle.jpg", 10));
  TChosenPhotoOrder::SortByDate(photos);
  EXPECT_EQ(Names(photos), "old.jpg middle.jpg new.jpg gone.jpg") << "a missing file is of now";
  for (const auto& photo : photos) EXPECT_TRUE(photo->DateKnown);
  // The kept date wins over the file's.
  photos[2]->PictureDate = 1;
  TChosenPhotoOrder::SortByDate(photos);
  EXPECT_EQ(Names(photos), "new.jpg old.jpg middle.jpg gone.jpg");
}

TEST_F(ChosenPhotoOrderTest, SortsByTheLowerCasedPath) {
  TChosenPhotos photos;
  // Compared in lower case, /a/b.jpg comes before /a/c.jpg; by plain character codes /B/b.jpg
  // would come second.
  for (const char* path : {"/b/A.jpg", "/B/b.jpg", "/a/c.jpg", "/A/B.jpg"})
    photos.push_back(TChosenPhoto::Make(path, 0));
  TChosenPhotoOrder::SortByName(photos);
  std::string order;
  for (const auto& photo : photos) order += photo->Path + " ";
  EXPECT_EQ(order, "/A/B.jpg /a/c.jpg /b/A.jpg /B/b.jpg ");
}

TEST_F(ChosenPhotoOrderTest, TurnsOnlyTheSelectedPhotos) {
  TChosenPhotos photos;
  for (int i = 0; i < 3; ++i)
    photos.push_back(TChosenPhoto::Make(Photo("p.jpg", 60, 40).string(), 0));
  photos[0]->SetSelected(true);
  photos[2]->SetSelected(true);
  // A turn to the right from 270 wraps to 0, and the turn back to the left wraps from 0 to 270.
  photos[2]->Rotation = 270;
  TChosenPhotoOrder::RotateSelected(photos, true);
  EXPECT_EQ(photos[0]->Rotation, 90);
  EXPECT_EQ(photos[1]->Rotation, 0);
  EXPECT_EQ(photos[2]->Rotation, 0);
  TChosenPhotoOrder::RotateSelected(photos, false);
  EXPECT_EQ(photos[0]->Rotation, 0);
  EXPECT_EQ(photos[2]->Rotation, 270);
  EXPECT_TRUE(photos[0]->IsLandscape()) << "the turn leaves the orientation test alone";
}

}  // namespace
}  // namespace editor
