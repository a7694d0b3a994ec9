/*
 * Turns a bitmap into a relief in place, row by row from the top, so the row below still holds its
 * original pixels when it is read.
 */
#include "album/effects/emboss_effect.h"

namespace album {

namespace {

// The result stays within 0..255: equal bytes give 127, and 200 above 100 gives (200 + 255 - 100)
// / 2 = 177.
uint8_t Relief(uint8_t own, uint8_t below) { return static_cast<uint8_t>((own + 255 - below) / 2); }

}  // namespace

void TEmbossEffect::Apply(platform::TBitmap32& bitmap) {
  const int columns = bitmap.Width() - 3;
  for (int y = 0; y + 1 < bitmap.Height(); ++y) {
    platform::TColor32* row = bitmap.ScanLine(y);
    const platform::TColor32* below = bitmap.ScanLine(y + 1);
    for (int x = 0; x < columns; ++x) {
      const platform::TColor32 p = row[x];
      const platform::TColor32 q = below[x];
      row[x] = platform::Color32(Relief(platform::RedComponent(p), platform::RedComponent(q)),
                                 Relief(platform::GreenComponent(p), platform::GreenComponent(q)),
                                 Relief(platform::BlueComponent(p), platform::BlueComponent(q)));
    }
  }
}

}  // namespace album
