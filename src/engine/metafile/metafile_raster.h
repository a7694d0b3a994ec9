#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/bitmap32.h"
#include "platform/geometry.h"

namespace engine {

// The ternary raster operation of index rop (the truth table in bits 16..23 of a raster
// operation code: bit 4 P + 2 S + D) on 24-bit colours, bit by bit.
uint32_t TernaryRop(uint8_t rop, uint32_t d, uint32_t s, uint32_t p);

// What a run of raster operations onto one rectangle makes of each of its pixels. The
// operations work bit by bit, so each colour bit ends up constant, kept or inverted: a pixel is
// held as its results over a black and over a white destination, and a destination D becomes
// (OverBlack & ~D) | (OverWhite & D). Pixels that keep the destination or cover it with one
// colour make a picture with alpha; others need the destination.
class TMetafileRaster {
 public:
  // Every pixel keeps the destination.
  TMetafileRaster(int width, int height);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }

  // One more operation: the operation of each pixel (x, y), with the source pixel (none
  // without a source; it is of this raster's size) and the pattern colour (0x00RRGGBB).
  void Apply(const std::function<uint8_t(int x, int y)>& ropAt, const platform::TBitmap32* source,
             uint32_t pattern);

  // The same result as a picture with alpha (transparent where the destination is kept), when
  // no pixel depends on the destination otherwise.
  std::optional<platform::TBitmap32> Picture() const;

  // The result for the destination pixel d under source pixel (x, y): opaque where constant,
  // else of d's alpha.
  platform::TColor32 Over(int x, int y, platform::TColor32 d) const;

 private:
  size_t At(int x, int y) const { return size_t(y) * size_t(FWidth) + size_t(x); }

  int FWidth, FHeight;
  std::vector<uint32_t> FOverBlack, FOverWhite;
};

}  // namespace engine
