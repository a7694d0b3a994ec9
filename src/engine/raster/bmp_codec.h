#pragma once

#include <stdexcept>

#include "platform/bitmap32.h"
#include "platform/stream.h"

namespace engine {

// Data that is no readable bitmap: "Bitmap image is not valid".
class EInvalidGraphic : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a Windows or OS/2 bitmap at the stream's position: 1, 4, 8, 16, 24 and 32 bits per pixel,
// RLE4 and RLE8, bit fields, bottom-up and top-down rows. 32-bit pixels keep their fourth byte
// as alpha unless it is 0 throughout (writers that leave it unused). Leaves the stream after the
// pixel data.
void LoadBmpFromStream(platform::TStream& stream, platform::TBitmap32& bitmap);

// Writes a bitmap with an info header and bottom-up rows at the stream's position: 32 bits per
// pixel (B, G, R, A) or 24 (alpha dropped).
void SaveBmpToStream(platform::TStream& stream, const platform::TBitmap32& bitmap,
                     int bitsPerPixel = 32);

}  // namespace engine
