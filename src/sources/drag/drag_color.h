#pragma once

#include "platform/bitmap32.h"
#include "platform/color32.h"
#include "sources/drag/drag_start.h"

namespace sources {

// The colour swatch of the background tools: a colour or a gradient preview the size of its
// panel, dragged onto a page to become its background.
class TDragColor {
 public:
  static constexpr const char* kHint = "Arrastrar al fondo de la página";

  TDragColor(int width, int height);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // The panel's new size; the swatch follows at the next colour or bitmap.
  void SetSize(int width, int height);
  // The swatch filled with the colour, made opaque.
  void SetColor(platform::TColor color);
  // The swatch becomes the bitmap stretched to the panel (a gradient preview).
  void SetBitmap(const platform::TBitmap32& bitmap);
  const platform::TBitmap32& Swatch() const { return FSwatch; }
  // The swatch stretched into the whole target.
  void PaintTo(platform::TBitmap32& target) const;
  TDragStart& Drag() { return FDrag; }
  const TDragStart& Drag() const { return FDrag; }

 private:
  int FWidth;
  int FHeight;
  platform::TBitmap32 FSwatch;
  TDragStart FDrag;
};

}  // namespace sources
