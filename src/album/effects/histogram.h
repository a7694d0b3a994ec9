#pragma once

#include <array>
#include <cstdint>

#include "platform/bitmap32.h"

namespace album {

// How many pixels of a picture sit at each of the 256 levels of one channel.
class THistogram {
 public:
  void Clear() { FCounts.fill(0); }
  void Increment(uint8_t level) { ++FCounts[level]; }
  uint32_t Count(uint8_t level) const { return FCounts[level]; }
  uint64_t GetTotal() const;
  // The lowest level whose cumulative share from level 0 reaches percentage / 100; never beyond
  // 254. An empty histogram gives 0.
  int Percentile(double percentage) const;

 private:
  std::array<uint32_t, 256> FCounts{};
};

// The channels FillHistogram counts.
enum class THistogramChannel { Red = 0, Green = 1, Blue = 2, Max = 3, Average = 4 };

// Clears the histogram and counts every pixel of the bitmap at its level of the channel: one of
// red, green, blue, the largest of the three, or their average; any other channel number counts
// every pixel at level 0.
void FillHistogram(int channel, const platform::TBitmap32& bitmap, THistogram& histogram);

}  // namespace album
