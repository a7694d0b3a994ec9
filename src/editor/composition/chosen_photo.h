#pragma once

#include <string>

#include "album/filling/imapag.h"

namespace editor {

// One photo of the automatic composition's list of chosen photos, in the order it fills the
// album.
struct TChosenPhoto : album::IPlanSourceItem {
  std::string Path;
  // Pixel size of the file, read once when the photo was chosen.
  int Width = 0;
  int Height = 0;
  int Rotation = 0;
  bool Featured = false;
  // A photo for the back of the cover in the older wizard.
  bool BackCover = false;

  bool IsBackCover() const override { return BackCover; }
  // The file's own shape decides; the rotation does not.
  bool IsLandscape() const { return Width > Height; }
};

}  // namespace editor
