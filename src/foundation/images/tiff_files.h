#pragma once

#include <cstdint>
#include <vector>

#include "foundation/images/picture_decoder.h"
#include "platform/bitmap32.h"
#include "platform/stream.h"

namespace foundation {

// The TIFF pieces the image file helpers need beyond the engine's TIFF reader. Readers start at
// the stream's position and put it back; library errors raise EPictureDecode.

// The first page's stored size.
TPictureSize ReadTiffSize(platform::TStream& stream);
// The first page's ICC profile (tag 34675); false when there is none.
bool ReadTiffIccProfile(platform::TStream& stream, std::vector<uint8_t>& profile);
// The first page of a CMYK TIFF (8-bit samples in strips, side by side) as ink: each pixel's
// four bytes hold C, M, Y and K in memory order, 0 no ink to 255 full ink, for a colour profile
// to turn into colours. False, with nothing read, for a TIFF of other colours or layout.
bool LoadTiffStreamToInk(platform::TStream& stream, platform::TBitmap32& bitmap);
// Writes an 8-bit RGB TIFF with LZW compression at the stream's position (alpha is dropped);
// a resolution of 0 writes none.
void SaveBitmap32ToLzwTiffStream(const platform::TBitmap32& bitmap, platform::TStream& stream,
                                 int xDpi = 0, int yDpi = 0);

}  // namespace foundation
