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
// Writes an 8-bit RGB TIFF with LZW compression at the stream's position (alpha is dropped);
// a resolution of 0 writes none.
void SaveBitmap32ToLzwTiffStream(const platform::TBitmap32& bitmap, platform::TStream& stream,
                                 int xDpi = 0, int yDpi = 0);

}  // namespace foundation
