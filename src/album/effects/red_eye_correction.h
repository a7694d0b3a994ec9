#pragma once

#include "album/effects/red_eye_effect.h"
#include "platform/bitmap32.h"

namespace album {

// Takes the red out of the strongly red pixels of the rectangle: red goes, half the blue and a
// quarter of the green with it, fading out as the redness falls to 0.7. The rectangle is clipped
// to the bitmap less its last column and row; alpha is kept.
void CorrectRedEye(platform::TBitmap32& bitmap, int x, int y, int width, int height);
// The region's pixels on a picture of width x height: its fractions taken of them.
platform::TRect RedEyePixelRect(const TRedEyeEffect& region, int width, int height);
// Each region's fractions taken of width and height (the picture they refer to), then corrected.
void ApplyRedEyeList(platform::TBitmap32& bitmap, int width, const TRedEyeList& list, int height);

}  // namespace album
