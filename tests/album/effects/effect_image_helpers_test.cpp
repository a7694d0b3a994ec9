// The colour routines of the album effects, on their worked values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "album/effects/effect_image_helpers.h"
#include "album/effects/sat_brill_cont.h"
#include "platform/blend.h"

namespace album {
namespace {

using platform::Color32;
using platform::TColor32;

// One pixel through a routine.
template <class Step>
TColor32 Through(TColor32 pixel, Step step) {
  // A single pixel leaves no neighbours to influence the result, so a table row needs just the
  // colour before and after.
  platform::TBitmap32 bitmap(1, 1);
  bitmap.SetPixel(0, 0, pixel);
  step(&bitmap);
  return bitmap.Pixel(0, 0);
}

TEST(ContrastLut, MovesTheBlackOrTheWhitePoint) {
  struct TCase {
    int Amount;
    int Level;
    int Expected;
  };
  // The expected values fit a straight stretch. Amount -100 moves black up to level 100: level 128
  // gives (128 - 100) * 255 / 155 = 46.06, so 46. Amount 100 moves white down to 155: level 154
  // gives 154 * 255 / 155 = 253.35, so 253. At 254 and -254 the slope covers a single level.
  const std::vector<TCase> cases = {{-100, 0, 0},    {-100, 100, 0},   {-100, 101, 2},
                                    {-100, 128, 46}, {-100, 255, 255}, {100, 0, 0},
                                    {100, 154, 253}, {100, 155, 255},  {100, 255, 255},
                                    {254, 1, 255},   {-254, 254, 0},   {0, 77, 77}};
  for (const TCase& c : cases)
    EXPECT_EQ(int{ContrastLut(c.Amount)[c.Level]}, c.Expected)
        << "amount " << c.Amount << " level " << c.Level;
}

TEST(ColourRoutines, ChangeThePixelAsTheirTablesSay) {
  struct TCase {
    const char* Name;
    TColor32 Before;
    void (*Step)(platform::TBitmap32*);
    TColor32 After;
  };
  // The saturation rows scale the distance from the mid value of the largest and smallest channel.
  // For (200, 100, 50) the mid is 125, and +50 turns the distances 75, -25 and -75 into 112.5,
  // -37.5 and -112.5. Halves go to the even number, 112, -38 and -112, which gives 237, 87 and 13.
  // Alpha 3 survives at saturation 0 but not at -100.
  const std::vector<TCase> cases = {
      {"brightness clamps", Color32(250, 10, 100, 7),
       [](platform::TBitmap32* b) { AdjustBrightness(b, 20, 255); }, Color32(255, 30, 120, 7)},
      {"darkening clamps", Color32(250, 10, 100),
       [](platform::TBitmap32* b) { AdjustBrightness(b, -20, 255); }, Color32(230, 0, 80)},
      {"contrast beyond 254 does nothing", Color32(1, 2, 3),
       [](platform::TBitmap32* b) { AdjustContrast(b, 255, 255); }, Color32(1, 2, 3)},
      {"offsets are cut towards zero", Color32(10, 10, 250),
       [](platform::TBitmap32* b) { OffsetChannels(b, 1.9f, -1.9f, 10, 255); },
       Color32(11, 8, 255)},
      {"grey by intensity", Color32(255, 0, 0, 9),
       [](platform::TBitmap32* b) { GreyscaleBitmap(b, 255); }, Color32(60, 60, 60)},
      {"half a blend of the new colour", Color32(0, 0, 0),
       [](platform::TBitmap32* b) { AdjustBrightness(b, 200, 128); }, Color32(100, 100, 100)},
      {"saturation 0 keeps the pixel", Color32(200, 100, 50, 3),
       [](platform::TBitmap32* b) { AdjustSaturation(b, 0); }, Color32(200, 100, 50, 3)},
      {"no saturation gives the mid value", Color32(200, 100, 50, 3),
       [](platform::TBitmap32* b) { AdjustSaturation(b, -100); }, Color32(125, 125, 125)},
      {"a grey pixel becomes opaque", Color32(90, 90, 90, 0),
       [](platform::TBitmap32* b) { AdjustSaturation(b, 50); }, Color32(90, 90, 90)},
      {"more saturation spreads from the mid value, halves to even", Color32(200, 100, 50),
       [](platform::TBitmap32* b) { AdjustSaturation(b, 50); }, Color32(237, 87, 13)},
      {"one percent less", Color32(225, 125, 25),
       [](platform::TBitmap32* b) { AdjustSaturation(b, -1); }, Color32(224, 125, 26)},
  };
  for (const TCase& c : cases) EXPECT_EQ(Through(c.Before, c.Step), c.After) << c.Name;
}

// Every pixel of a grainy picture, whatever path the routine takes for it, against the formula.
TEST(AdjustSaturation, EveryPixelFollowsTheFormula) {
  std::mt19937 random(3);
  platform::TBitmap32 picture(37, 13);
  for (int i = 0; i < 37 * 13; ++i) picture.Bits()[i] = random();
  // Saturation 0 is left out because it keeps alpha, while the expected colour below is opaque. At
  // -128 the factor is -0.28, so channels cross to the other side of the mid value.
  for (int s : {-128, -100, -37, -1, 1, 5, 50, 127}) {
    const float f = 1 + static_cast<float>(s) / 100;
    platform::TBitmap32 bitmap(picture);
    AdjustSaturation(&bitmap, static_cast<int8_t>(s));
    for (int i = 0; i < 37 * 13; ++i) {
      const TColor32 before = picture.Bits()[i];
      const int c[3] = {platform::RedComponent(before), platform::GreenComponent(before),
                        platform::BlueComponent(before)};
      const int mid = (std::max({c[0], c[1], c[2]}) + std::min({c[0], c[1], c[2]})) / 2;
      uint8_t expected[3];
      // Rounding the distance before adding the mid value matters for halves: nearbyint takes them
      // to even in the default rounding mode.
      for (int k = 0; k < 3; ++k)
        expected[k] = static_cast<uint8_t>(std::clamp(
            mid + static_cast<int>(std::nearbyint(static_cast<float>(c[k] - mid) * f)), 0, 255));
      ASSERT_EQ(bitmap.Bits()[i], Color32(expected[0], expected[1], expected[2]))
          << "s " << s << " pixel " << i << " was " << std::hex << before;
    }
  }
}

// The table passes over grainy pictures of odd sizes, small ones and ones large enough for the
// tables of byte pairs, against a plain per-pixel look-up of each channel.
TEST(ApplyChannelLuts, EveryPixelTakesItsChannelsTables) {
  TLut red, green, blue;
  // Three different tables expose swapped channels. The green one wraps, as level 37 gives 259 and
  // is stored as 3.
  for (int i = 0; i < 256; ++i) {
    red[i] = static_cast<uint8_t>(255 - i);
    green[i] = static_cast<uint8_t>(i * 7);
    blue[i] = static_cast<uint8_t>(i / 3 + 40);
  }
  const auto plain = [&](TColor32 c, uint32_t masterAlpha) {
    const TColor32 mapped =
        Color32(red[platform::RedComponent(c)], green[platform::GreenComponent(c)],
                blue[platform::BlueComponent(c)], platform::AlphaComponent(c));
    // A full master alpha keeps the pixel's own alpha. Below 255 the mapped colour loses its alpha
    // byte, takes the master alpha instead and is blended over the old pixel.
    return masterAlpha >= 255 ? mapped
                              : platform::BlendReg(masterAlpha << 24 | (mapped & 0xFFFFFF), c);
  };
  std::mt19937 random(5);
  struct TSize {
    int Width, Height;
  };
  // 511 x 513 has 262143 pixels, one fewer than 512 x 512, so sizes that differ by a single pixel
  // are both covered.
  for (const TSize size : {TSize{1, 1}, TSize{1, 9}, TSize{7, 1}, TSize{3, 5}, TSize{37, 13},
                           TSize{511, 513}, TSize{512, 512}, TSize{1001, 300}}) {
    platform::TBitmap32 picture(size.Width, size.Height);
    const size_t count = size_t(size.Width) * size_t(size.Height);
    for (size_t i = 0; i < count; ++i) picture.Bits()[i] = random();
    for (uint32_t masterAlpha : {255u, 90u}) {
      platform::TBitmap32 bitmap(picture);
      ApplyChannelLuts(&bitmap, red, green, blue, masterAlpha);
      size_t wrong = 0;
      // Counting the mismatches gives one failure per size and alpha instead of one per pixel.
      for (size_t i = 0; i < count; ++i)
        wrong += bitmap.Bits()[i] != plain(picture.Bits()[i], masterAlpha);
      EXPECT_EQ(wrong, 0u) << size.Width << " x " << size.Height << ", master alpha "
                           << masterAlpha;
    }
  }
}

TEST(ColourRoutines, LeaveANilBitmapAlone) {
  EXPECT_NO_THROW(ApplyLut(nullptr, ContrastLut(10), 255));
  EXPECT_NO_THROW(GreyscaleBitmap(nullptr, 255));
  EXPECT_NO_THROW(AdjustSaturation(nullptr, 10));
}

TEST(SatBrillCont, SaturationPercentIsClampedInsteadOfWrapping) {
  struct TCase {
    int Sat;
    int Percent;
  };
  // The percentage is Sat - 255 held within -127 to 127. Sat 510 would give 255, which wraps to -1
  // in a signed byte, and Sat 127 would give -128, which fits the byte but is still raised to
  // -127.
  const std::vector<TCase> cases = {{255, 0},  {254, -1},  {128, -127}, {382, 127},
                                    {0, -127}, {510, 127}, {383, 127},  {127, -127}};
  for (const TCase& c : cases)
    EXPECT_EQ(TSatBrillCont::SaturationPercent(c.Sat), c.Percent) << "Sat " << c.Sat;
}

}  // namespace
}  // namespace album
