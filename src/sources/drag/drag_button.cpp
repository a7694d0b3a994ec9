/*
 * Draws the picture a toolbox button shows while it is dragged.
 */
#include "sources/drag/drag_button.h"

namespace sources {

TDragButton::TDragButton(const platform::TBitmap32& picture, int width, int height)
    : FPicture(picture), FWidth(width), FHeight(height) {}

TDragImage TDragButton::DragImage() const {
  TDragImage image;
  image.Image.SetSize(FWidth, FHeight);
  image.Image.Clear(platform::clTransparent32);
  // A 24 wide picture on a 32 wide button starts at 4; a wider picture gets a negative start.
  image.Image.Draw((FWidth - FPicture.Width()) / 2, (FHeight - FPicture.Height()) / 2, FPicture);
  return image;
}

}  // namespace sources
