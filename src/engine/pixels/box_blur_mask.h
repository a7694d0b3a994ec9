#pragma once

#include <cstdint>
#include <functional>

#include "platform/bitmap32.h"

namespace engine {

// The drop shadow's blur: each of the four bytes of every pixel is box-averaged separately over
// 2 radius + 1 pixels, rows first and then columns, passes times each; positions outside the
// bitmap take the nearest edge pixel; averages truncate. Constant time per pixel whatever the
// radius; nothing for a radius of 0 or less.
void BoxBlurMask(platform::TBitmap32& bitmap, int radius, int passes);

// The same over width x height values stored row by row, each of their bytes on its own, handing
// every finished row to `row` (y = 0, 1, ... height - 1) instead of storing it, so that its user
// takes it while it is in the cache. The plane is left with the row passes' values.
template <typename Value>
using TBlurRowSink = std::function<void(int y, const Value* row)>;
void BoxBlurPlane(uint16_t* values, int width, int height, int radius, int passes,
                  const TBlurRowSink<uint16_t>& row);
void BoxBlurPlane(uint32_t* values, int width, int height, int radius, int passes,
                  const TBlurRowSink<uint32_t>& row);

}  // namespace engine
