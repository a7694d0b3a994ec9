#include "album/effects/effect_image_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "album/effects/pixel_math.h"
#include "platform/blend.h"

namespace album {

namespace {

using platform::TColor32;

constexpr TColor32 kRgbMask = 0x00FFFFFF;

TColor32 WithColour(TColor32 old, TColor32 rgb, uint32_t masterAlpha) {
  if (masterAlpha >= 255) return (old & ~kRgbMask) | rgb;
  return platform::BlendReg(masterAlpha << 24 | rgb, old);
}

TLut IdentityPlus(int amount) {
  TLut table;
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(ClampByte(i + amount));
  return table;
}

}  // namespace

void ApplyChannelLuts(platform::TBitmap32* bitmap, const TLut& red, const TLut& green,
                      const TLut& blue, uint32_t masterAlpha) {
  if (!bitmap) return;
  TColor32* pixel = bitmap->Bits();
  TColor32* const end = pixel + static_cast<size_t>(bitmap->Width()) * bitmap->Height();
  for (; pixel != end; ++pixel) {
    const TColor32 c = *pixel;
    const TColor32 rgb =
        TColor32{red[c >> 16 & 0xFF]} << 16 | TColor32{green[c >> 8 & 0xFF]} << 8 | blue[c & 0xFF];
    *pixel = WithColour(c, rgb, masterAlpha);
  }
}

void ApplyLut(platform::TBitmap32* bitmap, const TLut& table, uint32_t masterAlpha) {
  ApplyChannelLuts(bitmap, table, table, table, masterAlpha);
}

void AdjustBrightness(platform::TBitmap32* bitmap, int amount, uint32_t masterAlpha) {
  ApplyLut(bitmap, IdentityPlus(amount), masterAlpha);
}

TLut ContrastLut(int amount) {
  TLut table;
  const long double a = amount;
  for (int i = 0; i < 256; ++i) {
    const long double term = amount < 0 ? a - (a + i) / (a + 255) * a : a * i / (255 - a);
    table[i] = static_cast<uint8_t>(ClampByte(i + RoundSingle(static_cast<float>(term))));
  }
  return table;
}

void AdjustContrast(platform::TBitmap32* bitmap, int amount, uint32_t masterAlpha) {
  if (std::abs(amount) > 254) return;
  ApplyLut(bitmap, ContrastLut(amount), masterAlpha);
}

TLut OffsetLut(float offset) {
  TLut table;
  for (int i = 0; i < 256; ++i)
    table[i] = static_cast<uint8_t>(ClampByte(TruncSingle(static_cast<float>(i) + offset)));
  return table;
}

void OffsetChannels(platform::TBitmap32* bitmap, float red, float green, float blue,
                    uint32_t masterAlpha) {
  ApplyChannelLuts(bitmap, OffsetLut(red), OffsetLut(green), OffsetLut(blue), masterAlpha);
}

void GreyscaleBitmap(platform::TBitmap32* bitmap, uint32_t masterAlpha) {
  if (!bitmap) return;
  TColor32* pixel = bitmap->Bits();
  TColor32* const end = pixel + static_cast<size_t>(bitmap->Width()) * bitmap->Height();
  for (; pixel != end; ++pixel) {
    const uint8_t y = platform::Intensity(*pixel);
    *pixel = platform::BlendRegEx(platform::Gray32(y), *pixel, masterAlpha);
  }
}

void AdjustSaturation(platform::TBitmap32* bitmap, int8_t s) {
  if (!bitmap || s == 0) return;
  const float f = 1 + static_cast<float>(s) / 100;
  // The change of a channel at each distance -255..255 from the mid value.
  std::array<int16_t, 511> delta;
  for (int d = -255; d <= 255; ++d)
    delta[d + 255] = static_cast<int16_t>(RoundSingle(static_cast<float>(d) * f));
  TColor32* pixel = bitmap->Bits();
  TColor32* const end = pixel + static_cast<size_t>(bitmap->Width()) * bitmap->Height();
  for (; pixel != end; ++pixel) {
    const int r = *pixel >> 16 & 0xFF, g = *pixel >> 8 & 0xFF, b = *pixel & 0xFF;
    const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
    if (mx == mn) {
      *pixel |= 0xFF000000;
      continue;
    }
    const int mid = (mx + mn) >> 1;
    const auto channel = [&](int c) { return ClampByte(mid + delta[c - mid + 255]); };
    *pixel = platform::Color32(static_cast<uint8_t>(channel(r)), static_cast<uint8_t>(channel(g)),
                               static_cast<uint8_t>(channel(b)));
  }
}

}  // namespace album
