/*
 * Converts album values to slider values and back by plain arithmetic without clamping, so an
 * argument outside the stated ranges gives a result outside them.
 */
#include "editor/properties/property_values.h"

#include "platform/delphi_math.h"

namespace editor {

// Odd distances from 255 do not survive the round trip: 254 gives -0.5, cut to 0, which
// SaturationOfSlider turns into 255.
int SaturationSliderValue(int saturation) {
  return static_cast<int>(platform::DelphiTrunc((saturation - 255) / 2.0));
}

int TransparencyPercent(int masterAlpha) {
  return static_cast<int>(platform::DelphiRound((255 - masterAlpha) / 245.0 * 90));
}

int ShadowIntensityPercent(double intensity) {
  return static_cast<int>(platform::DelphiRound(intensity / 2 * 100));
}

int SaturationOfSlider(int slider) { return slider * 2 + 255; }

int MasterAlphaOfTransparency(int percent) {
  const float alpha = 255.0f - static_cast<float>(percent) / 90.0f * 245.0f;
  return static_cast<int>(platform::DelphiRound(alpha));
}

float ShadowIntensityOfPercent(int percent) { return static_cast<float>(percent) / 100.0f * 2.0f; }

}  // namespace editor
