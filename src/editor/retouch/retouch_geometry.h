#pragma once

#include "album/effects/red_eye_effect.h"
#include "platform/geometry.h"

namespace editor {

// Where the retouch view shows the photo: the editor page (PW x PH pixels), the photo (W x H)
// and the paint box, the zoomed photo's rectangle in the page's pixels. Zooming keeps the box
// about its centre; panning keeps a box larger than the page covering it and a smaller one
// centred. Zooming in stops at 16 times the fitted size, so a view never grows without bound.
class TRetouchGeometry {
 public:
  static constexpr double kZoomStep = 1.1;
  static constexpr int kMaxZoom = 16;

  void SetPage(int width, int height) { FPage = {width, height}; }
  void SetPicture(int width, int height) { FPicture = {width, height}; }
  int PageWidth() const { return FPage.X; }
  int PageHeight() const { return FPage.Y; }

  const platform::TRect& PaintBox() const { return FBox; }
  // The part of the paint box inside the page: all that is drawn.
  platform::TRect Visible() const;

  // The whole photo in the page, centred ("Reset zoom"); an empty box without a photo.
  void Fit();
  // False, changing nothing, when the next step would pass 16 times the fitted size. Neither
  // zoom changes an empty box.
  bool ZoomIn();
  void ZoomOut();
  // Moves the box by the pointer's travel within the clamps; false when it stayed.
  bool Pan(int dx, int dy);

  // The red-eye area of a selection in the page's pixels: its rectangle on the photo as
  // fractions of W and H.
  album::TRedEyeEffect AreaOf(const platform::TRect& selection) const;
  // Where a selection dragged by (dx, dy) goes: kept on the visible photo, the far edge winning
  // when the selection is wider than it.
  platform::TPoint SelectionPlace(const platform::TRect& selection, int dx, int dy) const;
  // A new selection: a quarter of the page wide, 15 to 10, in the page's middle.
  platform::TRect NewSelection() const;

 private:
  platform::TRect Fitted() const;

  platform::TPoint FPage;
  platform::TPoint FPicture;
  platform::TRect FBox;
};

}  // namespace editor
