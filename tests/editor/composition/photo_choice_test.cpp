/*
 * Checks how photos pass from the picker's tiles into the list of chosen photos, and how that list
 * is edited. Adding reads the selected tiles, appends photos not chosen before and clears the
 * selection; cover photos follow a stricter rule of one per side. Tiles and chosen photos carry
 * separate selection marks, so selecting in the picker does not mark anything for removal from the
 * list.
 */
#include "editor/composition/photo_choice.h"

#include <gtest/gtest.h>

#include "wizard_fixture.h"

namespace editor {
namespace {

// The picker's photos as tiles hold them, with the list of chosen photos beside.
class PhotoChoiceTest : public test::WizardTest {
 protected:
  PhotoChoiceTest() {
    for (const char* name : {"a.png", "b.png", "c.png"})
      tiles_.push_back(std::make_unique<TTilePhoto>(Picture(name), 0));
  }
  // Bare pointers for the calls under test; tiles_ keeps ownership, and changes made through them
  // show in the fixture.
  std::vector<TTilePhoto*> Tiles() {
    std::vector<TTilePhoto*> tiles;
    for (const auto& tile : tiles_) tiles.push_back(tile.get());
    return tiles;
  }
  void Select(std::initializer_list<int> which) {
    for (int i : which) tiles_[i]->SetSelected(true);
  }
  std::vector<std::string> Names(const TChosenPhotos& photos) {
    std::vector<std::string> names;
    for (const auto& photo : photos)
      names.push_back(std::filesystem::path(photo->Path).filename().string());
    return names;
  }

  std::vector<std::unique_ptr<TTilePhoto>> tiles_;
  TChosenPhotos chosen_;
};

TEST_F(PhotoChoiceTest, AddingAppendsTheSelectedPhotosInThePickersOrderOnce) {
  tiles_[2]->Rotation = 90;
  // Selected last tile first on purpose: the result follows tile order, so a.png comes before
  // c.png and the turned photo lands at index 1.
  Select({2, 0});
  const TPhotoChoice::TAdded added = TPhotoChoice::AddSelected(Tiles(), chosen_);
  EXPECT_TRUE(added.AnySelected);
  EXPECT_EQ(added.Photos.size(), 2u);
  EXPECT_EQ(Names(chosen_), (std::vector<std::string>{"a.png", "c.png"}));
  EXPECT_EQ(chosen_[1]->Rotation, 90) << "the tile's turn travels with the photo";
  EXPECT_EQ(chosen_[0]->Width, kPhotoWidth) << "the size is read when the photo is chosen";
  EXPECT_EQ(TPhotoChoice::CountSelected(Tiles()), 0) << "the added tiles are deselected";
  // The first tile's photo is already in the list, so only b.png counts as added.
  Select({0, 1});
  EXPECT_EQ(TPhotoChoice::AddSelected(Tiles(), chosen_).Photos.size(), 1u);
  EXPECT_EQ(Names(chosen_), (std::vector<std::string>{"a.png", "c.png", "b.png"}))
      << "a photo already chosen is listed once";
  // Nothing is selected any more, which shows that the tile of the duplicate was deselected as
  // well.
  EXPECT_FALSE(TPhotoChoice::AddSelected(Tiles(), chosen_).AnySelected);
}

TEST_F(PhotoChoiceTest, SelectionCommandsSkipUnreadablePhotos) {
  tiles_[1]->Unreadable = true;
  EXPECT_TRUE(TPhotoChoice::SelectAll(Tiles()));
  EXPECT_EQ(TPhotoChoice::CountSelected(Tiles()), 2);
  // Both readable tiles go from selected to not selected. Had the unreadable one been inverted
  // too, the count would be 1 instead of 0.
  TPhotoChoice::InvertSelection(Tiles());
  EXPECT_EQ(TPhotoChoice::CountSelected(Tiles()), 0);
  TPhotoChoice::DeselectAll(Tiles());
  tiles_[0]->Unreadable = tiles_[2]->Unreadable = true;
  EXPECT_FALSE(TPhotoChoice::SelectAll(Tiles())) << "no photo left to select";
}

TEST_F(PhotoChoiceTest, RemovingKeepsTheOrderOfTheRest) {
  Select({0, 1, 2});
  TPhotoChoice::AddSelected(Tiles(), chosen_);
  // This is the chosen photo's own mark, the one AnySelected and RemoveSelected look at here, not
  // the tile's.
  chosen_[1]->Selected = true;
  EXPECT_TRUE(TPhotoChoice::AnySelected(chosen_));
  TPhotoChoice::RemoveSelected(chosen_);
  EXPECT_EQ(Names(chosen_), (std::vector<std::string>{"a.png", "c.png"}));
  EXPECT_FALSE(TPhotoChoice::AnySelected(chosen_));
}

TEST_F(PhotoChoiceTest, TheCountersReadAsTheStepShowsThem) {
  Select({0, 1});
  TPhotoChoice::AddSelected(Tiles(), chosen_);
  chosen_[0]->Featured = true;
  EXPECT_EQ(TPhotoChoice::SelectedText(2, 3), "2 imágenes seleccionadas de 3");
  EXPECT_EQ(TPhotoChoice::AddedText(2), "2 imágenes añadidas");
  // The featured count comes from the list itself, and the wording stays plural even for one.
  EXPECT_EQ(TPhotoChoice::FeaturedText(chosen_), "1 imágenes marcadas como destacadas");
}

TEST_F(PhotoChoiceTest, ACoverSideTakesOneSelectedPhotoInPlaceOfItsOwn) {
  using TCoverAdd = TPhotoChoice::TCoverAdd;
  EXPECT_EQ(TPhotoChoice::AddCover(Tiles(), chosen_, false), TCoverAdd::NoneSelected);
  Select({0, 1});
  // Two selected photos are refused without touching the list or the selection. The next call
  // relies on that: only tile 1 is deselected by hand, and tile 0 is still there to add.
  EXPECT_EQ(TPhotoChoice::AddCover(Tiles(), chosen_, false), TCoverAdd::TooMany);
  EXPECT_TRUE(chosen_.empty());
  tiles_[1]->SetSelected(false);
  EXPECT_EQ(TPhotoChoice::AddCover(Tiles(), chosen_, false), TCoverAdd::Added);
  Select({1});
  EXPECT_EQ(TPhotoChoice::AddCover(Tiles(), chosen_, true), TCoverAdd::Added);
  Select({2});
  // The last argument picks the side, true for the back. The new front photo removes a.png and
  // goes to the end of the list, so the back's b.png is now first.
  EXPECT_EQ(TPhotoChoice::AddCover(Tiles(), chosen_, false), TCoverAdd::Added);
  EXPECT_EQ(Names(chosen_), (std::vector<std::string>{"b.png", "c.png"}))
      << "the front's photo was replaced, the back's kept";
  EXPECT_TRUE(chosen_[0]->BackCover);
  EXPECT_FALSE(chosen_[1]->BackCover);
  EXPECT_EQ(TPhotoChoice::CountSelected(Tiles()), 0);
}

}  // namespace
}  // namespace editor
