/*
 * Works out the zoomed photo's rectangle on the page and converts selections between page pixels
 * and fractions of the photo. Page and picture sizes only take effect on the box once Fit is
 * called; zooming and panning then change that box step by step. Left and top are computed per
 * axis, so one axis may be centred while the other runs past the page. Sizes are rounded to whole
 * pixels at each step.
 */
#include "editor/retouch/retouch_geometry.h"

#include <algorithm>

#include "editor/retouch/cropper.h"
#include "platform/delphi_math.h"

namespace editor {
namespace {

int Nearest(double value) { return static_cast<int>(platform::DelphiRound(value)); }

platform::TRect Box(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

// Zooming out, per axis: a box that fits is centred, one still larger than the page keeps
// covering it.
int ShrunkStart(int start, int length, int page) {
  if (length <= page) return (page - length) / 2;
  if (start > 0) return 0;
  // With a page of 100 and a length of 120, a start of -30 would end at 90 and leave a gap, so it
  // becomes -20.
  return start + length >= page ? start : page - length;
}

// Panning, per axis: a box larger than the page stays over it, a smaller one centred.
int PannedStart(int start, int length, int page) {
  if (length <= page) return (page - length) / 2;
  // The test above also keeps the clamp valid: its lower bound is below 0 only while the box is
  // longer than the page.
  return std::clamp(start, page - length, 0);
}

}  // namespace

platform::TRect TRetouchGeometry::Visible() const {
  return platform::IntersectRect(FBox, {0, 0, FPage.X, FPage.Y});
}

platform::TRect TRetouchGeometry::Fitted() const {
  const double w = FPicture.X, h = FPicture.Y;
  const int pw = FPage.X, ph = FPage.Y;
  int width, height;
  // The photo's longer side is tried against the page first, and the other side takes over if the
  // result is too large. A 1000 x 900 photo on an 800 x 600 page first gives 800 x 720, then 667 x
  // 600.
  if (h < w) {
    width = pw;
    height = Nearest(pw / w * h);
    if (height > ph) {
      height = ph;
      width = Nearest(ph / h * w);
    }
  } else {
    height = ph;
    width = Nearest(ph / h * w);
    if (width > pw) {
      width = pw;
      height = Nearest(pw / w * h);
    }
  }
  return Box((pw - width) / 2, (ph - height) / 2, width, height);
}

void TRetouchGeometry::Fit() {
  FBox = FPicture.X > 0 && FPicture.Y > 0 ? Fitted() : platform::TRect{};
}

bool TRetouchGeometry::ZoomIn() {
  if (FBox.IsEmpty()) return false;
  const int width = Nearest(FBox.Width() * kZoomStep);
  const int height = Nearest(FBox.Height() * kZoomStep);
  const platform::TRect fitted = Fitted();
  // The enlarged size is tested before the box is touched, so a refused step leaves it as it was.
  // With a fitted width of 800 the limit is 12800.
  if (width > kMaxZoom * fitted.Width() || height > kMaxZoom * fitted.Height()) return false;
  // Dividing by the step recovers the former width, and half the growth goes to each side: from
  // 800 at left 0 to 880 at left -40.
  const int left = Nearest(FBox.Left - (width - width / kZoomStep) / 2);
  const int top = Nearest(FBox.Top - (height - height / kZoomStep) / 2);
  FBox = Box(left, top, width, height);
  return true;
}

void TRetouchGeometry::ZoomOut() {
  if (FBox.IsEmpty()) return;
  const int width = Nearest(FBox.Width() / kZoomStep);
  const int height = Nearest(FBox.Height() / kZoomStep);
  FBox = Box(ShrunkStart(FBox.Left, width, FPage.X), ShrunkStart(FBox.Top, height, FPage.Y), width,
             height);
}

bool TRetouchGeometry::Pan(int dx, int dy) {
  const platform::TRect moved =
      Box(PannedStart(FBox.Left + dx, FBox.Width(), FPage.X),
          PannedStart(FBox.Top + dy, FBox.Height(), FPage.Y), FBox.Width(), FBox.Height());
  // Lets the caller skip a repaint when the clamps absorb the whole movement.
  if (moved == FBox) return false;
  FBox = moved;
  return true;
}

// Offsets and sides are rounded to whole photo pixels before they become fractions. With a
// 4000-wide photo in an 800-wide box at 0, a selection at 300 and 200 wide gives 1500 / 4000 =
// 0.375 and 1000 / 4000 = 0.25. The box must not be empty, as its sides are divisors.
album::TRedEyeEffect TRetouchGeometry::AreaOf(const platform::TRect& selection) const {
  const float w = static_cast<float>(FPicture.X), h = static_cast<float>(FPicture.Y);
  const float sx = w / static_cast<float>(FBox.Width());
  const float sy = h / static_cast<float>(FBox.Height());
  const auto pixels = [](int length, float scale) {
    return static_cast<float>(Nearest(static_cast<double>(length * scale)));
  };
  return album::TRedEyeEffect(
      0, 0, pixels(selection.Left - FBox.Left, sx) / w, pixels(selection.Top - FBox.Top, sy) / h,
      pixels(selection.Width(), sx) / w, pixels(selection.Height(), sy) / h);
}

platform::TPoint TRetouchGeometry::SelectionPlace(const platform::TRect& selection, int dx,
                                                  int dy) const {
  const auto place = [](int start, int delta, int length, int boxStart, int boxLength, int page) {
    // The near limit is applied first and the far one last, so the far one prevails. On a page and
    // box of 800, a selection 200 wide at 500 dragged by 150 reaches 650 and is held at 600.
    const int raised = std::max(start + delta, std::max(boxStart, 0));
    return std::min(raised, std::min(page, boxStart + boxLength) - length);
  };
  return {place(selection.Left, dx, selection.Width(), FBox.Left, FBox.Width(), FPage.X),
          place(selection.Top, dy, selection.Height(), FBox.Top, FBox.Height(), FPage.Y)};
}

platform::TRect TRetouchGeometry::NewSelection() const {
  // Depends on the page alone, not on the zoom: an 800 x 600 page gives 200 x 133 at (300, 233).
  const int width = FPage.X / 4;
  const int height =
      Nearest(static_cast<double>(width) * TCropper::kAspectHeight / TCropper::kAspectWidth);
  return Box((FPage.X - width) / 2, (FPage.Y - height) / 2, width, height);
}

}  // namespace editor
