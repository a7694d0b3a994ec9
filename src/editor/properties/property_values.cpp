#include "editor/properties/property_values.h"

#include "platform/delphi_math.h"

namespace editor {

int SaturationSliderValue(int saturation) {
  return static_cast<int>(platform::DelphiTrunc((saturation - 255) / 2.0));
}

int TransparencyPercent(int masterAlpha) {
  return static_cast<int>(platform::DelphiRound((255 - masterAlpha) / 245.0 * 90));
}

int ShadowIntensityPercent(double intensity) {
  return static_cast<int>(platform::DelphiRound(intensity / 2 * 100));
}

}  // namespace editor
