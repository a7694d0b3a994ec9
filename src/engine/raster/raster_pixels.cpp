/*
 * Rewrites the pixels of a 32-bit bitmap in place, treating its bits as one run of width times
 * height pixels.
 */
#include "engine/raster/raster_pixels.h"

#include <algorithm>

namespace engine {

using platform::TColor32;

namespace {

// Widened before multiplying, so that the product is not computed in int.
size_t PixelCount(const platform::TBitmap32& bitmap) {
  return size_t(bitmap.Width()) * size_t(bitmap.Height());
}

// Rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128 = 128. A channel above its
// alpha is capped at 255. Alpha must not be 0, which the caller handles itself.
uint8_t Unpremultiply(uint8_t channel, uint8_t alpha) {
  return static_cast<uint8_t>(std::min(255, (channel * 255 + alpha / 2) / alpha));
}

}  // namespace

void SetBitmapAlpha(platform::TBitmap32& bitmap, uint8_t alpha) {
  TColor32* bits = bitmap.Bits();
  const TColor32 a = TColor32{alpha} << 24;
  for (size_t i = 0, n = PixelCount(bitmap); i < n; ++i) bits[i] = (bits[i] & 0x00FFFFFFu) | a;
}

void UnpremultiplyBitmap(platform::TBitmap32& bitmap) {
  TColor32* bits = bitmap.Bits();
  for (size_t i = 0, n = PixelCount(bitmap); i < n; ++i) {
    const uint8_t a = platform::AlphaComponent(bits[i]);
    if (a == 255) continue;
    bits[i] = a == 0 ? 0
                     : platform::Color32(Unpremultiply(platform::RedComponent(bits[i]), a),
                                         Unpremultiply(platform::GreenComponent(bits[i]), a),
                                         Unpremultiply(platform::BlueComponent(bits[i]), a), a);
  }
}

}  // namespace engine
