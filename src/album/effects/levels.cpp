/*
 * Stretches the tonal range of each colour channel on its own. ComputeAutoLevels derives a black
 * point and a scale per channel from its histogram; ApplyLevels turns them into three lookup
 * tables and maps every pixel through these.
 */
#include "album/effects/levels.h"

#include "album/effects/histogram.h"
#include "album/effects/pixel_math.h"

namespace album {

void ComputeAutoLevels(const platform::TBitmap32& bitmap, TLevelsParams& levels) {
  levels.Strength = 1.0;
  levels.LowPercentage.fill(1.0);
  levels.HighPercentage.fill(99.0);
  THistogram histogram;
  // The index doubles as the histogram channel: 0 red, 1 green, 2 blue.
  for (int c = 0; c < 3; ++c) {
    FillHistogram(c, bitmap, histogram);
    const int black = histogram.Percentile(levels.LowPercentage[c]);
    const int range = histogram.Percentile(levels.HighPercentage[c]) - black;
    levels.BlackPoint[c] = black;
    levels.Scale[c] = 1;
    // A range of 0 cannot be divided by, so the scale stays 1.
    if (range != 0) {
      // With black 20 and the high percentile at 220, range is 200, n is 55 and the scale 255 /
      // 200 = 1.275, so level 220 becomes 255.
      const int64_t n = platform::DelphiRound((255 - range) * levels.Strength);
      levels.Scale[c] = static_cast<double>(range + n) / range;
    }
  }
}

namespace {

// Each channel's 256 results, computed with the same arithmetic as per pixel.
using TChannelTable = std::array<uint8_t, 256>;

TChannelTable TableOf(int32_t black, double scale) {
  TChannelTable table;
  for (int v = 0; v < 256; ++v) {
    // Levels below the black point come out negative and end at 0.
    table[v] = ClampByte(static_cast<int>(platform::DelphiRound(scale * (v - black))));
  }
  return table;
}

}  // namespace

platform::TBitmap32 ApplyLevels(const platform::TBitmap32& bitmap, const TLevelsParams& levels) {
  const TChannelTable red = TableOf(levels.BlackPoint[0], levels.Scale[0]);
  const TChannelTable green = TableOf(levels.BlackPoint[1], levels.Scale[1]);
  const TChannelTable blue = TableOf(levels.BlackPoint[2], levels.Scale[2]);
  platform::TBitmap32 result;
  result.SetSizeForOverwrite(bitmap.Width(), bitmap.Height());
  const platform::TColor32* from = bitmap.Bits();
  platform::TColor32* to = result.Bits();
  const size_t count = static_cast<size_t>(bitmap.Width()) * bitmap.Height();
  for (size_t i = 0; i < count; ++i) {
    const platform::TColor32 c = from[i];
    to[i] = platform::Color32(red[platform::RedComponent(c)], green[platform::GreenComponent(c)],
                              blue[platform::BlueComponent(c)], platform::AlphaComponent(c));
  }
  return result;
}

void ApplyLevelsInPlace(platform::TBitmap32& bitmap, const TLevelsParams& levels) {
  // The result is complete before the swap, so a failed allocation leaves bitmap unchanged.
  platform::TBitmap32 result = ApplyLevels(bitmap, levels);
  bitmap.SwapPixels(result);
}

}  // namespace album
