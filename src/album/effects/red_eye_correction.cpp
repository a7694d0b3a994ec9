/*
 * Corrects red pixels inside regions stored as fractions of a picture. Each region is scaled to
 * pixels, clipped, and then filtered pixel by pixel in place. Regions run in list order, so where
 * two overlap the second works on pixels the first has already changed.
 */
#include "album/effects/red_eye_correction.h"

#include <algorithm>
#include <cmath>

#include "album/effects/pixel_math.h"
#include "platform/delphi_math.h"

namespace album {

namespace {

// For (200, 50, 50) the redness is 2, so k is 0.025 and the result (0, 38, 25). Just above 0.7 k
// is close to 1, so the change sets in without a visible step.
platform::TColor32 Corrected(platform::TColor32 pixel) {
  const float r = platform::RedComponent(pixel), g = platform::GreenComponent(pixel),
              b = platform::BlueComponent(pixel);
  // At least 1, so that a pixel without green and blue doesn't divide by zero.
  const float s = std::max(g + b, 1.0f);
  const float q = g > 1 ? b / g : b;
  const float l = std::clamp(std::sqrt(q), 0.5f, 1.5f);
  const float redness = r / s * l;
  if (redness <= 0.7f) return pixel;
  const float k = std::max(1.775f - (redness * 0.75f + 0.25f), 0.0f);
  const float k2 = k * k;
  const auto channel = [](float value) { return static_cast<uint8_t>(RoundSingle(value)); };
  return platform::Color32(channel(r * k2), channel(g * (1 - (1 - k2) / 4)),
                           channel(b * (1 - (1 - k2) / 2)), platform::AlphaComponent(pixel));
}

}  // namespace

void CorrectRedEye(platform::TBitmap32& bitmap, int x, int y, int width, int height) {
  if (x < 0) {
    // Shrinks the size by the part cut off: x -5 with width 20 becomes x 0 with width 15.
    width += x;
    x = 0;
  }
  if (y < 0) {
    height += y;
    y = 0;
  }
  // On a bitmap 100 wide, x 90 with width 20 is cut to 9, covering columns 90 to 98.
  if (x + width > bitmap.Width() - 1) width = bitmap.Width() - 1 - x;
  if (y + height > bitmap.Height() - 1) height = bitmap.Height() - 1 - y;
  if (width <= 0 || height <= 0) return;
  for (int row = y; row < y + height; ++row) {
    platform::TColor32* pixel = bitmap.PixelPtr(x, row);
    for (int col = 0; col < width; ++col, ++pixel) *pixel = Corrected(*pixel);
  }
}

// Position and size are rounded separately: left 0.25 and width 0.1 of 1000 pixels give 250 to
// 350.
platform::TRect RedEyePixelRect(const TRedEyeEffect& region, int width, int height) {
  const auto scaled = [](float fraction, int size) {
    return static_cast<int>(platform::DelphiRound(static_cast<double>(fraction) * size));
  };
  const int left = scaled(region.Left(), width), top = scaled(region.Top(), height);
  return {left, top, left + scaled(region.Width(), width), top + scaled(region.Height(), height)};
}

void ApplyRedEyeList(platform::TBitmap32& bitmap, int width, const TRedEyeList& list, int height) {
  for (const TRedEyeEffect& region : list) {
    const platform::TRect r = RedEyePixelRect(region, width, height);
    CorrectRedEye(bitmap, r.Left, r.Top, r.Width(), r.Height());
  }
}

}  // namespace album
