/*
 * Turns, scales and centres a picture in a box, then draws a one-pixel black border over it. Paint
 * gets the tile's thumbnail and hands a readable one to PaintPicture, which chains Turn, Fit,
 * Offset and StretchInto. Fitted shares the sizing but returns a bitmap of its own, without turn,
 * fill or frame.
 */
#include "editor/composition/photo_box_painter.h"

#include "editor/composition/composition_counts.h"
#include "engine/pixels/bitmap_utils.h"
#include "platform/resamplers.h"
#include "platform/stretch_transfer.h"

namespace editor {

namespace {

// The other side of a picture scaled so that one side takes length.
int Scaled(int length, int side, int otherSide) {
  return NearestEven(static_cast<float>(length) / static_cast<float>(side) *
                     static_cast<float>(otherSide));
}

void FrameBlack(platform::TBitmap32& box) {
  const int w = box.Width(), h = box.Height();
  box.FillRectS({0, 0, w, 1}, platform::clBlack32);
  box.FillRectS({0, h - 1, w, h}, platform::clBlack32);
  box.FillRectS({0, 0, 1, h}, platform::clBlack32);
  box.FillRectS({w - 1, 0, w, h}, platform::clBlack32);
}

void StretchInto(platform::TBitmap32& target, const platform::TRect& rect,
                 const platform::TBitmap32& picture) {
  // A very narrow picture can round to a zero side; nothing is drawn then.
  if (picture.Empty() || rect.Width() <= 0 || rect.Height() <= 0) return;
  platform::StretchTransfer(target, rect, target.BoundsRect(), picture, picture.BoundsRect(),
                            platform::TLinearResampler(), platform::dmOpaque);
}

}  // namespace

// A 300 x 200 picture in a 200 x 100 box first becomes 200 x 133, which is too high, so it ends as
// 150 x 100. A side of zero or less gives a 0 x 0 fit and keeps Scaled from dividing by zero.
TPhotoBoxPainter::TFit TPhotoBoxPainter::Fit(int boxWidth, int boxHeight, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  TFit fit;
  if (height < width) {
    fit = {boxWidth, Scaled(boxWidth, width, height)};
    if (fit.Height > boxHeight) fit = {Scaled(boxHeight, height, width), boxHeight};
  } else {
    fit = {Scaled(boxHeight, height, width), boxHeight};
    if (fit.Width > boxWidth) fit = {boxWidth, Scaled(boxWidth, width, height)};
  }
  return fit;
}

platform::TPoint TPhotoBoxPainter::Offset(int boxWidth, int boxHeight, const TFit& fit) {
  return {(boxWidth - fit.Width) / 2, (boxHeight - fit.Height) / 2};
}

void TPhotoBoxPainter::Turn(platform::TBitmap32& bitmap, int rotation) {
  if (rotation == 90)
    engine::RotateBitmap32Right(bitmap);
  else if (rotation == 180)
    engine::RotateBitmap32By180(bitmap);
  else if (rotation == 270)
    engine::RotateBitmap32Left(bitmap);
}

void TPhotoBoxPainter::Paint(TTilePhoto& photo, platform::TBitmap32& box, platform::TColor32 fill) {
  // Must come before the test of Unreadable, since loading the thumbnail is what sets that flag.
  const platform::TBitmap32& thumbnail = photo.GetThumbnail();
  if (photo.Unreadable) {
    box.Clear(fill);
    FrameBlack(box);
    return;
  }
  PaintPicture(thumbnail, photo.Rotation, box, fill);
}

void TPhotoBoxPainter::PaintPicture(const platform::TBitmap32& picture, int rotation,
                                    platform::TBitmap32& box, platform::TColor32 fill) {
  box.Clear(fill);
  platform::TBitmap32 turned;
  // Turn works in place, hence the copy. It must precede Fit, because 90 and 270 swap the sides.
  turned.Assign(picture);
  Turn(turned, rotation);
  const TFit fit = Fit(box.Width(), box.Height(), turned.Width(), turned.Height());
  const platform::TPoint at = Offset(box.Width(), box.Height(), fit);
  StretchInto(box, {at.X, at.Y, at.X + fit.Width, at.Y + fit.Height}, turned);
  // Drawn last, or the picture would cover the frame where it reaches the box edges.
  FrameBlack(box);
}

platform::TBitmap32 TPhotoBoxPainter::Fitted(const platform::TBitmap32& picture, int width,
                                             int height) {
  const TFit fit = Fit(width, height, picture.Width(), picture.Height());
  platform::TBitmap32 fitted(fit.Width, fit.Height);
  StretchInto(fitted, fitted.BoundsRect(), picture);
  return fitted;
}

}  // namespace editor
