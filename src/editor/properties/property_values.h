#pragma once

namespace editor {

// How the property frame shows album values on its sliders.

// Saturation 0..510 around 255 as the -50..50 slider, cut toward zero.
int SaturationSliderValue(int saturation);

// Master alpha 255..10 as the transparency percentage 0..90.
int TransparencyPercent(int masterAlpha);

// Shadow intensity 0..2 as the percentage 0..100.
int ShadowIntensityPercent(double intensity);

// And back: what the sliders store in the album.

// The -50..50 slider as saturation 155..355 around 255.
int SaturationOfSlider(int slider);

// Transparency 0..90 % as master alpha 255..10, in single precision as the album stores it, so
// that 45 % gives 132 (132.5 to even); the shape never becomes fully transparent.
int MasterAlphaOfTransparency(int percent);

// The percentage 0..100 as shadow intensity 0..2.
float ShadowIntensityOfPercent(int percent);

}  // namespace editor
