#pragma once

#include "engine/pixels/box_blur_mask.h"

namespace album {

// Box blur of all four channels over 2 radius + 1 pixels, rows then columns, passes times each,
// edge pixels repeating and averages truncated; nothing for a radius of 0 or less. It is the
// drop shadow's blur of the engine, so the text shadow and the blur pre-effect match it.
inline void BoxBlur(platform::TBitmap32& bitmap, int radius, int passes) {
  engine::BoxBlurMask(bitmap, radius, passes);
}

}  // namespace album
