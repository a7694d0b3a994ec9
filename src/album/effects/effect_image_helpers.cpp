#include "album/effects/effect_image_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "album/effects/pixel_math.h"
#include "platform/blend.h"

namespace album {

namespace {

using platform::TColor32;

constexpr TColor32 kRgbMask = 0x00FFFFFF;

// A grey pixel (c = mid throughout) keeps its colour by the same formula, so every pixel takes
// the same path.
TColor32 Saturated(TColor32 p, float f) {
  const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
  const int mid = (std::max({r, g, b}) + std::min({r, g, b})) >> 1;
  const auto channel = [&](int c) -> TColor32 {
    return ClampByte(mid + RoundSingle(static_cast<float>(c - mid) * f));
  };
  return 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
}

#ifdef __SSE2__
// Saturated on four pixels at a time: the same single-precision product, rounded to the even
// neighbour by the default rounding mode as RoundSingle does. Returns where it stopped.
TColor32* SaturatedFours(TColor32* pixel, TColor32* end, float f) {
  const __m128i byte = _mm_set1_epi32(0xFF), zero = _mm_setzero_si128();
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128 factor = _mm_set1_ps(f);
  // Lanes hold 0..255 or small signed values, so the 16-bit min and max serve per lane.
  const auto channel = [&](__m128i c, __m128i mid) {
    const __m128i d = _mm_sub_epi32(c, mid);
    const __m128i n = _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(d), factor));
    return _mm_min_epi16(_mm_max_epi16(_mm_add_epi32(mid, n), zero), byte);
  };
  for (; end - pixel >= 4; pixel += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel));
    const __m128i r = _mm_and_si128(_mm_srli_epi32(p, 16), byte);
    const __m128i g = _mm_and_si128(_mm_srli_epi32(p, 8), byte);
    const __m128i b = _mm_and_si128(p, byte);
    const __m128i mx = _mm_max_epi16(_mm_max_epi16(r, g), b);
    const __m128i mn = _mm_min_epi16(_mm_min_epi16(r, g), b);
    const __m128i mid = _mm_srli_epi32(_mm_add_epi32(mx, mn), 1);
    const __m128i out =
        _mm_or_si128(_mm_or_si128(alpha, _mm_slli_epi32(channel(r, mid), 16)),
                     _mm_or_si128(_mm_slli_epi32(channel(g, mid), 8), channel(b, mid)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), out);
  }
  return pixel;
}
#endif

// A pixel with its colour bytes looked up, its alpha byte kept.
struct TChannelLuts {
  const TLut& Red;
  const TLut& Green;
  const TLut& Blue;
  TColor32 operator()(TColor32 c) const {
    return (c & ~kRgbMask) | TColor32{Red[c >> 16 & 0xFF]} << 16 |
           TColor32{Green[c >> 8 & 0xFF]} << 8 | Blue[c & 0xFF];
  }
};

// The same through two tables of byte pairs, alpha and red by the pixel's upper half, green and
// blue by its lower: two look-ups a pixel instead of three, from 256 KiB that stay in the core's
// cache. Building them costs about what a pass over 100,000 pixels does, so small bitmaps take
// the byte tables.
constexpr std::ptrdiff_t kPairedLutPixels = std::ptrdiff_t{1} << 18;

struct TPairedLuts {
  std::vector<uint16_t> High = std::vector<uint16_t>(65536);
  std::vector<uint16_t> Low = std::vector<uint16_t>(65536);
  TPairedLuts(const TLut& red, const TLut& green, const TLut& blue) {
    for (uint32_t v = 0; v < 65536; ++v) {
      High[v] = static_cast<uint16_t>((v & 0xFF00) | red[v & 0xFF]);
      Low[v] = static_cast<uint16_t>(green[v >> 8] << 8 | blue[v & 0xFF]);
    }
  }
  TColor32 operator()(TColor32 c) const { return TColor32{High[c >> 16]} << 16 | Low[c & 0xFFFF]; }
};

// Every pixel mapped; below a master alpha of 255 the mapped colour blends over the old one.
template <class Map>
void MapPixels(TColor32* pixel, TColor32* end, const Map& mapped, uint32_t masterAlpha) {
  if (masterAlpha >= 255) {
    for (; pixel != end; ++pixel) *pixel = mapped(*pixel);
    return;
  }
  for (; pixel != end; ++pixel)
    *pixel = platform::BlendReg(masterAlpha << 24 | (mapped(*pixel) & kRgbMask), *pixel);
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
  if (end - pixel >= kPairedLutPixels)
    MapPixels(pixel, end, TPairedLuts(red, green, blue), masterAlpha);
  else
    MapPixels(pixel, end, TChannelLuts{red, green, blue}, masterAlpha);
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
  TColor32* pixel = bitmap->Bits();
  TColor32* const end = pixel + static_cast<size_t>(bitmap->Width()) * bitmap->Height();
#ifdef __SSE2__
  pixel = SaturatedFours(pixel, end, f);
#endif
  for (; pixel != end; ++pixel) *pixel = Saturated(*pixel, f);
}

}  // namespace album
