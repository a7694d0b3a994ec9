#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/bitmap32.h"

namespace engine {

// How a camera stored a photo relative to the way it was taken: the EXIF orientation tag (274)
// of the first image, 1 to 8. 1 is upright; 6 and 8 are the usual sideways phone photos.
constexpr int kUprightOrientation = 1;

// The orientation in the data of a JPEG APP1 marker ("Exif\0\0" and a TIFF block); 1 when the
// marker holds no EXIF block, no orientation tag or a value outside 1 to 8.
int ExifOrientation(const uint8_t* app1, size_t length);

// Orientations 5 to 8 store the picture turned a quarter: its upright size swaps the sides.
bool OrientationSwapsSides(int orientation);

// Turns and mirrors the bitmap from the stored orientation into the upright picture, as a viewer
// shows it; 1 and unknown values leave it alone.
void TurnUpright(platform::TBitmap32& bitmap, int orientation);

}  // namespace engine
