#include "editor/properties/property_values.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

TEST(PropertyValuesTest, SaturationIsHalvedAroundTheMiddleTowardZero) {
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
  const struct {
    double Intensity;
    int Percent;
  } cases[] = {{0, 0}, {1, 50}, {2, 100}, {0.25, 12}, {0.35, 18}, {0.01, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(ShadowIntensityPercent(c.Intensity), c.Percent) << c.Intensity;
}

}  // namespace
}  // namespace editor
