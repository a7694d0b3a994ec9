#pragma once

#include <memory>

#include "platform/bitmap32.h"
#include "sources/drag/drag_image.h"
#include "sources/drag/drag_start.h"

namespace sources {

class TDragObjectEx;

// A toolbox button without caption that starts a drag: its picture and its size.
class TDragButton {
 public:
  TDragButton(const platform::TBitmap32& picture, int width, int height);
  virtual ~TDragButton() = default;

  const platform::TBitmap32& Picture() const { return FPicture; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // The button's size with its picture centred, as the drag shows it.
  TDragImage DragImage() const;
  TDragStart& Drag() { return FDrag; }
  const TDragStart& Drag() const { return FDrag; }
  // The drag object a drag of this button carries.
  virtual std::unique_ptr<TDragObjectEx> NewDragObject() const = 0;

 private:
  platform::TBitmap32 FPicture;
  int FWidth;
  int FHeight;
  TDragStart FDrag;
};

}  // namespace sources
