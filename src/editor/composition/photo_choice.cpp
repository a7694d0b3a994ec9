/*
 * Moves photos from the picker's tiles to the chosen list or the cover list, and words the
 * counters. Selection lives in the Selected flag of tiles and chosen photos alike; changing it
 * through SetSelected keeps unreadable tiles out. The adding methods clear the flag on the tiles
 * they take, so a second call does not add them again.
 */
#include "editor/composition/photo_choice.h"

#include <algorithm>

namespace editor {

std::string TPhotoChoice::SelectedText(int selected, int total) {
  return std::to_string(selected) + kSelectedOf + std::to_string(total);
}

std::string TPhotoChoice::FeaturedText(const TChosenPhotos& photos) {
  return std::to_string(CountFeatured(photos).Photos) + kFeatured;
}

int TPhotoChoice::CountSelected(const std::vector<TTilePhoto*>& tiles) {
  return static_cast<int>(std::count_if(tiles.begin(), tiles.end(),
                                        [](const TTilePhoto* tile) { return tile->Selected; }));
}

bool TPhotoChoice::SelectAll(const std::vector<TTilePhoto*>& tiles) {
  for (TTilePhoto* tile : tiles) tile->SetSelected(true);
  // Counted afterwards because SetSelected refuses unreadable tiles; an empty list also gives
  // false.
  return CountSelected(tiles) > 0;
}

void TPhotoChoice::DeselectAll(const std::vector<TTilePhoto*>& tiles) {
  for (TTilePhoto* tile : tiles) tile->SetSelected(false);
}

void TPhotoChoice::InvertSelection(const std::vector<TTilePhoto*>& tiles) {
  for (TTilePhoto* tile : tiles) tile->ToggleSelected();
}

TPhotoChoice::TAdded TPhotoChoice::AddSelected(const std::vector<TTilePhoto*>& picker,
                                               TChosenPhotos& chosen) {
  TAdded added;
  for (TTilePhoto* tile : picker) {
    // An unreadable tile is never selected, so a selected one shows its photo.
    if (!tile->Selected) continue;
    added.AnySelected = true;
    // Done before the path check, so a photo already listed is deselected too; AnySelected can
    // then be true while Photos is empty.
    tile->SetSelected(false);
    const bool listed = std::any_of(chosen.begin(), chosen.end(), [tile](const auto& photo) {
      return photo->Path == tile->Path;
    });
    if (listed) continue;
    chosen.push_back(TChosenPhoto::Make(tile->Path, tile->Rotation));
    // The list keeps the photo; this pointer is for use only while the photo stays in chosen.
    added.Photos.push_back(chosen.back().get());
  }
  return added;
}

TPhotoChoice::TCoverAdd TPhotoChoice::AddCover(const std::vector<TTilePhoto*>& picker,
                                               TChosenPhotos& covers, bool backCover) {
  // Both refusals return before anything changes, and the search below relies on exactly one
  // selected tile.
  const int selected = CountSelected(picker);
  if (selected > 1) return TCoverAdd::TooMany;
  if (selected == 0) return TCoverAdd::NoneSelected;
  TTilePhoto& tile = **std::find_if(picker.begin(), picker.end(),
                                    [](const TTilePhoto* photo) { return photo->Selected; });
  const auto side = std::find_if(covers.begin(), covers.end(), [backCover](const auto& photo) {
    return photo->BackCover == backCover;
  });
  // The new photo goes to the end, so replacing the front of {front, back} leaves {back, front}.
  if (side != covers.end()) covers.erase(side);
  tile.SetSelected(false);
  covers.push_back(TChosenPhoto::Make(tile.Path, tile.Rotation));
  covers.back()->BackCover = backCover;
  return TCoverAdd::Added;
}

void TPhotoChoice::RemoveSelected(TChosenPhotos& chosen) {
  std::erase_if(chosen, [](const auto& photo) { return photo->Selected; });
}

bool TPhotoChoice::AnySelected(const TChosenPhotos& chosen) {
  return std::any_of(chosen.begin(), chosen.end(),
                     [](const auto& photo) { return photo->Selected; });
}

}  // namespace editor
