#pragma once

namespace editor {

// How the property frame shows album values on its sliders.

// Saturation 0..510 around 255 as the -50..50 slider, cut toward zero.
int SaturationSliderValue(int saturation);

// Master alpha 255..10 as the transparency percentage 0..90.
int TransparencyPercent(int masterAlpha);

// Shadow intensity 0..2 as the percentage 0..100.
int ShadowIntensityPercent(double intensity);

}  // namespace editor
