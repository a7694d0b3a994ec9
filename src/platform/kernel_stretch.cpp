/*
 * Resamples 32-bit pixels in two ways. KernelStretch turns the kernel into one table of
 * fixed-point weights per axis; then, for each target row, it merges the source rows into one row
 * of bytes, filters that along x and hands the result to combine. Its four channels are filtered
 * alike, without regard to alpha. The single-point samplers work in floating point instead and
 * gather their neighbours in TWeightedColor, which does weigh colour by alpha.
 */
#include "platform/kernel_stretch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace platform {
namespace {

constexpr int kWeightBits = 14;
constexpr int32_t kWeightOne = 1 << kWeightBits;

// For each target index, the contiguous range of source indexes and their fixed-point weights
// (summing to kWeightOne).
struct TAxisWeights {
  // First, Count and Offset have one entry per target index, counted from clipStart. Weights holds
  // the runs end to end, so entry i owns Count[i] weights from Weights[Offset[i]] on.
  std::vector<int> First;
  std::vector<int> Count;
  std::vector<int> Offset;
  std::vector<int32_t> Weights;
  // Every weight fits 16 bits, as the vector row filter needs.
  bool Narrow() const {
    return std::all_of(Weights.begin(), Weights.end(),
                       [](int32_t w) { return w >= INT16_MIN && w <= INT16_MAX; });
  }
};

// Appends w scaled so that it sums to exactly kWeightOne, which keeps flat areas at their value.
// Rounding each weight alone can miss the total, so the largest takes the difference: three equal
// weights round to 5461 each, 16383 together, and the first becomes 5462.
void NormalizeInto(const std::vector<float>& w, std::vector<int32_t>& out) {
  float sum = 0;
  for (float v : w) sum += v;
  const size_t base = out.size();
  // With nothing to divide by, the middle entry takes the full weight.
  if (sum == 0) {
    out.resize(base + w.size(), 0);
    out[base + w.size() / 2] = kWeightOne;
    return;
  }
  int32_t total = 0;
  size_t largest = base;
  for (float v : w) {
    const int32_t q = static_cast<int32_t>(std::lround(v / sum * kWeightOne));
    out.push_back(q);
    total += q;
    if (q > out[largest]) largest = out.size() - 1;
  }
  out[largest] += kWeightOne - total;
}

// Target indexes [clipStart, clipEnd) of a target span [dstStart, dstStart + dstLen) that maps onto
// the source span [srcStart, srcStart + srcLen).
TAxisWeights BuildWeights(int dstStart, int dstLen, int clipStart, int clipEnd, int srcStart,
                          int srcLen, const TCustomKernel& kernel, bool widen) {
  TAxisWeights axis;
  const double scale = static_cast<double>(srcLen) / dstLen;
  // The kernel is only ever widened, when several source pixels fall on one target pixel;
  // enlarging keeps its own width.
  const double stretch = widen ? std::max(scale, 1.0) : 1.0;
  const double radius = kernel.GetWidth() * stretch;
  const int srcLast = srcStart + srcLen - 1;
  std::vector<float> w;
  for (int i = clipStart; i < clipEnd; ++i) {
    // Maps the middle of the target pixel to source coordinates whose pixel centres are integers.
    // Four source pixels onto two give scale 2 and centres 0.5 and 2.5, each midway between two
    // pixels.
    const double centre = srcStart + (i - dstStart + 0.5) * scale - 0.5;
    int jmin = static_cast<int>(std::ceil(centre - radius));
    int jmax = static_cast<int>(std::floor(centre + radius));
    // A very narrow kernel can fall between two source indexes; the nearest one then stands in,
    // and NormalizeInto gives it full weight even if Filter returns 0.
    if (jmax < jmin) jmin = jmax = static_cast<int>(std::lround(centre));
    const int lo = std::clamp(jmin, srcStart, srcLast);
    const int hi = std::clamp(jmax, srcStart, srcLast);
    w.assign(static_cast<size_t>(hi - lo + 1), 0.0f);
    for (int j = jmin; j <= jmax; ++j) {
      // Dividing by stretch brings the distance back to the kernel's own units: at stretch 2, a
      // pixel 1.5 away is looked up at 0.75.
      const float weight = kernel.Filter(static_cast<float>((j - centre) / stretch));
      // Positions beyond the source span add their weight to the edge pixel, as if it were
      // repeated outwards. With srcStart 0 and jmin -2, the weights for -2, -1 and 0 all land in
      // w[0].
      w[static_cast<size_t>(std::clamp(j, lo, hi) - lo)] += weight;
    }
    axis.First.push_back(lo);
    axis.Count.push_back(hi - lo + 1);
    axis.Offset.push_back(static_cast<int>(axis.Weights.size()));
    NormalizeInto(w, axis.Weights);
  }
  return axis;
}

// Adds half before the shift to round to nearest: 10.5 in fixed point, 172032, gives 11. The clamp
// is needed because kernels with negative weights can push a sum below 0 or above 255.
uint8_t ToByte(int32_t acc) {
  const int32_t v = (acc + (kWeightOne >> 1)) >> kWeightBits;
  return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

#ifdef __SSE2__
// ToByte of four sums at once: the saturating packs clamp to 0..255 as ToByte does.
__m128i ToBytes4(__m128i acc) {
  const __m128i v =
      _mm_srai_epi32(_mm_add_epi32(acc, _mm_set1_epi32(kWeightOne >> 1)), kWeightBits);
  const __m128i words = _mm_packs_epi32(v, v);
  return _mm_packus_epi16(words, words);
}
#endif

// Whole groups of four go through ToBytes4; the last loop takes what is left, or everything where
// SSE2 is absent.
void ToBytes(const int32_t* acc, uint8_t* out, size_t n) {
  size_t i = 0;
#ifdef __SSE2__
  for (; i + 4 <= n; i += 4) {
    const __m128i v = ToBytes4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(acc + i)));
    const int32_t bytes = _mm_cvtsi128_si32(v);
    std::memcpy(out + i, &bytes, 4);
  }
#endif
  for (; i < n; ++i) out[i] = ToByte(acc[i]);
}

// acc[i] += weight * bytes[i]; compiled for AVX2 too, where 32-bit products are one instruction.
[[gnu::target_clones("avx2", "default")]] void AddWeighted(int32_t* acc, const uint8_t* bytes,
                                                           int32_t weight, size_t n) {
  for (size_t i = 0; i < n; ++i) acc[i] += weight * bytes[i];
}

// Combines the weighted source rows into one row of bytes covering columns [colLo, colHi].
void FilterColumns(const TBitmap32& src, const TAxisWeights& rows, size_t index, int colLo,
                   int colHi, std::vector<int32_t>& acc, std::vector<uint8_t>& out) {
  const size_t n = static_cast<size_t>(colHi - colLo + 1) * 4;
  // Clears the sums of the previous row; acc and out are passed in so that their memory is reused
  // from row to row.
  acc.assign(n, 0);
  int32_t* a = acc.data();
  const int count = rows.Count[index];
  for (int k = 0; k < count; ++k) {
    const int32_t weight = rows.Weights[static_cast<size_t>(rows.Offset[index] + k)];
    const uint8_t* p = reinterpret_cast<const uint8_t*>(src.PixelPtr(colLo, rows.First[index] + k));
    AddWeighted(a, p, weight, n);
  }
  out.resize(n);
  ToBytes(a, out.data(), n);
}

// Sums the four channels of count neighbouring pixels. The first byte in memory becomes the lowest
// byte of the result, so on a little-endian machine the channels keep their places.
TColor32 FilterPixel(const uint8_t* p, const int32_t* w, int count) {
  int32_t acc[4] = {0, 0, 0, 0};
  for (int k = 0; k < count; ++k, p += 4)
    for (int c = 0; c < 4; ++c) acc[c] += w[k] * p[c];
  return TColor32{ToByte(acc[0])} | (TColor32{ToByte(acc[1])} << 8) |
         (TColor32{ToByte(acc[2])} << 16) | (TColor32{ToByte(acc[3])} << 24);
}

#ifdef __SSE2__
// The same sums two source pixels at a time: their channels interleaved as 16-bit pairs meet
// the pair of weights in one multiply-add. Integer sums, so the result is FilterPixel's.
TColor32 FilterPixelPairs(const uint8_t* p, const int32_t* w, int count) {
  const __m128i zero = _mm_setzero_si128();
  __m128i acc = zero;
  for (int k = 0; k < count; k += 2, p += 8) {
    // The first weight goes in the low half and the second in the high half. The mask stops the
    // sign bits of a negative first weight from filling the high half. With an odd count the
    // second pixel and its weight stay zero, so nothing past the run is read.
    int32_t first, second = 0, weights = w[k] & 0xFFFF;
    std::memcpy(&first, p, 4);
    if (k + 1 < count) {
      std::memcpy(&second, p + 4, 4);
      weights |= static_cast<int32_t>(static_cast<uint32_t>(w[k + 1]) << 16);
    }
    // Interleaving puts the two values of each channel side by side; once widened to 16 bits, the
    // multiply-add yields first * w[k] + second * w[k + 1] for each channel in its own 32-bit
    // lane.
    const __m128i pair = _mm_unpacklo_epi8(_mm_cvtsi32_si128(first), _mm_cvtsi32_si128(second));
    acc =
        _mm_add_epi32(acc, _mm_madd_epi16(_mm_unpacklo_epi8(pair, zero), _mm_set1_epi32(weights)));
  }
  return static_cast<TColor32>(_mm_cvtsi128_si32(ToBytes4(acc)));
}
#endif

// row starts at source column colLo, not at 0, hence the shift of First. narrow must be
// cols.Narrow(): the paired path keeps only 16 bits of a weight.
void FilterRow(const uint8_t* row, int colLo, const TAxisWeights& cols, bool narrow,
               TColor32* out) {
  const size_t n = cols.First.size();
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = row + static_cast<size_t>(cols.First[i] - colLo) * 4;
    const int32_t* w = cols.Weights.data() + cols.Offset[i];
#ifdef __SSE2__
    if (narrow) {
      out[i] = FilterPixelPairs(p, w, cols.Count[i]);
      continue;
    }
#endif
    out[i] = FilterPixel(p, w, cols.Count[i]);
  }
}

}  // namespace

void KernelStretch(TBitmap32& dst, const TRect& dstRect, const TRect& dstClip, const TBitmap32& src,
                   const TRect& srcRect, const TCustomKernel& kernel, bool widen,
                   const TRowCombiner& combine) {
  // Past this point dstLen is a divisor and the first and last entries of cols are read, so empty
  // spans must not get through.
  if (dstClip.IsEmpty() || dstRect.IsEmpty() || srcRect.IsEmpty()) return;
  const TAxisWeights cols = BuildWeights(dstRect.Left, dstRect.Width(), dstClip.Left, dstClip.Right,
                                         srcRect.Left, srcRect.Width(), kernel, widen);
  const TAxisWeights rows = BuildWeights(dstRect.Top, dstRect.Height(), dstClip.Top, dstClip.Bottom,
                                         srcRect.Top, srcRect.Height(), kernel, widen);
  // The runs move rightwards with the target index, so the first and last entries bound the
  // columns that any target pixel needs; FilterColumns sums no others.
  const int colLo = cols.First.front();
  const int colHi = cols.First.back() + cols.Count.back() - 1;
  std::vector<int32_t> acc;
  std::vector<uint8_t> columnRow;
  std::vector<TColor32> out(static_cast<size_t>(dstClip.Width()));
  const bool narrow = cols.Narrow();
  for (int y = dstClip.Top; y < dstClip.Bottom; ++y) {
    FilterColumns(src, rows, static_cast<size_t>(y - dstClip.Top), colLo, colHi, acc, columnRow);
    FilterRow(columnRow.data(), colLo, cols, narrow, out.data());
    combine(out.data(), dst.PixelPtr(dstClip.Left, y), dstClip.Width());
  }
}

// FWeights takes the plain weight while the colours take weight times alpha. A transparent pixel
// therefore lowers the resulting alpha but leaves the colour alone.
void TWeightedColor::Add(TColor32 c, float w) {
  FWeights += w;
  const float wa = w * static_cast<float>(AlphaComponent(c));
  FSum[0] += wa * static_cast<float>(BlueComponent(c));
  FSum[1] += wa * static_cast<float>(GreenComponent(c));
  FSum[2] += wa * static_cast<float>(RedComponent(c));
  FSum[3] += wa;
}

// Divides the colours by the summed alpha and the alpha by the summed weights. Opaque red and a
// fully transparent pixel at weight 0.5 each give red 255 with alpha 128, not a darkened red.
TColor32 TWeightedColor::Result() const {
  // An average alpha that is not above 0.5 gives a fully transparent result; the test also keeps
  // both divisors above zero.
  if (FWeights <= 0 || FSum[3] / FWeights <= 0.5f) return 0;
  auto channel = [&](float v) {
    return static_cast<uint8_t>(std::clamp(v / FSum[3] + 0.5f, 0.0f, 255.0f));
  };
  return Color32(channel(FSum[2]), channel(FSum[1]), channel(FSum[0]),
                 static_cast<uint8_t>(std::clamp(FSum[3] / FWeights + 0.5f, 0.0f, 255.0f)));
}

// The weight of a pixel is the product of its x and y weights. They need not sum to 1, since
// Result divides by their total. The kernel keeps its own width here, whatever the scale of the
// caller.
TColor32 KernelSample(const TBitmap32& src, float x, float y, const TCustomKernel& kernel) {
  const float radius = kernel.GetWidth();
  const int x0 = static_cast<int>(std::ceil(x - radius));
  const int x1 = static_cast<int>(std::floor(x + radius));
  const int y0 = static_cast<int>(std::ceil(y - radius));
  const int y1 = static_cast<int>(std::floor(y + radius));
  TWeightedColor sum;
  for (int j = y0; j <= y1; ++j) {
    const float wy = kernel.Filter(static_cast<float>(j) - y);
    if (wy == 0) continue;
    for (int i = x0; i <= x1; ++i) {
      const float w = wy * kernel.Filter(static_cast<float>(i) - x);
      if (w != 0) sum.Add(src.PixelS(i, j), w);
    }
  }
  return sum.Result();
}

TColor32 BilinearSample(const TBitmap32& src, float x, float y) {
  // Rounding down rather than towards zero keeps the fractions in 0..1 for negative positions too:
  // x = -0.25 gives column -1 and fx = 0.75.
  const float fx0 = std::floor(x);
  const float fy0 = std::floor(y);
  const int x0 = static_cast<int>(fx0);
  const int y0 = static_cast<int>(fy0);
  const float fx = x - fx0;
  const float fy = y - fy0;
  TWeightedColor sum;
  sum.Add(src.PixelS(x0, y0), (1 - fx) * (1 - fy));
  sum.Add(src.PixelS(x0 + 1, y0), fx * (1 - fy));
  sum.Add(src.PixelS(x0, y0 + 1), (1 - fx) * fy);
  sum.Add(src.PixelS(x0 + 1, y0 + 1), fx * fy);
  return sum.Result();
}

}  // namespace platform
