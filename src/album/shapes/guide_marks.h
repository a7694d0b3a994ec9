#pragma once

#include "engine/shapes/dtp_shape.h"
#include "platform/affine_transformation.h"
#include "platform/bitmap32.h"
#include "platform/color32.h"
#include "platform/geometry.h"

namespace album {

// The document's guide marks over a shape on screen, anchored at the shape's top-left corner:
// a half-transparent checkerboard of 8 x 8 pixel squares, or a grid or dots every grid step.
//
//   TGuideMarks::PaintPattern(target, {left, top, right, bottom});
class TGuideMarks {
 public:
  TGuideMarks() = delete;

  static constexpr platform::TColor32 kPatternLight = 0x80FFFFFF;
  static constexpr platform::TColor32 kPatternDark = 0x80B0B0B0;
  static constexpr int kPatternSquare = 8;

  // Combines the checkerboard over r clipped to the target, in the target's combine mode;
  // r's top-left pixel is dark.
  static void PaintPattern(platform::TBitmap32& target, const platform::TRect& r);
  // The same with the rows combined by the vector unit given (the best the CPU has above); every
  // unit gives the same pixels.
  static void PaintPattern(platform::TBitmap32& target, const platform::TRect& r,
                           platform::TVectorUnit unit);
  // Lines at every whole grid step inside the shape, leaving a pixel free at the ends.
  static void PaintGrid(platform::TBitmap32& target, const engine::TdtpShape& shape, float grid,
                        platform::TColor32 color);
  // A pixel at every crossing of the grid steps, up to the shape's far edges.
  static void PaintDots(platform::TBitmap32& target, const engine::TdtpShape& shape, float grid,
                        platform::TColor32 color);
  // Marks closer together than a device pixel would only grey the shape, and could be millions.
  static bool Visible(const engine::TdtpShape& shape, float grid);
};

}  // namespace album
