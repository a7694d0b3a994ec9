#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/bitmap32.h"
#include "platform/stream.h"

namespace engine {

// How a PNG marks transparency: not at all, one transparent colour (a tRNS colour, or a palette
// with exactly one fully transparent entry), or per pixel (an alpha channel or a palette with
// other alpha values).
enum class TPngTransparency { ptmNone, ptmBit, ptmPartial };

struct TPngInfo {
  int ColorType =
      0;  // as stored: 0 grey, 2 truecolour, 3 palette, 4 grey + alpha, 6 truecolour + alpha
  TPngTransparency Transparency = TPngTransparency::ptmNone;
  platform::TColor32 TransparentColor = 0;  // opaque; for ptmBit
};

// Decodes the PNG at the stream's position into the bitmap: every colour type and depth becomes
// 8-bit B, G, R, A with the file's transparency (tRNS included) as alpha. Errors of the decoder
// raise ERasterError with its message; a size past the pixel cap raises ESetsize.
TPngInfo ReadPngToBitmap32(platform::TStream& stream, platform::TBitmap32& bitmap);

// The ICC profile of the PNG's iCCP chunk at the stream's position; raises ERasterError for a
// damaged file.
bool ReadPngIccProfile(platform::TStream& stream, std::vector<uint8_t>& profile);

// Loads a PNG and reports whether it has transparency. Opaque pictures get alpha 0 (callers
// draw them opaque); with one transparent colour the pixels stay opaque and the colour becomes
// the bitmap's outer colour; partial transparency keeps each pixel's alpha, palettes included.
// With setDrawMode the bitmap draws opaque or blended to match.
bool LoadPngStreamToBitmap32(platform::TBitmap32& bitmap, platform::TStream& stream,
                             bool setDrawMode);
bool LoadPngFileToBitmap32(platform::TBitmap32& bitmap, const std::filesystem::path& fileName,
                           bool setDrawMode);

// The zlib level of writers that no stored behaviour fixes: a few times faster than libpng's
// default, for a file a tenth larger.
inline constexpr int kFastPngLevel = 3;

// Writes an 8-bit truecolour PNG, with an alpha channel when asked, at a zlib level (0..9), its
// rows filtered as libpng does by default. Level 9 bounds zlib's search for matches (see
// png_writer.cpp), so that it takes about twice libpng's default time, not thirty.
void SaveBitmap32ToPngStream(const platform::TBitmap32& bitmap, platform::TStream& stream,
                             bool withAlpha, int compressionLevel);
// Replaces the file only once the whole picture is encoded.
void SaveBitmap32ToPngFile(const platform::TBitmap32& bitmap, const std::filesystem::path& fileName,
                           bool withAlpha, int compressionLevel);

}  // namespace engine
