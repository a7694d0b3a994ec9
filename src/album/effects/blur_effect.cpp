/*
 * Blurs a picture in one pass, with a radius proportional to its width.
 */
#include "album/effects/blur_effect.h"

#include <algorithm>

#include "album/effects/box_blur.h"

namespace album {

int TBlurEffect::RadiusFor(int width) const {
  // Width 3000 at strength 10 gives 100; width 200 at strength 1 gives 0, raised to 1.
  return std::max(1, static_cast<int>(int64_t{width} * Parameter()->value() / 300));
}

void TBlurEffect::Apply(platform::TBitmap32& bitmap) {
  BoxBlur(bitmap, RadiusFor(bitmap.Width()), 1);
}

}  // namespace album
