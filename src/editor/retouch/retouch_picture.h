#pragma once

#include <optional>
#include <vector>

#include "album/effects/red_eye_effect.h"
#include "editor/retouch/picture_levels.h"
#include "platform/bitmap32.h"

namespace editor {

// The retouch view's pictures. The photo as loaded stays untouched; its corrected copy carries
// the accepted areas and is rebuilt only when they change. The open selection's correction goes
// onto that copy in place, the pixels it covered kept aside to be put back when it moves, so
// neither a pan nor a moved selection copies or corrects the whole photo again. Rendering
// stretches only the part of the zoomed copy that the page shows, from the copy's halved level
// nearest the zoomed size.
class TRetouchPicture {
 public:
  void Load(const platform::TBitmap32& photo, const album::TRedEyeList& areas);
  void SetAreas(const album::TRedEyeList& areas);
  // The open selection's area, corrected after the accepted ones; none when it closed.
  void SetPreview(const std::optional<album::TRedEyeEffect>& area);

  bool Empty() const { return FPhoto.Empty(); }
  int Width() const { return FPhoto.Width(); }
  int Height() const { return FPhoto.Height(); }
  const platform::TBitmap32& Corrected() const { return FCorrected; }

  // The visible part of the copy stretched over paintBox (page pixels) into view, which takes
  // the visible rectangle's size.
  void Render(const platform::TRect& paintBox, const platform::TRect& visible,
              platform::TBitmap32& view) const;

 private:
  void PutBackPreview();

  platform::TBitmap32 FPhoto;
  platform::TBitmap32 FCorrected;
  TPictureLevels FLevels;
  std::optional<album::TRedEyeEffect> FPreview;
  // The copy's pixels under the preview before it was corrected, and where they go.
  platform::TRect FSavedRect;
  std::vector<platform::TColor32> FSaved;
};

}  // namespace editor
