/*
 * Checks histogram percentiles, the automatic levels and the effects that work directly on a
 * bitmap, using small pictures whose results can be worked out by hand. Levels take two steps:
 * they are computed from a picture into a parameter record, then applied either as a new picture
 * or in place. The effects are created by class name or directly, and an integer parameter sets
 * the strength of the blur.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "album/document/album_error.h"
#include "album/effects/blur_effect.h"
#include "album/effects/box_blur.h"
#include "album/effects/emboss_effect.h"
#include "album/effects/histogram.h"
#include "album/effects/levels.h"
#include "album/effects/sepia.h"
#include "album/effects/stretch_histogram_effect.h"

namespace album {
namespace {

using platform::Color32;
using platform::TBitmap32;

// One pixel per red level 0..255, green and blue fixed.
TBitmap32 RedRamp() {
  TBitmap32 b(256, 1);
  // The column equals the red level, so Pixel(n, 0) of a processed ramp shows what became of level
  // n.
  for (int x = 0; x < 256; ++x) b.SetPixel(x, 0, Color32(static_cast<uint8_t>(x), 50, 200));
  return b;
}

TEST(Histogram, PercentilesStopAtTheFirstLevelReachingTheShareAndNeverPass254) {
  THistogram histogram;
  FillHistogram(0, RedRamp(), histogram);
  EXPECT_EQ(histogram.GetTotal(), 256u);
  // 1 % of 256 pixels is 2.56, and levels 0 to 2 hold 3 pixels, the first count to reach it. 99 %
  // is 253.44, reached by the 254 pixels of levels 0 to 253.
  EXPECT_EQ(histogram.Percentile(1), 2);
  EXPECT_EQ(histogram.Percentile(99), 253);
  EXPECT_EQ(histogram.Percentile(100), 254);  // level 255 holds a pixel
  EXPECT_EQ(THistogram().Percentile(50), 0);
}

TEST(Histogram, ChannelsCountTheirLevel) {
  TBitmap32 b(1, 1);
  b.SetPixel(0, 0, Color32(10, 200, 31));
  // Channel 3 matches the largest component and channel 4 the truncated mean, (10 + 200 + 31) / 3
  // = 80; the unknown channel 7 counts at level 0. Level 200 appears twice, so its count of 1 also
  // shows that each filling starts from an empty histogram.
  const std::vector<std::pair<int, uint8_t>> cases = {{0, 10},  {1, 200}, {2, 31},
                                                      {3, 200}, {4, 80},  {7, 0}};
  THistogram histogram;
  for (const auto& [channel, level] : cases) {
    FillHistogram(channel, b, histogram);
    EXPECT_EQ(histogram.Count(level), 1u) << "channel " << channel;
  }
}

TEST(AutoLevels, EvenRampStretchesFromTheFirstAndNinetyNinthPercent) {
  TLevelsParams levels;
  const TBitmap32 ramp = RedRamp();
  ComputeAutoLevels(ramp, levels);
  EXPECT_EQ(levels.BlackPoint[0], 2);
  // The percentiles 2 and 253 span 251 levels, which are stretched to 255.
  EXPECT_DOUBLE_EQ(levels.Scale[0], 255.0 / 251.0);
  EXPECT_EQ(levels.LowPercentage[1], 1.0);
  EXPECT_EQ(levels.HighPercentage[2], 99.0);
  const TBitmap32 out = ApplyLevels(ramp, levels);
  EXPECT_EQ(platform::RedComponent(out.Pixel(2, 0)), 0);
  EXPECT_EQ(platform::RedComponent(out.Pixel(128, 0)), 128);  // 126 x 255 / 251 = 128.0
  EXPECT_EQ(platform::RedComponent(out.Pixel(253, 0)), 255);
  EXPECT_EQ(platform::RedComponent(out.Pixel(255, 0)), 255);  // clamped
}

// Both percentiles fall on level 100, a span of zero that cannot be divided by, so the scale stays
// 1. The colours become 100 - 100 = 0 and the alpha of 77 is kept.
TEST(AutoLevels, OneLevelChannelOnlySubtractsItsBlackPoint) {
  TBitmap32 b(4, 4);
  b.Clear(Color32(100, 100, 100, 77));
  TLevelsParams levels;
  ComputeAutoLevels(b, levels);
  EXPECT_EQ(levels.BlackPoint[0], 100);
  EXPECT_EQ(levels.Scale[0], 1);
  ApplyLevelsInPlace(b, levels);
  EXPECT_EQ(b.Pixel(3, 3), Color32(0, 0, 0, 77));
}

TEST(AutoLevels, EmptyPictureChangesNothing) {
  TLevelsParams levels;
  // Values left from earlier show that an empty picture still resets the record to black point 0
  // and scale 1.
  levels.BlackPoint = {9, 9, 9};
  ComputeAutoLevels(TBitmap32(), levels);
  EXPECT_EQ(levels.BlackPoint[1], 0);
  EXPECT_EQ(levels.Scale[1], 1);
}

TEST(PreEffects, ClassesByNameCreateTheirKind) {
  for (const char* name :
       {"TStretchHistogramEffect", "TBlurEffect", "TAutoContrastEffect", "TEmbossEffect"}) {
    const TPreEffectClass* cls = PreEffectClassByName(name);
    ASSERT_NE(cls, nullptr) << name;
    EXPECT_EQ(std::string(cls->Create()->ClassName()), name);
  }
  // The lookup knows no engine effect and is case-sensitive.
  EXPECT_EQ(PreEffectClassByName("TSepia"), nullptr);
  EXPECT_EQ(PreEffectClassByName("tblureffect"), nullptr);
  EXPECT_EQ(std::string(TStretchHistogramEffect::GetTypeName()), "TStretchHistogramEffect");
}

TEST(PreEffects, AssignTakesTheIntegerParameterAndRefusesEngineEffects) {
  TBlurEffect source, target;
  source.Parameter()->Setvalue(42);
  target.Assign(source);
  EXPECT_EQ(target.Parameter()->value(), 42);
  target.Assign(TEmbossEffect());  // no parameter to take: the strength stays
  EXPECT_EQ(target.Parameter()->value(), 42);
  // A new instance starts with the default strength of 1, not with the 42 of the effect it came
  // from.
  EXPECT_EQ(target.NewInstance()->Parameter()->value(), 1);
  TSepia effect;
  EXPECT_THROW(target.AssignData(effect), EAlbumError);
}

TEST(PreEffects, BlurRadiusFollowsThePictureWidth) {
  TBlurEffect blur;
  // The radius is width x strength / 300: here 200 x 1 / 300 = 0.67 gives 1.
  EXPECT_EQ(blur.RadiusFor(200), 1);
  EXPECT_EQ(blur.RadiusFor(100), 1);  // never below 1
  blur.Parameter()->Setvalue(100);
  EXPECT_EQ(blur.RadiusFor(3000), 1000);

  TBitmap32 picture(9, 3), expected;
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 3; ++y) picture.SetPixel(x, y, Color32(x * 20, y * 90, 7, 200));
  expected = picture;
  BoxBlur(expected, 3, 1);
  blur.Apply(picture);  // 9 x 100 / 300 = 3
  EXPECT_EQ(std::vector(picture.Bits(), picture.Bits() + 27),
            std::vector(expected.Bits(), expected.Bits() + 27));
}

TEST(PreEffects, EmbossOfGreyIsMidGreyExceptTheLastRowAndColumns) {
  TBitmap32 b(6, 3);
  b.Clear(Color32(90, 90, 90, 40));
  TEmbossEffect().Apply(b);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) {
      // The last row and the last three columns are left as they were, alpha included.
      const bool processed = y < 2 && x < 3;
      EXPECT_EQ(b.Pixel(x, y), processed ? Color32(127, 127, 127) : Color32(90, 90, 90, 40))
          << x << "," << y;
    }
  // The single row is also the last one, so nothing is processed.
  TBitmap32 low(6, 1);
  low.Clear(Color32(1, 2, 3));
  TEmbossEffect().Apply(low);
  EXPECT_EQ(low.Pixel(0, 0), Color32(1, 2, 3));
}

}  // namespace
}  // namespace album
