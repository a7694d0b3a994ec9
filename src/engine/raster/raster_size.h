#pragma once

#include <cstdint>
#include <string>

#include "platform/bitmap32.h"

namespace engine {

// Raises ESetsize for a stored size that no bitmap may take, before a decoder allocates for it.
inline void CheckRasterSize(int64_t width, int64_t height) {
  constexpr int64_t kCap = platform::TBitmap32::kMaxPixels;
  if (width < 0 || height < 0 || width > kCap || height > kCap || width * height > kCap)
    throw platform::ESetsize("Bitmap size " + std::to_string(width) + "x" + std::to_string(height) +
                             " exceeds the limit");
}

}  // namespace engine
