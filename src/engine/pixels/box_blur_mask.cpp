#include "engine/pixels/box_blur_mask.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/pixels/word_divider.h"
#include "platform/parallel_bands.h"

namespace engine {

namespace {

// A plane's rows are blurred in blocks transposed so that one step along them holds the same column
// of every row of the block; the passes then run over independent lanes, as down the columns,
// instead of along one long chain of additions per row. Wide steps pay for the call per step.
constexpr size_t kBlockBytes = 256;

// Truncating division of 32-bit window sums (at most 255 x d) by d, for the radii beyond
// TWordDivider: (sum + 0.5) / d lies at least 0.5 / d from an integer, more than the product's
// error of 256 x 2^-23 in float while d < 2^14, or of 256 x 2^-52 in double for any radius here,
// so the truncated product is exact (sum + 0.5 itself is exact in both).
constexpr uint32_t kFloatDivisorLimit = 1 << 14;

template <typename Real>
class TRealDivider {
 public:
  explicit TRealDivider(uint32_t d) : FInverse(Real{1} / static_cast<Real>(d)) {}
  uint32_t operator()(uint32_t sum) const {
    const Real exact = static_cast<Real>(static_cast<int32_t>(sum)) + Real{0.5};
    return static_cast<uint32_t>(static_cast<int32_t>(exact * FInverse));
  }

 private:
  Real FInverse;
};

// The window sums of step 0 over n lanes: r copies of step 0 before it, steps 0 .. r, and copies of
// the last step for those past the end. step(i) gives the lanes of step i (0 <= i < len).
template <typename Sum, typename Step>
void StartWindow(Sum* sums, size_t n, int len, int r, Step step) {
  const int inside = std::min(r, len - 1);
  const auto before = static_cast<uint32_t>(r);
  const auto after = static_cast<uint32_t>(r - inside);
  const uint8_t* first = step(0);
  const uint8_t* last = step(len - 1);
  for (size_t k = 0; k < n; ++k) sums[k] = static_cast<Sum>(before * first[k] + after * last[k]);
  for (int i = 0; i <= inside; ++i) {
    const uint8_t* s = step(i);
    for (size_t k = 0; k < n; ++k) sums[k] = static_cast<Sum>(sums[k] + s[k]);
  }
}

// Writes the averages of the current windows and slides them on by one step: `in` enters, `out`
// leaves. This loop over independent lanes is where the time goes: compiled for AVX2 too, and
// kept out of line, where g++ keeps the 16-bit division on 16-bit lanes.
#if defined(__clang__)
#define PB_LANE_CLONES  // clang does not clone function templates
#else
#define PB_LANE_CLONES [[gnu::target_clones("avx2", "default")]]
#endif
template <typename Sum, typename Divide>
PB_LANE_CLONES void EmitAndSlide(Sum* sums, size_t n, uint8_t* dst, const uint8_t* in,
                                 const uint8_t* out, Divide divide) {
  for (size_t k = 0; k < n; ++k) {
    dst[k] = static_cast<uint8_t>(divide(sums[k]));
    sums[k] = static_cast<Sum>(sums[k] + in[k] - out[k]);
  }
}

// One box pass along the block's w steps of n <= kBlockBytes lanes, from src into dst; steps
// outside take the nearest edge step, at the cost of one clamp per step and none per byte.
template <typename Sum, typename Divide>
void BlurBlock(const uint8_t* src, uint8_t* dst, size_t n, int w, int r, Divide divide) {
  const auto step = [&](int i) { return src + n * static_cast<size_t>(std::clamp(i, 0, w - 1)); };
  Sum sums[kBlockBytes];
  StartWindow(sums, n, w, r, step);
  for (int i = 0; i < w; ++i)
    EmitAndSlide(sums, n, dst + n * static_cast<size_t>(i), step(i + r + 1), step(i - r), divide);
}

template <typename Pixel>
uint8_t* BytesOf(Pixel* p) {
  return reinterpret_cast<uint8_t*>(p);
}

using TWords8 = uint16_t __attribute__((vector_size(16)));

// Transposes the 8 x 8 tile of 16-bit values at src (rows srcStride apart) into dst: three rounds
// of interleaving pairs of rows, the standard shuffle network.
void TransposeTile(const uint16_t* src, size_t srcStride, uint16_t* dst, size_t dstStride) {
  TWords8 r[8], t[8];
  for (size_t i = 0; i < 8; ++i) std::memcpy(&r[i], src + srcStride * i, sizeof r[i]);
  for (size_t i = 0; i < 8; i += 2) {  // 16-bit elements of row pairs
    t[i] = __builtin_shufflevector(r[i], r[i + 1], 0, 8, 1, 9, 2, 10, 3, 11);
    t[i + 1] = __builtin_shufflevector(r[i], r[i + 1], 4, 12, 5, 13, 6, 14, 7, 15);
  }
  for (size_t i = 0; i < 8; i += 4)  // 32-bit pairs
    for (size_t k = 0; k < 2; ++k) {
      r[i + 2 * k] = __builtin_shufflevector(t[i + k], t[i + k + 2], 0, 1, 8, 9, 2, 3, 10, 11);
      r[i + 2 * k + 1] =
          __builtin_shufflevector(t[i + k], t[i + k + 2], 4, 5, 12, 13, 6, 7, 14, 15);
    }
  for (size_t k = 0; k < 4; ++k) {  // 64-bit halves
    t[2 * k] = __builtin_shufflevector(r[k], r[k + 4], 0, 1, 2, 3, 8, 9, 10, 11);
    t[2 * k + 1] = __builtin_shufflevector(r[k], r[k + 4], 4, 5, 6, 7, 12, 13, 14, 15);
  }
  for (size_t i = 0; i < 8; ++i) std::memcpy(dst + dstStride * i, &t[i], sizeof t[i]);
}

using TLongs4 = uint32_t __attribute__((vector_size(16)));

// The same for the 4 x 4 tile of 32-bit values: two rounds.
void TransposeTile(const uint32_t* src, size_t srcStride, uint32_t* dst, size_t dstStride) {
  TLongs4 r[4], t[4];
  for (size_t i = 0; i < 4; ++i) std::memcpy(&r[i], src + srcStride * i, sizeof r[i]);
  for (size_t i = 0; i < 4; i += 2) {  // 32-bit elements of row pairs
    t[i] = __builtin_shufflevector(r[i], r[i + 1], 0, 4, 1, 5);
    t[i + 1] = __builtin_shufflevector(r[i], r[i + 1], 2, 6, 3, 7);
  }
  for (size_t k = 0; k < 2; ++k) {  // 64-bit halves
    r[2 * k] = __builtin_shufflevector(t[k], t[k + 2], 0, 1, 4, 5);
    r[2 * k + 1] = __builtin_shufflevector(t[k], t[k + 2], 2, 3, 6, 7);
  }
  for (size_t i = 0; i < 4; ++i) std::memcpy(dst + dstStride * i, &r[i], sizeof r[i]);
}

// Copies rows [top, bottom) x columns [left, right) between the plane rows from `first` on and the
// block, which holds column x of them at block[x x blockRows].
template <bool kToBlock, typename Pixel>
void CopyElements(Pixel* first, size_t width, Pixel* block, size_t blockRows, size_t top,
                  size_t bottom, size_t left, size_t right) {
  for (size_t j = top; j < bottom; ++j)
    for (size_t x = left; x < right; ++x) {
      Pixel& pixel = first[width * j + x];
      Pixel& lane = block[x * blockRows + j];
      if constexpr (kToBlock)
        lane = pixel;
      else
        pixel = lane;
    }
}

// Copies between `rows` rows of the plane from `first` on and the block: 16-bit values in 8 x 8
// tiles and 32-bit ones in 4 x 4 tiles where they fit, the rest one by one.
template <bool kToBlock, typename Pixel>
void CopyBlock(Pixel* first, size_t width, size_t rows, Pixel* block, size_t blockRows) {
  constexpr size_t kTile = 16 / sizeof(Pixel);
  const size_t tiledRows = rows / kTile * kTile;
  const size_t tiledColumns = width / kTile * kTile;
  for (size_t x = 0; x < tiledColumns; x += kTile)
    for (size_t j = 0; j < tiledRows; j += kTile) {
      Pixel* plane = first + width * j + x;
      Pixel* lanes = block + blockRows * x + j;
      if constexpr (kToBlock)
        TransposeTile(plane, width, lanes, blockRows);
      else
        TransposeTile(lanes, blockRows, plane, width);
    }
  CopyElements<kToBlock>(first, width, block, blockRows, 0, tiledRows, tiledColumns, width);
  CopyElements<kToBlock>(first, width, block, blockRows, tiledRows, rows, 0, width);
}

template <typename Pixel, typename Sum, typename Divide>
void BlurRows(Pixel* values, int w, int h, int r, int passes, Divide divide) {
  // Low bitmaps get blocks as high as they are.
  const size_t blockRows = std::min(kBlockBytes / sizeof(Pixel), static_cast<size_t>(h));
  const auto width = static_cast<size_t>(w);
  // A short last block leaves stale lanes in the buffers: blurred along, never written back.
  std::vector<Pixel> block(blockRows * width), spare(blockRows * width);
  for (size_t top = 0; top < static_cast<size_t>(h); top += blockRows) {
    const size_t rows = std::min(blockRows, h - top);
    Pixel* first = values + width * top;
    CopyBlock<true>(first, width, rows, block.data(), blockRows);
    Pixel* from = block.data();
    Pixel* to = spare.data();
    for (int pass = 0; pass < passes; ++pass) {
      BlurBlock<Sum>(BytesOf(from), BytesOf(to), sizeof(Pixel) * blockRows, w, r, divide);
      std::swap(from, to);
    }
    CopyBlock<false>(first, width, rows, from, blockRows);
  }
}

// One box pass down the columns with whole rows as the lanes, fed its input a row at a time. It
// keeps the 2r + 2 input rows its window still needs, so that the passes run one behind the
// other over a few rows in the cache, and hands on each output row once its window is complete.
template <typename Sum, typename Divide>
class TColumnPass {
 public:
  TColumnPass(size_t n, int h, int r, Divide divide)
      : FLanes(n),
        FHeight(h),
        FRadius(r),
        FDivide(divide),
        FRingRows(static_cast<size_t>(std::min(2 * r + 2, h))),
        FRing(n * FRingRows),
        FSums(n) {}

  // Starts over on the first `lanes` bytes of each row (at most those it was made for), keeping
  // its buffers: the strips of one bitmap share them.
  void Restart(size_t lanes) {
    FLanes = lanes;
    FTaken = 0;
    FNext = 0;
  }

  // Where the next input row goes; Take() then accepts it.
  uint8_t* Input() { return Slot(FTaken); }
  void Take() {
    if (FTaken++ == std::min(FRadius, FHeight - 1))
      StartWindow(FSums.data(), FLanes, FHeight, FRadius, [this](int i) { return Slot(i); });
  }

  // Output row FNext needs input row min(FNext + r + 1, h - 1) to slide on.
  bool HasOutput() const { return FNext < (FTaken == FHeight ? FHeight : FTaken - 1 - FRadius); }
  int NextRow() const { return FNext; }
  void Emit(uint8_t* dst) {
    EmitAndSlide(FSums.data(), FLanes, dst, Slot(std::min(FNext + FRadius + 1, FHeight - 1)),
                 Slot(std::max(FNext - FRadius, 0)), FDivide);
    ++FNext;
  }

 private:
  uint8_t* Slot(int row) { return FRing.data() + FLanes * (static_cast<size_t>(row) % FRingRows); }

  size_t FLanes;
  int FHeight;
  int FRadius;
  Divide FDivide;
  size_t FRingRows;
  std::vector<uint8_t> FRing;
  std::vector<Sum> FSums;
  int FTaken = 0;
  int FNext = 0;
};

// Hands the row just written into pass p's input on through the chain; the last pass's rows go to
// the sink.
template <typename Pass, typename Pixel>
void Advance(std::vector<Pass>& chain, size_t p, std::vector<Pixel>& row,
             const TBlurRowSink<Pixel>& sink) {
  Pass& pass = chain[p];
  pass.Take();
  while (pass.HasOutput()) {
    if (p + 1 == chain.size()) {
      const int y = pass.NextRow();
      pass.Emit(BytesOf(row.data()));
      sink(y, row.data());
    } else {
      pass.Emit(chain[p + 1].Input());
      Advance(chain, p + 1, row, sink);
    }
  }
}

// Feeds the h rows of w pixels, `stride` pixels apart from `values` on, through the chain of
// passes.
template <typename Pass, typename Pixel>
void RunColumns(std::vector<Pass>& chain, std::vector<Pixel>& row, const Pixel* values,
                size_t stride, int w, int h, const TBlurRowSink<Pixel>& sink) {
  const size_t n = sizeof(Pixel) * static_cast<size_t>(w);
  for (Pass& pass : chain) pass.Restart(n);
  for (int y = 0; y < h; ++y) {
    std::memcpy(chain.front().Input(), values + stride * y, n);
    Advance(chain, 0, row, sink);
  }
}

template <typename Sum, typename Divide>
std::vector<TColumnPass<Sum, Divide>> ColumnChain(size_t n, int h, int r, int passes,
                                                  Divide divide) {
  return std::vector<TColumnPass<Sum, Divide>>(static_cast<size_t>(passes),
                                               TColumnPass<Sum, Divide>(n, h, r, divide));
}

template <typename Pixel, typename Sum, typename Divide>
void BlurColumns(const Pixel* values, int w, int h, int r, int passes, Divide divide,
                 const TBlurRowSink<Pixel>& sink) {
  auto chain = ColumnChain<Sum>(sizeof(Pixel) * static_cast<size_t>(w), h, r, passes, divide);
  std::vector<Pixel> row(static_cast<size_t>(w));
  RunColumns(chain, row, values, static_cast<size_t>(w), w, h, sink);
}

// The four channels of a pixel in each of two rows side by side, as the window sums along the
// rows hold them: the rows of a bitmap go in pairs, which fills a vector register.
template <typename Sum>
struct TPairVector;
template <>
struct TPairVector<uint16_t> {
  using Type = uint16_t __attribute__((vector_size(16)));
};
template <>
struct TPairVector<uint32_t> {
  using Type = uint32_t __attribute__((vector_size(32)));
};
template <typename Sum>
using TPairSums = typename TPairVector<Sum>::Type;
using TPairWords = TPairSums<uint16_t>;
using TPairDifferences = int16_t __attribute__((vector_size(16)));

// The bytes of two pixels on 16-bit lanes, interleaved with zeros: a form compilers turn into one
// unpacking instruction (a conversion of the vector goes byte by byte).
TPairWords WordsOf(platform::TColor32 first, platform::TColor32 second) {
  using TBytes = uint8_t __attribute__((vector_size(16)));
  TBytes bytes{};
  std::memcpy(&bytes, &first, sizeof first);
  std::memcpy(reinterpret_cast<uint8_t*>(&bytes) + sizeof first, &second, sizeof second);
  const TBytes zero{};
  const TBytes wide =
      __builtin_shufflevector(bytes, zero, 0, 16, 1, 16, 2, 16, 3, 16, 4, 16, 5, 16, 6, 16, 7, 16);
  TPairWords words;
  std::memcpy(&words, &wide, sizeof words);
  return words;
}

// Adds the channels of two pixels, `times` over.
template <typename Sum>
void AddPair(TPairSums<Sum>& sum, platform::TColor32 first, platform::TColor32 second, Sum times) {
  sum += __builtin_convertvector(WordsOf(first, second), TPairSums<Sum>) * times;
}

// Adds the channels entering the windows less those leaving them: their differences lie in
// [-255, 255], so they are taken on 16-bit lanes and widened once for 32-bit sums.
template <typename Sum>
void AddDifferences(TPairSums<Sum>& sum, TPairWords entering, TPairWords leaving) {
  const auto difference = reinterpret_cast<TPairDifferences>(entering - leaving);
  if constexpr (sizeof(Sum) == 2)
    sum += reinterpret_cast<TPairWords>(difference);
  else
    sum += reinterpret_cast<TPairSums<Sum>>(
        __builtin_convertvector(difference, int32_t __attribute__((vector_size(32)))));
}

// Stores the average of every window sum as a byte.
template <typename Sum, typename Divide>
PB_LANE_CLONES void EmitAverages(const Sum* sums, size_t n, uint8_t* dst, Divide divide) {
  for (size_t k = 0; k < n; ++k) dst[k] = static_cast<uint8_t>(divide(sums[k]));
}

// How many times row y of h counts in the window of row 0 of a column pass of radius r: row 0
// stands for the r rows before the top too, the last row for those past the bottom.
uint32_t FirstWindowWeight(int y, int h, int r) {
  const int inside = std::min(r, h - 1);
  return (y == 0 ? static_cast<uint32_t>(r) : 0) + (y <= inside ? 1 : 0) +
         (y == h - 1 ? static_cast<uint32_t>(r - inside) : 0);
}

// Adds the n bytes of a row, `weight` times each, to their window sums.
template <typename Sum>
PB_LANE_CLONES void AddWeighted(Sum* sums, size_t n, const uint8_t* row, Sum weight) {
  for (size_t k = 0; k < n; ++k) sums[k] = static_cast<Sum>(sums[k] + weight * row[k]);
}

// Adds row y of a pass's output to the window sums of row 0 of the column pass after it, if it
// counts in them: so that pass starts without reading the rows again, down a stride.
template <typename Sum>
void AddToFirstWindow(Sum* firstWindow, size_t n, const uint8_t* row, int y, int h, int r) {
  if (firstWindow == nullptr) return;
  const uint32_t weight = FirstWindowWeight(y, h, r);
  if (weight > 0) AddWeighted(firstWindow, n, row, static_cast<Sum>(weight));
}

// The window sums of every pixel of two rows of w, into 4 w sums for each: a pixel's channels in
// both rows slide as one vector, a chain of additions whose widening of bytes wants AVX2. The
// rows go in stretches where the pixels entering and leaving the window either step on or stay
// at an edge, so that no step clamps.
template <typename Sum>
PB_LANE_CLONES void RowWindowSums(const platform::TColor32* a, const platform::TColor32* b, int w,
                                  int r, Sum* sumsA, Sum* sumsB) {
  const int inside = std::min(r, w - 1);
  TPairSums<Sum> sum{};
  AddPair(sum, a[0], b[0], static_cast<Sum>(r));
  AddPair(sum, a[w - 1], b[w - 1], static_cast<Sum>(r - inside));
  for (int x = 0; x <= inside; ++x) AddPair(sum, a[x], b[x], Sum{1});
  constexpr size_t kHalf = 4 * sizeof(Sum);
  ptrdiff_t x = 0;
  const auto slide = [&](ptrdiff_t to, ptrdiff_t in, ptrdiff_t inStep, ptrdiff_t out,
                         ptrdiff_t outStep) {
    for (; x < to; ++x, in += inStep, out += outStep) {
      std::memcpy(sumsA + 4 * x, &sum, kHalf);
      std::memcpy(sumsB + 4 * x, reinterpret_cast<const uint8_t*>(&sum) + kHalf, kHalf);
      AddDifferences<Sum>(sum, WordsOf(a[in], b[in]), WordsOf(a[out], b[out]));
    }
  };
  const ptrdiff_t leaving = std::min(r, w);           // from here on pixel x - r leaves
  const ptrdiff_t entering = std::max(w - 1 - r, 0);  // up to here pixel x + r + 1 enters
  const ptrdiff_t last = w - 1;
  if (leaving <= entering) {
    slide(leaving, r + 1, 1, 0, 0);
    slide(entering, leaving + r + 1, 1, leaving - r, 1);
    slide(w, last, 0, entering - r, 1);
  } else {
    slide(entering, r + 1, 1, 0, 0);
    slide(leaving, last, 0, 0, 0);
    slide(w, last, 0, leaving - r, 1);
  }
}

// Bitmaps of this many pixels or more blur in bands on several threads (platform::RunBands): the
// row passes in bands of kBandRows rows, the column passes in strips at least as many as the
// threads. Every band gives the bytes it gives alone.
constexpr size_t kBandedPixels = size_t{1} << 18;
constexpr int kBandRows = 64;  // even: the rows go in pairs

// What a thread of the row passes keeps: the window sums of two rows, and its bands' part of the
// first window of the column pass after them (added up over the threads at the end).
template <typename Sum>
struct TRowScratch {
  std::vector<Sum> SumsA, SumsB, FirstWindow;
};

// One box pass along each row of the bitmap in place, two rows at a time (the last one of an odd
// height with itself): their window sums first, then their division over all lanes at once. The
// output rows are added to firstWindow, if given, for the column pass after it.
template <typename Sum, typename Divide>
void BlurBitmapRows(platform::TColor32* pixels, int w, int h, int r, Divide divide,
                    Sum* firstWindow, bool banded) {
  const size_t n = 4 * static_cast<size_t>(w);
  const int bandRows = banded ? kBandRows : h;
  std::vector<TRowScratch<Sum>> scratch(platform::MaxBandWorkers());
  platform::RunBands((h + bandRows - 1) / bandRows, [&](int band, unsigned worker) {
    TRowScratch<Sum>& own = scratch[worker];
    own.SumsA.resize(n);
    own.SumsB.resize(n);
    Sum* first = nullptr;
    if (firstWindow != nullptr) {
      own.FirstWindow.resize(n);
      first = own.FirstWindow.data();
    }
    for (int y = band * bandRows; y < std::min(h, (band + 1) * bandRows); y += 2) {
      platform::TColor32* a = pixels + static_cast<size_t>(w) * y;
      platform::TColor32* b = y + 1 < h ? a + w : a;
      RowWindowSums<Sum>(a, b, w, r, own.SumsA.data(), own.SumsB.data());
      EmitAverages(own.SumsA.data(), n, BytesOf(a), divide);
      AddToFirstWindow(first, n, BytesOf(a), y, h, r);
      if (b == a) continue;
      EmitAverages(own.SumsB.data(), n, BytesOf(b), divide);
      AddToFirstWindow(first, n, BytesOf(b), y + 1, h, r);
    }
  });
  if (firstWindow == nullptr) return;
  for (const TRowScratch<Sum>& own : scratch)
    for (size_t k = 0; k < own.FirstWindow.size(); ++k)
      firstWindow[k] = static_cast<Sum>(firstWindow[k] + own.FirstWindow[k]);
}

// The column pass keeps the input rows it has already overwritten while their window still needs
// them, r + 1 of them: beyond this the columns go in strips narrow enough for them to stay in
// the cache, or a wide radius would stream megabytes.
constexpr size_t kKeptBytes = 256 * 1024;

// The rows of a strip lie a whole bitmap row apart, a stride the processor does not fetch ahead
// on its own: the pass asks for the rows it reads this many rows before it needs them.
constexpr int kFetchAheadRows = 16;

void FetchAhead(const uint8_t* bytes, size_t n) {
  for (size_t k = 0; k < n; k += 64) __builtin_prefetch(bytes + k);
}

// One box pass down the columns [left, left + strip) of the bitmap in place, a row at a time with
// one window sum per byte of it, so that it walks memory as the rows lie. It starts from the
// strip's part of firstWindow and adds its output to that of nextFirstWindow, if given.
template <typename Sum, typename Divide>
void BlurBitmapColumnStrip(platform::TColor32* pixels, int w, int h, int r, int left, int strip,
                           std::vector<uint8_t>& kept, std::vector<Sum>& sums, Divide divide,
                           const Sum* firstWindow, Sum* nextFirstWindow) {
  const size_t n = sizeof(platform::TColor32) * static_cast<size_t>(strip);
  const auto rowAt = [&](int y) {
    return BytesOf(pixels + static_cast<size_t>(w) * static_cast<size_t>(std::min(y, h - 1)) +
                   left);
  };
  const auto slots = static_cast<size_t>(std::min(r + 1, h));
  const auto keptRow = [&](int y) { return kept.data() + n * (static_cast<size_t>(y) % slots); };
  std::copy_n(firstWindow, n, sums.data());
  for (int y = 0; y < h; ++y) {
    uint8_t* row = rowAt(y);
    FetchAhead(rowAt(y + r + 1 + kFetchAheadRows), n);
    std::memcpy(keptRow(y), row, n);
    // The last row has no window to slide on to: taking a row in and out again leaves it.
    const uint8_t* in = y + 1 < h ? rowAt(y + r + 1) : keptRow(y);
    const uint8_t* out = y + 1 < h ? keptRow(std::max(y - r, 0)) : keptRow(y);
    EmitAndSlide(sums.data(), n, row, in, out, divide);
    AddToFirstWindow(nextFirstWindow, n, row, y, h, r);
  }
}

// What a thread of the column passes keeps: the input rows of its strip still needed, and the
// strip's window sums.
template <typename Sum>
struct TColumnScratch {
  std::vector<uint8_t> Kept;
  std::vector<Sum> Sums;
};

// One box pass down the columns of the bitmap in place from the window sums of its row 0 (a sum
// per byte of a row), adding its output rows to nextFirstWindow, if given, for the pass after it.
template <typename Sum, typename Divide>
void BlurBitmapColumns(platform::TColor32* pixels, int w, int h, int r, Divide divide,
                       const Sum* firstWindow, Sum* nextFirstWindow, bool banded) {
  const auto slots = static_cast<size_t>(std::min(r + 1, h));
  const size_t stripBytes = std::max(kKeptBytes / slots / kBlockBytes, size_t{1}) * kBlockBytes;
  int strip =
      static_cast<int>(std::min(static_cast<size_t>(w), stripBytes / sizeof(platform::TColor32)));
  if (banded) {  // a strip for each thread at least, of whole cache lines
    const auto workers = static_cast<int>(platform::MaxBandWorkers());
    strip = std::min(strip, ((w + workers - 1) / workers + 15) / 16 * 16);
  }
  const size_t n = sizeof(platform::TColor32) * static_cast<size_t>(strip);
  std::vector<TColumnScratch<Sum>> scratch(platform::MaxBandWorkers());
  platform::RunBands((w + strip - 1) / strip, [&](int band, unsigned worker) {
    TColumnScratch<Sum>& own = scratch[worker];
    own.Kept.resize(n * slots);
    own.Sums.resize(n);
    const int left = band * strip;
    const size_t offset = sizeof(platform::TColor32) * static_cast<size_t>(left);
    BlurBitmapColumnStrip<Sum>(pixels, w, h, r, left, std::min(strip, w - left), own.Kept, own.Sums,
                               divide, firstWindow + offset,
                               nextFirstWindow ? nextFirstWindow + offset : nullptr);
  });
}

// Calls run<Sum>(divide) with the fastest exact division of the window sums by d: 16-bit sums
// while they fit the fast reciprocal (twice the lanes per instruction), else 32-bit ones.
template <typename Run>
void WithDivider(uint32_t d, Run&& run) {
  if (TWordDivider::Fits(d))
    run.template operator()<uint16_t>(TWordDivider(d));
  else if (d < kFloatDivisorLimit)
    run.template operator()<uint32_t>(TRealDivider<float>(d));
  else
    run.template operator()<uint32_t>(TRealDivider<double>(d));
}

// Window sums of 255 x (2 radius + 1) stay within 32 bits.
int LimitedRadius(int radius) { return std::min(radius, 1 << 22); }

uint32_t WindowOf(int radius) { return 2 * static_cast<uint32_t>(radius) + 1; }

template <typename Pixel>
void BlurPlane(Pixel* values, int w, int h, int radius, int passes,
               const TBlurRowSink<Pixel>& sink) {
  if (w <= 0 || h <= 0) return;
  if (radius <= 0 || passes <= 0) {
    for (int y = 0; y < h; ++y) sink(y, values + static_cast<size_t>(w) * y);
    return;
  }
  radius = LimitedRadius(radius);
  WithDivider(WindowOf(radius), [&]<typename Sum>(auto divide) {
    BlurRows<Pixel, Sum>(values, w, h, radius, passes, divide);
    BlurColumns<Pixel, Sum>(values, w, h, radius, passes, divide, sink);
  });
}

}  // namespace

void BoxBlurMask(platform::TBitmap32& bitmap, int radius, int passes) {
  const int w = bitmap.Width();
  const int h = bitmap.Height();
  if (radius <= 0 || passes <= 0 || w <= 0 || h <= 0) return;
  radius = LimitedRadius(radius);
  WithDivider(WindowOf(radius), [&]<typename Sum>(auto divide) {
    const size_t lanes = sizeof(platform::TColor32) * static_cast<size_t>(w);
    std::vector<Sum> firstWindow(lanes), nextFirstWindow;
    const bool banded = static_cast<size_t>(w) * static_cast<size_t>(h) >= kBandedPixels;
    for (int pass = 0; pass < passes; ++pass)
      BlurBitmapRows<Sum>(bitmap.Bits(), w, h, radius, divide,
                          pass + 1 == passes ? firstWindow.data() : nullptr, banded);
    for (int pass = 0; pass < passes; ++pass) {
      const bool more = pass + 1 < passes;
      nextFirstWindow.assign(more ? lanes : 0, 0);
      BlurBitmapColumns<Sum>(bitmap.Bits(), w, h, radius, divide, firstWindow.data(),
                             more ? nextFirstWindow.data() : nullptr, banded);
      std::swap(firstWindow, nextFirstWindow);
    }
  });
}

void BoxBlurPlane(uint16_t* values, int width, int height, int radius, int passes,
                  const TBlurRowSink<uint16_t>& row) {
  BlurPlane(values, width, height, radius, passes, row);
}

void BoxBlurPlane(uint32_t* values, int width, int height, int radius, int passes,
                  const TBlurRowSink<uint32_t>& row) {
  BlurPlane(values, width, height, radius, passes, row);
}

}  // namespace engine
