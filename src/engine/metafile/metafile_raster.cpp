/*
 * Runs every raster operation twice per pixel, against a destination that began black and one that
 * began white. Apply feeds its earlier results back in as the destination, so calls must come in
 * drawing order. Picture and Over only read the two buffers: Picture gives up if a pixel inverts
 * or mixes the destination, while Over resolves such pixels against a given one.
 */
#include "engine/metafile/metafile_raster.h"

#include <utility>

namespace engine {

namespace {

constexpr uint32_t kRgb = 0xFFFFFF;

// Transparent pixels take the colour of an opaque neighbour, so that a stretched picture does
// not fade its edges towards the colour they happened to hold.
void BleedIntoTransparent(platform::TBitmap32& picture) {
  // Reading from a copy keeps a colour from spreading further than one pixel.
  const platform::TBitmap32 before(picture);
  const int w = picture.Width(), h = picture.Height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (before.Pixel(x, y) != 0) continue;
      for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}})
        if (nx >= 0 && ny >= 0 && nx < w && ny < h && before.Pixel(nx, ny) != 0) {
          // Alpha stays 0, so the pixel remains invisible.
          picture.SetPixel(x, y, before.Pixel(nx, ny) & kRgb);
          break;
        }
    }
}

}  // namespace

uint32_t TernaryRop(uint8_t rop, uint32_t d, uint32_t s, uint32_t p) {
  uint32_t result = 0;
  // Bit i of rop selects one P, S, D combination: 0x5A sets bits 1, 3, 4 and 6, giving p ^ d.
  for (int i = 0; i < 8; ++i)
    if (rop >> i & 1) result |= (i & 4 ? p : ~p) & (i & 2 ? s : ~s) & (i & 1 ? d : ~d);
  return result & kRgb;
}

TMetafileRaster::TMetafileRaster(int width, int height)
    : FWidth(width),
      FHeight(height),
      FOverBlack(size_t(width) * size_t(height), 0),
      FOverWhite(size_t(width) * size_t(height), kRgb) {}

void TMetafileRaster::Apply(const std::function<uint8_t(int, int)>& ropAt,
                            const platform::TBitmap32* source, uint32_t pattern) {
  for (int y = 0; y < FHeight; ++y)
    for (int x = 0; x < FWidth; ++x) {
      const uint8_t rop = ropAt(x, y);
      const uint32_t s = source ? source->Pixel(x, y) & kRgb : 0;
      const size_t i = At(x, y);
      FOverBlack[i] = TernaryRop(rop, FOverBlack[i], s, pattern);
      FOverWhite[i] = TernaryRop(rop, FOverWhite[i], s, pattern);
    }
}

std::optional<platform::TBitmap32> TMetafileRaster::Picture() const {
  platform::TBitmap32 picture(FWidth, FHeight);
  for (int y = 0; y < FHeight; ++y)
    for (int x = 0; x < FWidth; ++x) {
      const uint32_t black = FOverBlack[At(x, y)], white = FOverWhite[At(x, y)];
      // Equal results mean the destination has no influence; an inverted pixel holds 0xFFFFFF and
      // 0, and yields nullopt.
      if (black == white)
        picture.SetPixel(x, y, 0xFF000000u | black);
      else if (black == 0 && white == kRgb)
        picture.SetPixel(x, y, 0);
      else
        return std::nullopt;
    }
  BleedIntoTransparent(picture);
  return picture;
}

platform::TColor32 TMetafileRaster::Over(int x, int y, platform::TColor32 d) const {
  const uint32_t black = FOverBlack[At(x, y)], white = FOverWhite[At(x, y)];
  if (black == white) return 0xFF000000u | black;
  // Clear bits of d choose from black, set bits from white.
  return (d & ~kRgb) | (black & ~d & kRgb) | (white & d);
}

}  // namespace engine
