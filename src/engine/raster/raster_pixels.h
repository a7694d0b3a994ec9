#pragma once

#include <cstdint>

#include "platform/bitmap32.h"

namespace engine {

// Gives every pixel the alpha, keeping its colour.
void SetBitmapAlpha(platform::TBitmap32& bitmap, uint8_t alpha);

// Turns colours premultiplied by their alpha back into straight colours.
void UnpremultiplyBitmap(platform::TBitmap32& bitmap);

}  // namespace engine
