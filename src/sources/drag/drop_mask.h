#pragma once

#include <cstdint>

namespace sources {

// Whether the document's drop mask allows the kind of that bit.
constexpr bool HasDropBit(uint16_t mask, int bit) { return ((mask >> bit) & 1) != 0; }

// A photo dropped where there is no photo frame makes a new one.
constexpr int kNewFrameDropBit = 3;

}  // namespace sources
