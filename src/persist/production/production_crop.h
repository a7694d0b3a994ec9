#pragma once

#include "persist/production/shape_data.h"
#include "platform/geometry.h"

namespace persist {

// Which part of a source picture a production image shows and at what pixel size: the frame's
// print size at the page's resolution, and the rectangle of the source that the frame's zoom and
// crop origin select.
class TProductionCrop {
 public:
  // sourceWidth x sourceHeight: the source's pixels; shape sizes in millimetres.
  TProductionCrop(int sourceWidth, int sourceHeight, float shapeWidth, float shapeHeight, int dpi,
                  const TshapeData& shape);

  int OutputWidth() const { return FOutputWidth; }
  int OutputHeight() const { return FOutputHeight; }
  const platform::TRect& Rect() const { return FRect; }

  // A photo never gets enlarged: when it has fewer pixels than the output, the output comes
  // down to the photo's own pixels with the frame's proportions.
  void CapToPixels(int width, int height);

 private:
  int FOutputWidth = 1;
  int FOutputHeight = 1;
  platform::TRect FRect;
};

}  // namespace persist
