/*
 * Counts pixels per level of a channel and finds the level at which a given share of them is
 * reached. FillHistogram clears and refills the histogram through LevelOf; Percentile then walks
 * the counts upwards from level 0.
 */
#include "album/effects/histogram.h"

#include <algorithm>
#include <numeric>

namespace album {

uint64_t THistogram::GetTotal() const {
  return std::accumulate(FCounts.begin(), FCounts.end(), uint64_t{0});
}

int THistogram::Percentile(double percentage) const {
  const uint64_t total = GetTotal();
  // Without pixels the share would be 0 / 0, which fails every comparison, and the walk would end
  // at 254.
  if (total == 0) return 0;
  uint64_t cumulative = 0;
  for (int level = 0; level < 254; ++level) {
    cumulative += FCounts[level];
    // With 200 pixels and 1 percent, this stops once 2 are counted.
    if (static_cast<double>(cumulative) / static_cast<double>(total) >= percentage / 100) {
      return level;
    }
  }
  return 254;
}

namespace {

uint8_t LevelOf(int channel, platform::TColor32 c) {
  const uint8_t r = platform::RedComponent(c);
  const uint8_t g = platform::GreenComponent(c);
  const uint8_t b = platform::BlueComponent(c);
  switch (static_cast<THistogramChannel>(channel)) {
    case THistogramChannel::Red:
      return r;
    case THistogramChannel::Green:
      return g;
    case THistogramChannel::Blue:
      return b;
    case THistogramChannel::Max:
      return std::max({r, g, b});
    case THistogramChannel::Average:
      // The sum is an int, so 200 + 100 + 60 does not wrap: 360 / 3 = 120.
      return static_cast<uint8_t>((r + g + b) / 3);
  }
  return 0;
}

}  // namespace

void FillHistogram(int channel, const platform::TBitmap32& bitmap, THistogram& histogram) {
  histogram.Clear();
  const platform::TColor32* bits = bitmap.Bits();
  const size_t count = static_cast<size_t>(bitmap.Width()) * bitmap.Height();
  for (size_t i = 0; i < count; ++i) histogram.Increment(LevelOf(channel, bits[i]));
}

}  // namespace album
