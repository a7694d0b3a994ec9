#include "album/shapes/guide_marks.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/blend.h"
#include "platform/blend_lanes.h"

namespace album {
namespace {

// Both colours of the pattern have this alpha, so a row mixes with one constant weight.
constexpr uint32_t kPatternAlpha = TGuideMarks::kPatternLight >> 24;
static_assert(TGuideMarks::kPatternDark >> 24 == kPatternAlpha);

// The checkerboard repeats along a row every two squares.
constexpr int kPeriod = 2 * TGuideMarks::kPatternSquare;
using TPeriod = std::array<platform::TColor32, kPeriod>;

// The colours of a row's first period from r's left edge on, light squares first or dark: every
// period after it is the same.
TPeriod PeriodOf(int offset, bool lightFirst) {
  TPeriod period;
  for (int i = 0; i < kPeriod; ++i) {
    const bool firstSquare = ((offset + i) & TGuideMarks::kPatternSquare) == 0;
    period[i] = firstSquare == lightFirst ? TGuideMarks::kPatternLight : TGuideMarks::kPatternDark;
  }
  return period;
}

bool AllOpaque(const platform::TColor32* row, int count) {
  platform::TColor32 all = 0xFFFFFFFFu;
  for (int i = 0; i < count; ++i) all &= row[i];
  return (all >> 24) == 0xFF;
}

// Up to a period of the pattern combined onto the row from a period's start. Merging onto opaque
// pixels gives what blending gives (BlendLineEx's lane mix), and blending is the faster.
void CombinePiece(const TPeriod& period, platform::TColor32* row, int count, bool merge) {
  if (merge && !AllOpaque(row, count)) {
    platform::MergeLineEx(period.data(), row, count, 255);
    return;
  }
  for (int i = 0; i < count; ++i)
    row[i] = platform::lanes::MixWithLanes(
        platform::lanes::WeightedLanes(period[i] | 0xFF000000u, kPatternAlpha), row[i],
        kPatternAlpha);
}

void CombineRowBaseline(const TPeriod& period, platform::TColor32* row, int count, bool merge) {
  for (int i = 0; i < count; i += kPeriod)
    CombinePiece(period, row + i, std::min(kPeriod, count - i), merge);
}

// The lane mix of eight pixels on 16-bit lanes, the pixels in the order that unpacking them to
// words leaves them (0, 1, 4, 5 and 2, 3, 6, 7): the pattern's share of each channel plus the
// target's times 255 - alpha, divided by 255 as the lane mix rounds, (t + (t >> 8)) >> 8, which
// for every 16-bit t is the high word of t x 257.
struct TPatternShare {
  __m256i Low, High;
};

[[gnu::target("avx2")]] TPatternShare ShareOf(const platform::TColor32* colors) {
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i pixels =
      _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(colors)), opaque);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i weight = _mm256_set1_epi16(kPatternAlpha);
  const __m256i half = _mm256_set1_epi16(0x80);
  return {_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(pixels, zero), weight), half),
          _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(pixels, zero), weight), half)};
}

// Four pixels' channels on 16-bit lanes mixed with the pattern's share of them.
[[gnu::target("avx2")]] __m256i MixWords(__m256i words, __m256i share) {
  const __m256i weight = _mm256_set1_epi16(255 - kPatternAlpha);
  const __m256i divide = _mm256_set1_epi16(257);
  return _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(words, weight), share), divide);
}

[[gnu::target("avx2")]] __m256i MixEight(const TPatternShare& share, __m256i target) {
  const __m256i zero = _mm256_setzero_si256();
  return _mm256_packus_epi16(MixWords(_mm256_unpacklo_epi8(target, zero), share.Low),
                             MixWords(_mm256_unpackhi_epi8(target, zero), share.High));
}

// Whole periods sixteen pixels at a time, with the test for merging folded into their load.
[[gnu::target("avx2")]] void CombineRowAvx2(const TPeriod& period, platform::TColor32* row,
                                            int count, bool merge) {
  const TPatternShare first = ShareOf(period.data()), second = ShareOf(period.data() + 8);
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + kPeriod <= count; i += kPeriod) {
    auto* pixels = reinterpret_cast<__m256i*>(row + i);
    const __m256i a = _mm256_loadu_si256(pixels), b = _mm256_loadu_si256(pixels + 1);
    if (merge && !_mm256_testc_si256(_mm256_and_si256(a, b), alpha)) {
      platform::MergeLineEx(period.data(), row + i, kPeriod, 255);
      continue;
    }
    _mm256_storeu_si256(pixels, MixEight(first, a));
    _mm256_storeu_si256(pixels + 1, MixEight(second, b));
  }
  if (i < count) CombinePiece(period, row + i, count - i, merge);
}

void CombineRow(const TPeriod& period, platform::TColor32* row, int count, bool merge,
                platform::TVectorUnit unit) {
  if (unit == platform::TVectorUnit::Avx2)
    CombineRowAvx2(period, row, count, merge);
  else
    CombineRowBaseline(period, row, count, merge);
}

}  // namespace

void TGuideMarks::PaintPattern(platform::TBitmap32& target, const platform::TRect& r) {
  static const platform::TVectorUnit best = platform::CpuHas(platform::TVectorUnit::Avx2)
                                                ? platform::TVectorUnit::Avx2
                                                : platform::TVectorUnit::Baseline;
  PaintPattern(target, r, best);
}

void TGuideMarks::PaintPattern(platform::TBitmap32& target, const platform::TRect& r,
                               platform::TVectorUnit unit) {
  const platform::TRect& clip = target.ClipRect();
  const int left = std::max(r.Left, clip.Left), right = std::min(r.Right, clip.Right);
  const int top = std::max(r.Top, clip.Top), bottom = std::min(r.Bottom, clip.Bottom);
  if (left >= right || top >= bottom) return;
  // Rows with bit 3 of their offset set start light; the others start dark.
  const TPeriod lightRow = PeriodOf(left - r.Left, true);
  const TPeriod darkRow = PeriodOf(left - r.Left, false);
  const bool merge = target.CombineMode() == platform::cmMerge;
  for (int y = top; y < bottom; ++y) {
    const bool light = ((y - r.Top) & kPatternSquare) != 0;
    CombineRow(light ? lightRow : darkRow, target.PixelPtr(left, y), right - left, merge, unit);
  }
}

bool TGuideMarks::Visible(const engine::TdtpShape& shape, float grid) {
  const platform::TFloatPoint origin = shape.LocalToDevice({0, 0});
  const platform::TFloatPoint step = shape.LocalToDevice({grid, grid});
  return std::fabs(step.X - origin.X) >= 1 && std::fabs(step.Y - origin.Y) >= 1;
}

void TGuideMarks::PaintGrid(platform::TBitmap32& target, const engine::TdtpShape& shape, float grid,
                            platform::TColor32 color) {
  const int columns = static_cast<int>(shape.DocWidth() / grid);
  const int rows = static_cast<int>(shape.DocHeight() / grid);
  const int top = shape.GetDeviceTop(), bottom = shape.GetDeviceBottom();
  const int left = shape.GetDeviceLeft(), right = shape.GetDeviceRight();
  for (int c = 1; c < columns; ++c) {
    const int x = shape.LocalToDevicePoint({c * grid, 0}).X;
    target.FillRectS({x, top + 1, x + 1, bottom - 1}, color);
  }
  for (int d = 1; d < rows; ++d) {
    const int y = shape.LocalToDevicePoint({0, d * grid}).Y;
    target.FillRectS({left + 1, y, right - 1, y + 1}, color);
  }
}

void TGuideMarks::PaintDots(platform::TBitmap32& target, const engine::TdtpShape& shape, float grid,
                            platform::TColor32 color) {
  const int columns = static_cast<int>(shape.DocWidth() / grid);
  const int rows = static_cast<int>(shape.DocHeight() / grid);
  for (int c = 1; c <= columns; ++c) {
    const int x = shape.LocalToDevicePoint({c * grid, 0}).X;
    for (int d = 1; d <= rows; ++d)
      target.SetPixelS(x, shape.LocalToDevicePoint({0, d * grid}).Y, color);
  }
}

}  // namespace album
