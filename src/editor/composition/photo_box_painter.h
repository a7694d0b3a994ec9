#pragma once

#include "editor/composition/tile_photo.h"
#include "platform/color32.h"
#include "platform/geometry.h"

namespace editor {

// Draws a tile's photo box: the thumbnail turned by the tile's rotation, fitted into the box
// keeping its shape, centred on the tile's colour and framed in black.
class TPhotoBoxPainter {
 public:
  struct TFit {
    int Width = 0;
    int Height = 0;
  };

  // A landscape picture takes the box width first, any other the box height; the side that
  // then overflows takes the box instead (halves to the even neighbour).
  static TFit Fit(int boxWidth, int boxHeight, int width, int height);
  // Where a picture of that fit sits in the box.
  static platform::TPoint Offset(int boxWidth, int boxHeight, const TFit& fit);

  // Paints the whole box; an unreadable photo leaves it filled and framed, nothing more.
  static void Paint(TTilePhoto& photo, platform::TBitmap32& box, platform::TColor32 fill);
  // The same for a picture of its own, turned by rotation.
  static void PaintPicture(const platform::TBitmap32& picture, int rotation,
                           platform::TBitmap32& box, platform::TColor32 fill);
  // The picture resampled linearly to fit into width x height.
  static platform::TBitmap32 Fitted(const platform::TBitmap32& picture, int width, int height);
  // The bitmap turned by a quarter-turn rotation (0, 90, 180, 270).
  static void Turn(platform::TBitmap32& bitmap, int rotation);
};

}  // namespace editor
