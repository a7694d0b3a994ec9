#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/bitmap32.h"

namespace engine {

// The device-independent bitmap that a metafile record carries: its info header and colour
// table at [infoOffset, infoOffset + infoSize) and its pixels at [bitsOffset, bitsOffset +
// bitsSize) of the record. Opaque, as the device copies it. Raises EMetafileError for parts
// outside the record, pixels missing from it, more than maxPixels pixels or undecodable data.
// The bytes of a packed bitmap's info header, colour table and colour masks, the pixels
// following them. Raises EMetafileError when they do not fit in dib.
uint32_t MetafileDibInfoSize(std::string_view dib);

platform::TBitmap32 ReadMetafileDib(std::string_view record, uint32_t infoOffset, uint32_t infoSize,
                                    uint32_t bitsOffset, uint32_t bitsSize, size_t maxPixels);

}  // namespace engine
