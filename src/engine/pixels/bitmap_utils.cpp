#include "engine/pixels/bitmap_utils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <typeinfo>
#include <utility>

#include "platform/stretch_transfer.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine {

using platform::TBitmap32;
using platform::TColor32;
using platform::TPoint;
using platform::TRect;

int32_t PointDistanceSqr(TPoint p, TPoint q) {
  const int32_t dx = q.X - p.X;
  const int32_t dy = q.Y - p.Y;
  return dx * dx + dy * dy;
}

double PointToSegmentDistanceSqr(TPoint p, TPoint a, TPoint b) {
  if (a == b) return PointDistanceSqr(p, a);
  const double bx = b.X - a.X;
  const double by = b.Y - a.Y;
  const double u =
      std::clamp(((p.X - a.X) * bx + (p.Y - a.Y) * by) / (bx * bx + by * by), 0.0, 1.0);
  const float uf = static_cast<float>(u);
  // Single precision, halves to even (the default rounding mode).
  const float cx = (1 - uf) * static_cast<float>(a.X) + uf * static_cast<float>(b.X);
  const float cy = (1 - uf) * static_cast<float>(a.Y) + uf * static_cast<float>(b.Y);
  return PointDistanceSqr(
      p, {static_cast<int>(std::nearbyint(cx)), static_cast<int>(std::nearbyint(cy))});
}

namespace {

// The quarter turn moves 4 x 4 blocks of pixels through registers, a band of 16 source rows at a
// time: the source is read along its rows, and each target row gets 16 adjacent pixels (a whole
// cache line) per band. A target too large to stay in the cache is written past it with streaming
// stores where its rows start on cache lines, so that no store has to read the line first.
constexpr int kTurnBand = 16;
constexpr int kTurnBlock = 4;
constexpr size_t kStreamedTurnPixels = size_t{1} << 22;  // 16 MiB
constexpr uintptr_t kCacheLine = 64;

// Target row k (outStride apart) takes pixel k of the four source rows (inStride apart).
template <bool Streamed>
void TurnBlock(const TColor32* in, ptrdiff_t inStride, TColor32* out, ptrdiff_t outStride) {
#ifdef __SSE2__
  const auto load = [&](int j) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + j * inStride));
  };
  const __m128i r0 = load(0), r1 = load(1), r2 = load(2), r3 = load(3);
  const __m128i lo01 = _mm_unpacklo_epi32(r0, r1), hi01 = _mm_unpackhi_epi32(r0, r1);
  const __m128i lo23 = _mm_unpacklo_epi32(r2, r3), hi23 = _mm_unpackhi_epi32(r2, r3);
  const __m128i columns[kTurnBlock] = {
      _mm_unpacklo_epi64(lo01, lo23), _mm_unpackhi_epi64(lo01, lo23),
      _mm_unpacklo_epi64(hi01, hi23), _mm_unpackhi_epi64(hi01, hi23)};
  for (int k = 0; k < kTurnBlock; ++k) {
    auto* target = reinterpret_cast<__m128i*>(out + k * outStride);
    if constexpr (Streamed)
      _mm_stream_si128(target, columns[k]);
    else
      _mm_storeu_si128(target, columns[k]);
  }
#else
  for (int k = 0; k < kTurnBlock; ++k)
    for (int j = 0; j < kTurnBlock; ++j) out[k * outStride + j] = in[j * inStride + k];
#endif
}

// Turns the bands of whole blocks, then the pixels right of the blocks and below the bands.
template <bool Streamed>
void TurnQuarter(const TBitmap32& source, TBitmap32& turned, bool clockwise) {
  const int w = source.Width();
  const int h = source.Height();
  const int bandsEnd = h - h % kTurnBand;
  const int blocksEnd = w - w % kTurnBlock;
  for (int y = 0; y < bandsEnd; y += kTurnBand)
    for (int x = 0; x < blocksEnd; x += kTurnBlock)
      for (int y0 = y; y0 < y + kTurnBand; y0 += kTurnBlock) {
        if (clockwise)  // source rows y0 + 3 up to y0 become target columns h - 4 - y0 on
          TurnBlock<Streamed>(source.PixelPtr(x, y0 + 3), -w, turned.PixelPtr(h - 4 - y0, x), h);
        else  // source rows y0 down to y0 + 3 become target columns y0 on, rows upwards
          TurnBlock<Streamed>(source.PixelPtr(x, y0), w, turned.PixelPtr(y0, w - 1 - x), -h);
      }
#ifdef __SSE2__
  if constexpr (Streamed) _mm_sfence();
#endif
  for (int y = 0; y < h; ++y)
    for (int x = y < bandsEnd ? blocksEnd : 0; x < w; ++x) {
      TColor32& target =
          clockwise ? *turned.PixelPtr(h - 1 - y, x) : *turned.PixelPtr(y, w - 1 - x);
      target = source.Pixel(x, y);
    }
}

// Builds the turned picture in a temporary bitmap (so a failed sizing leaves the bitmap as it
// was) and takes its pixels over.
void RotateQuarter(TBitmap32& bitmap, bool clockwise) {
  TBitmap32 turned;
  turned.SetSizeForOverwrite(bitmap.Height(), bitmap.Width());
  const bool streamed = size_t(bitmap.Width()) * size_t(bitmap.Height()) >= kStreamedTurnPixels &&
                        bitmap.Height() % kTurnBand == 0 &&
                        reinterpret_cast<uintptr_t>(turned.Bits()) % kCacheLine == 0;
  if (streamed)
    TurnQuarter<true>(bitmap, turned, clockwise);
  else
    TurnQuarter<false>(bitmap, turned, clockwise);
  bitmap.SwapPixels(turned);
}

}  // namespace

void RotateBitmap32Left(TBitmap32& bitmap) { RotateQuarter(bitmap, false); }

void RotateBitmap32Right(TBitmap32& bitmap) { RotateQuarter(bitmap, true); }

void RotateBitmap32By180(TBitmap32& bitmap) {
  FlipBitmap32Horizontal(bitmap);
  FlipBitmap32Vertical(bitmap);
}

void FlipBitmap32Horizontal(TBitmap32& bitmap) {
  for (int y = 0; y < bitmap.Height(); ++y) {
    TColor32* row = bitmap.ScanLine(y);
    std::reverse(row, row + bitmap.Width());
  }
}

void FlipBitmap32Vertical(TBitmap32& bitmap) {
  for (int top = 0, bottom = bitmap.Height() - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(bitmap.ScanLine(top), bitmap.ScanLine(top) + bitmap.Width(),
                     bitmap.ScanLine(bottom));
}

namespace {

using TShadowTable = std::array<TColor32, 256>;

// The mask value of every alpha: alpha x 256 x intensity, rounded halves to even.
TShadowTable ShadowMaskTable(float intensity) {
  TShadowTable table;
  for (uint32_t alpha = 0; alpha < 256; ++alpha) {
    const double mask = alpha * 256.0 * static_cast<double>(intensity);
    table[alpha] = static_cast<TColor32>(static_cast<int64_t>(std::nearbyint(mask)));
  }
  return table;
}

// How far ShiftBitmap32 moves a buffer of n pixels: 0 for nothing.
int64_t LinearShift(int width, int64_t n, int dx, int dy) {
  const int64_t offset = dx + int64_t{dy} * width;
  return std::abs(offset) > n ? 0 : offset;
}

template <typename Value>
TColor32 ColorizedShadowValue(Value value, TColor32 rgb) {
  return value >= 256 ? rgb | ((std::min<TColor32>(value, 0xFF00) / 256) << 24) : value;
}

TColor32 OpaqueRgb(TColor32 color) { return color & 0x00FFFFFFu; }

size_t PixelCount(const TBitmap32& bitmap) {
  return static_cast<size_t>(bitmap.Width()) * bitmap.Height();
}

}  // namespace

void AlphaToShadowMask(TBitmap32* bitmap, float intensity) {
  if (!bitmap) return;
  const TShadowTable table = ShadowMaskTable(intensity);
  TColor32* p = bitmap->Bits();
  const size_t n = PixelCount(*bitmap);
  for (size_t i = 0; i < n; ++i) p[i] = table[platform::AlphaComponent(p[i])];
}

void ShiftBitmap32(TBitmap32& bitmap, int dx, int dy) {
  const auto n = static_cast<int64_t>(PixelCount(bitmap));
  const int64_t offset = LinearShift(bitmap.Width(), n, dx, dy);
  if (offset == 0) return;
  TColor32* p = bitmap.Bits();
  const size_t kept = static_cast<size_t>(n - std::abs(offset));
  const size_t vacated = static_cast<size_t>(std::abs(offset));
  if (offset > 0) {
    std::memmove(p + vacated, p, kept * sizeof(TColor32));
    std::fill_n(p, vacated, 0u);
  } else {
    std::memmove(p, p + vacated, kept * sizeof(TColor32));
    std::fill_n(p + kept, vacated, 0u);
  }
}

void ColorizeShadowMask(TBitmap32* bitmap, TColor32 color) {
  if (!bitmap) return;
  TColor32* p = bitmap->Bits();
  const size_t n = PixelCount(*bitmap);
  const TColor32 rgb = OpaqueRgb(color);
  for (size_t i = 0; i < n; ++i) p[i] = ColorizedShadowValue(p[i], rgb);
}

void BlendBitmap32OverBackground(TBitmap32& bitmap, const TBitmap32& background,
                                 uint32_t masterAlpha) {
  const size_t n = PixelCount(bitmap);
  if (n != PixelCount(background)) return;
  TColor32* p = bitmap.Bits();
  const TColor32* b = background.Bits();
  for (size_t i = 0; i < n; ++i) p[i] = BlendPixelOver(p[i], b[i], masterAlpha);
}

bool ShadowMaskFitsWords(float intensity) {
  const TShadowTable table = ShadowMaskTable(intensity);
  return *std::max_element(table.begin(), table.end()) <= 0xFFFF;
}

namespace {

template <typename Value>
void AlphaToShiftedMask(const TBitmap32& bitmap, float intensity, int dx, int dy, Value* mask) {
  const TShadowTable table = ShadowMaskTable(intensity);
  const size_t n = PixelCount(bitmap);
  const int64_t offset = LinearShift(bitmap.Width(), static_cast<int64_t>(n), dx, dy);
  const auto vacated = static_cast<size_t>(std::abs(offset));
  const size_t kept = n - vacated;
  // Pixel i of the bitmap lands at i + offset.
  const TColor32* from = bitmap.Bits() + (offset < 0 ? vacated : 0);
  Value* to = mask + (offset > 0 ? vacated : 0);
  for (size_t i = 0; i < kept; ++i)
    to[i] = static_cast<Value>(table[platform::AlphaComponent(from[i])]);
  std::fill_n(offset > 0 ? mask : mask + kept, vacated, Value{0});
}

template <typename Value>
void BlendOverShadowMask(TColor32* pixels, const Value* mask, size_t count, TColor32 color) {
  const TColor32 rgb = OpaqueRgb(color);
  // BlendPixelOver's own first answers at master alpha 255: opaque pixels hide the shadow and
  // transparent ones show it. Runs of only those two, the usual case, go without calls and in
  // loops the compiler vectorises.
  constexpr size_t kRun = 32;
  for (size_t start = 0; start < count; start += kRun) {
    TColor32* p = pixels + start;
    const Value* m = mask + start;
    const size_t n = std::min(kRun, count - start);
    TColor32 opaque = 0xFF000000u;
    TColor32 translucent = 0;  // alpha + 1 has bits 1..7 clear for alpha 0 and 255 only
    for (size_t i = 0; i < n; ++i) {
      opaque &= p[i];
      translucent |= ((p[i] >> 24) + 1) & 0xFE;
    }
    if (opaque == 0xFF000000u) continue;
    if (translucent == 0) {
      for (size_t i = 0; i < n; ++i)
        p[i] = platform::AlphaComponent(p[i]) == 0 ? ColorizedShadowValue(m[i], rgb) : p[i];
      continue;
    }
    for (size_t i = 0; i < n; ++i)
      p[i] = BlendPixelOver(p[i], ColorizedShadowValue(m[i], rgb), 255);
  }
}

}  // namespace

void AlphaToShiftedShadowMask(const TBitmap32& bitmap, float intensity, int dx, int dy,
                              uint16_t* mask) {
  AlphaToShiftedMask(bitmap, intensity, dx, dy, mask);
}

void AlphaToShiftedShadowMask(const TBitmap32& bitmap, float intensity, int dx, int dy,
                              uint32_t* mask) {
  AlphaToShiftedMask(bitmap, intensity, dx, dy, mask);
}

void BlendPixelsOverShadowMask(TColor32* pixels, const uint16_t* mask, size_t count,
                               TColor32 color) {
  BlendOverShadowMask(pixels, mask, count, color);
}

void BlendPixelsOverShadowMask(TColor32* pixels, const uint32_t* mask, size_t count,
                               TColor32 color) {
  BlendOverShadowMask(pixels, mask, count, color);
}

TColor32 BlendPixelOver(TColor32 F, TColor32 B, uint32_t M) {
  const int32_t fa = platform::AlphaComponent(F);
  if (fa == 255 && M == 255) return F;
  if (fa == 255 && M == 0) return B;
  if (fa == 0) return B;
  const int32_t d = static_cast<int32_t>(fa * M / 255);
  const TColor32 faded = platform::SetAlpha(F, static_cast<uint8_t>(d));
  if (d == 255) return faded;
  const int32_t ba = platform::AlphaComponent(B);
  if (ba == 0) return faded;
  const int32_t f = (d + ba - d * ba / 255) % 256;
  const int32_t g = 65536 / f;
  auto channel = [&](int shift) {
    const int32_t fc = static_cast<int32_t>((F >> shift) & 0xFF);
    const int32_t b = (static_cast<int32_t>((B >> shift) & 0xFF) * ba) >> 8;
    const int32_t c = b + (((fc - b) * d) >> 8);  // arithmetic shift: floor
    return static_cast<TColor32>(((c * g) >> 8) & 0xFF) << shift;
  };
  return (static_cast<TColor32>(f) << 24) | channel(16) | channel(8) | channel(0);
}

void InvertAlpha(TBitmap32* bitmap) {
  if (!bitmap) return;
  TColor32* p = bitmap->Bits();
  const size_t n = static_cast<size_t>(bitmap->Width()) * bitmap->Height();
  for (size_t i = 0; i < n; ++i) p[i] ^= 0xFF000000u;
}

bool IsBitmap32Uniform(const TBitmap32* bitmap, TColor32 color) {
  if (!bitmap || bitmap->Width() == 0) return true;
  auto uniform = [&](int y) {
    const TColor32* row = bitmap->ScanLine(y);
    return std::all_of(row, row + bitmap->Width(), [color](TColor32 c) { return c == color; });
  };
  // Outer rows first: a frame or a border shows up sooner.
  for (int top = 0, bottom = bitmap->Height() - 1; top <= bottom; ++top, --bottom) {
    if (!uniform(top)) return false;
    if (bottom != top && !uniform(bottom)) return false;
  }
  return true;
}

void DistributeEvenly(int length, int count, std::vector<int>& starts, std::vector<int>& lengths) {
  starts.clear();
  lengths.clear();
  if (count <= 0) return;
  const int span = length / count;
  const int remainder = length - count * span;
  int accumulator = 0;
  int start = 0;
  for (int i = 0; i < count; ++i) {
    accumulator += remainder;
    int len = span;
    if (accumulator >= count) {
      ++len;
      accumulator -= count;
    }
    starts.push_back(start);
    lengths.push_back(len);
    start += len;
  }
}

namespace {

// Truncating division by a box area through one multiplication; exact while sum x area < 2^32,
// which holds for sums of bytes and areas up to 4096.
constexpr uint32_t kMaxFastArea = 4096;

struct TAreaDivider {
  uint32_t Area = 1;
  uint64_t Magic = 0;
  explicit TAreaDivider(uint32_t area = 1) : Area(area), Magic((uint64_t{1} << 32) / area + 1) {}
  uint32_t operator()(uint32_t sum) const {
    return Area <= kMaxFastArea ? static_cast<uint32_t>((sum * Magic) >> 32) : sum / Area;
  }
};

// counters[i] += bytes[i]; compiled for AVX2 too, which doubles the speed of this hot loop.
[[gnu::target_clones("avx2", "default")]] void AddBytes(uint16_t* counters, const uint8_t* bytes,
                                                        size_t n) {
  for (size_t i = 0; i < n; ++i) counters[i] = static_cast<uint16_t>(counters[i] + bytes[i]);
}

// The same for two rows at once, which halves the traffic on the counters.
[[gnu::target_clones("avx2", "default")]] void AddBytes2(uint16_t* counters, const uint8_t* a,
                                                         const uint8_t* b, size_t n) {
  for (size_t i = 0; i < n; ++i) counters[i] = static_cast<uint16_t>(counters[i] + a[i] + b[i]);
}

// Per target column: the channel sums of its box. While a box holds at most 257 pixels
// (257 x 255 < 65536) the rows are summed per byte into 16-bit counters (a loop the compiler
// vectorises) and a column's pixels are then added four counters at a time as 64-bit words;
// larger boxes sum into full words.
class TBoxRow {
 public:
  TBoxRow(const std::vector<int>& colLen, int maxRows)
      : FColLen(colLen), FNarrow(*std::max_element(colLen.begin(), colLen.end()) * maxRows <= 257) {
    size_t width = 0;
    for (int len : colLen) {
      FFirst.push_back(width);
      width += static_cast<size_t>(len);
    }
    if (FNarrow)
      FCounters.resize(width * 4);
    else
      FSums.resize(colLen.size() * 4);
  }

  void Reset() {
    std::fill(FCounters.begin(), FCounters.end(), uint16_t{0});
    std::fill(FSums.begin(), FSums.end(), 0u);
  }

  // Adds the rows of the source from first on, stride pixels apart.
  void AddRows(const TColor32* first, size_t stride, int rows) {
    if (FNarrow) {
      const uint8_t* p = reinterpret_cast<const uint8_t*>(first);
      for (; rows >= 2; rows -= 2, p += stride * 8)
        AddBytes2(FCounters.data(), p, p + stride * 4, FCounters.size());
      if (rows == 1) AddBytes(FCounters.data(), p, FCounters.size());
      return;
    }
    for (int r = 0; r < rows; ++r) AddRow(first + r * stride);
  }

  // Blue, green, red and alpha sums of column i.
  void Sums(size_t i, uint32_t (&out)[4]) const {
    if (!FNarrow) {
      std::memcpy(out, &FSums[i * 4], sizeof out);
      return;
    }
    const uint16_t* c = FCounters.data() + FFirst[i] * 4;
    uint64_t sum = 0;
    for (int k = FColLen[i]; k > 0; --k, c += 4) {
      uint64_t word;
      std::memcpy(&word, c, sizeof word);
      sum += word;
    }
    uint16_t lanes[4];
    std::memcpy(lanes, &sum, sizeof lanes);
    for (int ch = 0; ch < 4; ++ch) out[ch] = lanes[ch];
  }

 private:
  void AddRow(const TColor32* row) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(row);
    uint32_t* s = FSums.data();
    for (size_t i = 0; i < FColLen.size(); ++i, s += 4)
      for (int k = FColLen[i]; k > 0; --k, p += 4)
        for (int c = 0; c < 4; ++c) s[c] += p[c];
  }

  const std::vector<int>& FColLen;
  bool FNarrow;
  std::vector<size_t> FFirst;  // the first source column of each target column
  std::vector<uint16_t> FCounters;
  std::vector<uint32_t> FSums;
};

}  // namespace

void BoxDownsample32(TBitmap32& dst, const TRect& dstRect, const TBitmap32& src,
                     const TRect& srcRect) {
  if (dstRect.IsEmpty() || dstRect.Width() > srcRect.Width() || dstRect.Height() > srcRect.Height())
    return;
  if (IntersectRect(srcRect, src.BoundsRect()) != srcRect) return;
  std::vector<int> colStart, colLen, rowStart, rowLen;
  DistributeEvenly(srcRect.Width(), dstRect.Width(), colStart, colLen);
  DistributeEvenly(srcRect.Height(), dstRect.Height(), rowStart, rowLen);
  // Spans are the base length or one more: four box areas at most.
  const int baseCol = srcRect.Width() / dstRect.Width();
  const int baseRow = srcRect.Height() / dstRect.Height();
  TAreaDivider dividers[2][2];
  for (int c = 0; c < 2; ++c)
    for (int r = 0; r < 2; ++r)
      dividers[c][r] = TAreaDivider(static_cast<uint32_t>((baseCol + c) * (baseRow + r)));
  TBoxRow box(colLen, baseRow + 1);
  for (size_t j = 0; j < rowStart.size(); ++j) {
    const int y = dstRect.Top + static_cast<int>(j);
    if (y < 0 || y >= dst.Height()) continue;
    box.Reset();
    box.AddRows(src.PixelPtr(srcRect.Left, srcRect.Top + rowStart[j]),
                static_cast<size_t>(src.Width()), rowLen[j]);
    TColor32* out = dst.ScanLine(y);
    const int first = std::max(0, -dstRect.Left);
    const int last = std::min(dstRect.Width(), dst.Width() - dstRect.Left);
    for (int i = first; i < last; ++i) {
      const TAreaDivider& divide =
          dividers[colLen[static_cast<size_t>(i)] - baseCol][rowLen[j] - baseRow];
      uint32_t s[4];
      box.Sums(static_cast<size_t>(i), s);
      out[dstRect.Left + i] =
          divide(s[0]) | (divide(s[1]) << 8) | (divide(s[2]) << 16) | (divide(s[3]) << 24);
    }
  }
}

void StretchBitmap32(TBitmap32& dst, const TRect& dstRect, const TBitmap32& src,
                     const TRect& srcRect, const platform::TCustomResampler& resampler,
                     platform::TDrawMode combineMode, const platform::TPixelCombineEvent& combine) {
  const bool minifies = srcRect.Width() >= dstRect.Width() && srcRect.Height() >= dstRect.Height();
  if (minifies && typeid(resampler) == typeid(platform::TLinearResampler) &&
      combineMode == platform::dmOpaque) {
    BoxDownsample32(dst, dstRect, src, srcRect);
    return;
  }
  platform::StretchTransfer(dst, dstRect, dst.BoundsRect(), src, srcRect, resampler, combineMode,
                            combine);
}

}  // namespace engine
