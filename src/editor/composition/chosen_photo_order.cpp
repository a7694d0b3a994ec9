/*
 * Sorts and turns the user's list of chosen photos in place. Date sorting goes through DateOf,
 * which keeps its result on the photo, so later sorts reuse it instead of opening the file again.
 */
#include "editor/composition/chosen_photo_order.h"

#include <algorithm>
#include <cctype>

#include "foundation/images/picture_metadata.h"

namespace editor {

namespace {

std::string Lowered(const std::string& text) {
  std::string lowered = text;
  // The cast to unsigned char is needed because std::tolower is undefined for negative char
  // values, such as accented bytes.
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

double FileDateOf(const std::string& path) {
  std::error_code error;
  const auto time = std::filesystem::last_write_time(path, error);
  return error ? 0 : foundation::FileDateToPictureDate(time);
}

}  // namespace

double TChosenPhotoOrder::DateOf(TChosenPhoto& photo) {
  if (photo.DateKnown) return photo.PictureDate;
  try {
    photo.PictureDate = foundation::GetPictureDate(photo.Path);
  } catch (const std::exception&) {
    // The fallback date is marked known as well, so a photo whose date raised is not read again.
    photo.PictureDate = FileDateOf(photo.Path);
  }
  photo.DateKnown = true;
  return photo.PictureDate;
}

void TChosenPhotoOrder::SortByDate(TChosenPhotos& photos) {
  // Dates are filled in first, so the comparison only reads a field and stays consistent
  // throughout the sort.
  for (const auto& photo : photos) DateOf(*photo);
  std::sort(photos.begin(), photos.end(),
            [](const auto& a, const auto& b) { return a->PictureDate < b->PictureDate; });
}

void TChosenPhotoOrder::SortByName(TChosenPhotos& photos) {
  std::sort(photos.begin(), photos.end(),
            [](const auto& a, const auto& b) { return Lowered(a->Path) < Lowered(b->Path); });
}

void TChosenPhotoOrder::RotateSelected(TChosenPhotos& photos, bool right) {
  for (const auto& photo : photos)
    if (photo->Selected) right ? photo->TurnRight() : photo->TurnLeft();
}

}  // namespace editor
