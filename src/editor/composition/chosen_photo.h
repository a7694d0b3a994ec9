#pragma once

#include <memory>
#include <string>

#include "album/filling/imapag.h"
#include "editor/composition/tile_photo.h"

namespace editor {

// One photo of the automatic composition's list of chosen photos, in the order it fills the
// album.
struct TChosenPhoto : TTilePhoto, album::IPlanSourceItem {
  static constexpr const char* kMarkFeatured = "Marcar como destacada";
  static constexpr const char* kUnmarkFeatured = "Desmarcar como destacada";

  TChosenPhoto() = default;
  // Reads the file's pixel size once (0 x 0 for a file that cannot be read); the sort date
  // starts as the time of choosing.
  static std::unique_ptr<TChosenPhoto> Make(const std::string& path, int rotation);

  // Pixel size of the file, read once when the photo was chosen.
  int Width = 0;
  int Height = 0;
  bool Featured = false;
  // The older wizard's photos for the back of the cover.
  bool BackCover = false;
  // The sort key by date (a TDateTime) once DateKnown.
  double PictureDate = 0;
  bool DateKnown = false;

  bool IsBackCover() const override { return BackCover; }
  // The file's own shape decides; the rotation does not.
  bool IsLandscape() const { return Width > Height; }
  void ToggleFeatured() { Featured = !Featured; }
  // The star's hint: what a click on it would do.
  const char* StarHint() const { return Featured ? kUnmarkFeatured : kMarkFeatured; }
};

}  // namespace editor
