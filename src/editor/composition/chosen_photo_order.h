#pragma once

#include "editor/composition/composition_counts.h"

namespace editor {

// The orders and turns the user gives the list of chosen photos; the tiles are placed again
// (and repainted) by their window.
class TChosenPhotoOrder {
 public:
  // Ascending by picture date, each photo's date read once and then kept on it.
  static void SortByDate(TChosenPhotos& photos);
  // Ascending by the lower-cased full path.
  static void SortByName(TChosenPhotos& photos);
  // Every selected photo a quarter turn right or left.
  static void RotateSelected(TChosenPhotos& photos, bool right);
  // The picture date (the EXIF date, else the file date, else now); when reading it raises,
  // the file's modification date, 0 when that cannot be had.
  static double DateOf(TChosenPhoto& photo);
};

}  // namespace editor
