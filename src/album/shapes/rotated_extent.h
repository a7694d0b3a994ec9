#pragma once

namespace album {

// The box a frame of width W and height H covers when turned by its angle about its top-left
// corner, relative to that corner, in whole millimetres: the placement rules and the fold and
// margin alerts test this box, not the frame's own rectangle.
struct TRotatedExtent {
  float MinX = 0;
  float MaxX = 0;
  float MinY = 0;
  float MaxY = 0;

  // The corners (W, 0), (W, H), (0, H) and (0, 0) turned by 360 - angle degrees, each rounded;
  // the stored angles were turned with 57.3 degrees to the radian, and so are these.
  static TRotatedExtent Of(float width, float height, float angle);
  // The same for the box's size first rounded to whole millimetres, as texts, vector shapes and
  // calendars turn it.
  static TRotatedExtent OfWholeMillimetres(float width, float height, float angle);
};

}  // namespace album
