/*
 * Keeps a corrected copy of a photo and draws the visible part of it at a zoomed size. Load and
 * SetAreas rebuild the copy and its levels whole, SetPreview changes one rectangle of both, and
 * Render only reads them. FSavedRect and FSaved describe pixels of the current copy, so a rebuild
 * drops them first.
 */
#include "editor/retouch/retouch_picture.h"

#include <algorithm>
#include <memory>

#include "album/effects/red_eye_correction.h"
#include "platform/resamplers.h"

namespace editor {

void TRetouchPicture::Load(const platform::TBitmap32& photo, const album::TRedEyeList& areas) {
  FPhoto.Assign(photo);
  SetAreas(areas);
}

void TRetouchPicture::SetAreas(const album::TRedEyeList& areas) {
  FPreview.reset();
  FSaved.clear();
  FSavedRect = {};
  FCorrected.Assign(FPhoto);
  FCorrected.SetDrawMode(platform::dmOpaque);
  FCorrected.SetResampler(std::make_unique<platform::TLinearResampler>());
  album::ApplyRedEyeList(FCorrected, Width(), areas, Height());
  FLevels.Build(FCorrected);
}

void TRetouchPicture::SetPreview(const std::optional<album::TRedEyeEffect>& area) {
  if (area == FPreview) return;
  const platform::TRect before = FSavedRect;
  // The old pixels go back before the new area is saved; with overlapping areas the new save would
  // otherwise hold pixels already corrected.
  PutBackPreview();
  FPreview = area;
  FSavedRect = {};
  if (area) {
    const platform::TRect r = album::RedEyePixelRect(*area, Width(), Height());
    // Rows are read straight from the copy's memory, so only the part of the area inside it is
    // saved.
    FSavedRect = platform::IntersectRect(r, FCorrected.BoundsRect());
    for (int y = FSavedRect.Top; y < FSavedRect.Bottom; ++y) {
      const platform::TColor32* row = FCorrected.PixelPtr(FSavedRect.Left, y);
      FSaved.insert(FSaved.end(), row, row + FSavedRect.Width());
    }
    album::CorrectRedEye(FCorrected, r.Left, r.Top, r.Width(), r.Height());
  }
  // Both places changed: the old one was restored, the new one corrected.
  FLevels.Update(before);
  FLevels.Update(FSavedRect);
}

void TRetouchPicture::PutBackPreview() {
  auto saved = FSaved.cbegin();
  for (int y = FSavedRect.Top; y < FSavedRect.Bottom && saved != FSaved.cend(); ++y) {
    std::copy_n(saved, FSavedRect.Width(), FCorrected.PixelPtr(FSavedRect.Left, y));
    saved += FSavedRect.Width();
  }
  FSaved.clear();
}

void TRetouchPicture::Render(const platform::TRect& paintBox, const platform::TRect& visible,
                             platform::TBitmap32& view) const {
  view.SetSizeForOverwrite(visible.Width(), visible.Height());
  if (Empty() || visible.IsEmpty()) return;
  // Page coordinates become the view's own: paintBox.Left 100 with visible.Left 140 gives -40, so
  // the first 40 stretched columns fall left of the view.
  const platform::TRect target{paintBox.Left - visible.Left, paintBox.Top - visible.Top,
                               paintBox.Right - visible.Left, paintBox.Bottom - visible.Top};
  const platform::TBitmap32& level = FLevels.For(paintBox.Width(), paintBox.Height());
  view.Draw(target, level.BoundsRect(), level);
}

}  // namespace editor
