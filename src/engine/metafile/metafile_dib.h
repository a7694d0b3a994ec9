#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/bitmap32.h"

namespace engine {

// The device-independent bitmap that a metafile record carries: its info header and colour
// table at [infoOffset, infoOffset + infoSize) and its pixels at [bitsOffset, bitsOffset +
// bitsSize) of the record. Opaque, as the device copies it, unless keepAlpha. Raises EMetafileError
// for parts outside the record, pixels missing from it, more than maxPixels pixels or undecodable
// data. The bytes of a packed bitmap's info header, colour table and colour masks, the pixels
// following them. Raises EMetafileError when they do not fit in dib.
uint32_t MetafileDibInfoSize(std::string_view dib);

platform::TBitmap32 ReadMetafileDib(std::string_view record, uint32_t infoOffset, uint32_t infoSize,
                                    uint32_t bitsOffset, uint32_t bitsSize, size_t maxPixels,
                                    bool keepAlpha = false);

// A monochrome mask bitmap: which pixels hold the bit 1, rows counted from the top. A mask
// smaller than what it covers repeats.
struct TMetafileMask {
  int Width = 0, Height = 0;
  std::vector<bool> Set;

  bool At(int x, int y) const {
    const int mx = (x % Width + Width) % Width, my = (y % Height + Height) % Height;
    return Set[size_t(my) * size_t(Width) + size_t(mx)];
  }
};

// The mask a record carries, as ReadMetafileDib takes a bitmap; raises EMetafileError as it
// does, and for a mask of more than one bit per pixel or compressed.
TMetafileMask ReadMetafileMask(std::string_view record, uint32_t infoOffset, uint32_t infoSize,
                               uint32_t bitsOffset, uint32_t bitsSize, size_t maxPixels);

}  // namespace engine
