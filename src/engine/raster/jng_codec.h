#pragma once

// JNG datastreams: a JPEG picture for the colours (JDAT) and an optional alpha channel, stored
// either as PNG-compressed grey samples (IDAT) or as a greyscale JPEG (JDAA), between JHDR and
// IEND.

#include "engine/raster/png_chunk.h"
#include "platform/bitmap32.h"
#include "platform/stream.h"

namespace engine {

// Decodes the datastream that begins with the JHDR chunk already read, up to its IEND, leaving
// the stream after it. Raises ERasterError "Image file is corrupted" for any fault.
platform::TBitmap32 DecodeJngDatastream(const TPngChunk& jhdr, platform::TStream& stream);

// Writes a whole JNG file (signature included): colour with 8-bit alpha, the colours as a JPEG
// of the given quality, the alpha PNG-compressed.
void EncodeJng(const platform::TBitmap32& bitmap, platform::TStream& stream, int quality);

}  // namespace engine
