#pragma once

#include <string>

#include "platform/bitmap32.h"
#include "platform/geometry.h"

namespace editor {

// The photo a picker tile's magnifier shows beside the tile: decoded no larger than needed,
// turned as the tile shows it and fitted into 500 x 500.
class TEnlargedPhoto {
 public:
  static constexpr int kSide = 500;
  static constexpr int kGap = 10;

  // A JPEG larger than 1000, 2000 or 4000 pixels on a side decodes at 1/2, 1/4 or 1/8.
  static int JpegScale(int width, int height);
  static platform::TBitmap32 Load(const std::string& path, int rotation);
  // The panel's top left: kGap right of the tile's right edge, level with the tile, moved up
  // when it would pass the form's bottom.
  static platform::TPoint Placement(const platform::TRect& tile, int panelHeight, int formHeight);
};

}  // namespace editor
