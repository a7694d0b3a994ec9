#pragma once

#include "platform/bitmap32.h"

namespace engine {

// The drop shadow's blur: each of the four bytes of every pixel is box-averaged separately over
// 2 radius + 1 pixels, rows first and then columns, passes times each; positions outside the
// bitmap take the nearest edge pixel; averages truncate. Constant time per pixel whatever the
// radius; nothing for a radius of 0 or less.
void BoxBlurMask(platform::TBitmap32& bitmap, int radius, int passes);

}  // namespace engine
