/*
 * Checks the conversions between the numbers an album stores and the whole numbers its property
 * sliders show. Tables pin chosen pairs in each direction. A loop then sends the transparency
 * percentages 0 to 90 through both functions to prove that they agree.
 */
#include "editor/properties/property_values.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

TEST(PropertyValuesTest, SaturationIsHalvedAroundTheMiddleTowardZero) {
  // 255 is the neutral middle: 154 lies 101 below it, half is -50.5, and dropping the fraction
  // gives -50.
  const struct {
    int Saturation, Slider;
  } cases[] = {{255, 0}, {256, 0}, {254, 0}, {257, 1}, {253, -1}, {154, -50}, {355, 50}, {0, -127}};
  for (const auto& c : cases)
    EXPECT_EQ(SaturationSliderValue(c.Saturation), c.Slider) << c.Saturation;
}

TEST(PropertyValuesTest, TransparencyInPercent) {
  const struct {
    int Alpha, Percent;
  } cases[] = {{255, 0}, {10, 90}, {132, 45}, {200, 20}, {0, 94}};
  for (const auto& c : cases) EXPECT_EQ(TransparencyPercent(c.Alpha), c.Percent) << c.Alpha;
}

TEST(PropertyValuesTest, ShadowIntensityInPercentRoundsHalvesToEven) {
  // An intensity of 2 is 100 percent, so 0.25 gives 12.5 and 0.35 gives 17.5; the even neighbours
  // are 12 and 18.
  const struct {
    double Intensity;
    int Percent;
  } cases[] = {{0, 0}, {1, 50}, {2, 100}, {0.25, 12}, {0.35, 18}, {0.01, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(ShadowIntensityPercent(c.Intensity), c.Percent) << c.Intensity;
}

TEST(PropertyValuesTest, SlidersStoreTheAlbumValues) {
  const struct { int Slider, Saturation; } saturations[] = {{-50, 155}, {0, 255}, {50, 355}};
  for (const auto& c : saturations) EXPECT_EQ(SaturationOfSlider(c.Slider), c.Saturation);
  const struct {
    int Percent, Alpha;
  } alphas[] = {{0, 255}, {45, 132}, {90, 10}, {1, 252}, {89, 13}};
  for (const auto& c : alphas)
    EXPECT_EQ(MasterAlphaOfTransparency(c.Percent), c.Alpha) << c.Percent;
  EXPECT_FLOAT_EQ(ShadowIntensityOfPercent(35), 0.7f);
  EXPECT_FLOAT_EQ(ShadowIntensityOfPercent(100), 2.0f);
}

TEST(PropertyValuesTest, EveryTransparencyShowsAgainAsItWasStored) {
  for (int percent = 0; percent <= 90; ++percent)
    EXPECT_EQ(TransparencyPercent(MasterAlphaOfTransparency(percent)), percent) << percent;
}

}  // namespace
}  // namespace editor
