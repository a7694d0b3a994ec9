/*
 * Builds a chain of bitmaps, each half the size of the one before, and picks from it the one to
 * stretch for a view. Build must run first, since the other methods work from the picture pointer
 * it stores. Update redoes only the changed part, level by level, each copy reading the one above
 * it.
 */
#include "editor/retouch/picture_levels.h"

#include <algorithm>

#include "platform/resamplers.h"

namespace editor {
namespace {

uint8_t Average(platform::TColor32 a, platform::TColor32 b, platform::TColor32 c,
                platform::TColor32 d, int shift) {
  const auto at = [shift](platform::TColor32 p) { return (p >> shift) & 0xFFu; };
  // Adding 2 rounds to the nearest: 1, 2, 2 and 2 give 9 / 4 = 2. Four times 255 still gives 255,
  // so the byte cannot overflow.
  return static_cast<uint8_t>((at(a) + at(b) + at(c) + at(d) + 2) / 4);
}

// The pixels of half inside rect, each from its four pixels of whole.
void Halve(const platform::TBitmap32& whole, platform::TBitmap32& half,
           const platform::TRect& rect) {
  for (int y = rect.Top; y < rect.Bottom; ++y) {
    const platform::TColor32* top = whole.PixelPtr(2 * rect.Left, 2 * y);
    const platform::TColor32* bottom = whole.PixelPtr(2 * rect.Left, 2 * y + 1);
    platform::TColor32* out = half.PixelPtr(rect.Left, y);
    for (int x = rect.Left; x < rect.Right; ++x, top += 2, bottom += 2, ++out) {
      platform::TColor32 pixel = 0;
      for (int shift = 0; shift < 32; shift += 8)
        pixel |= platform::TColor32{Average(top[0], top[1], bottom[0], bottom[1], shift)} << shift;
      *out = pixel;
    }
  }
}

}  // namespace

void TPictureLevels::Build(const platform::TBitmap32& picture) {
  FPicture = &picture;
  FCopies.clear();
  // Room for every halving of the largest bitmap, so that no copy moves while the next is made.
  FCopies.reserve(32);
  const platform::TBitmap32* above = &picture;
  // A picture of 100 x 40 gets one copy of 50 x 20; the next would be only 10 high. Halving drops
  // the last column or row of an odd side, so Halve never reads past the bitmap above.
  while (above->Width() / 2 >= kSmallest && above->Height() / 2 >= kSmallest) {
    platform::TBitmap32& half = FCopies.emplace_back();
    half.SetSizeForOverwrite(above->Width() / 2, above->Height() / 2);
    half.SetDrawMode(picture.DrawMode());
    half.SetResampler(picture.Resampler().Clone());
    Halve(*above, half, half.BoundsRect());
    above = &half;
  }
}

void TPictureLevels::Update(const platform::TRect& rect) {
  platform::TRect dirty = rect;
  const platform::TBitmap32* above = FPicture;
  for (platform::TBitmap32& half : FCopies) {
    // Rounding outwards takes in each half pixel touched: columns 3 to 5 of the level above become
    // columns 1 and 2. The intersection cuts off the extra column or row that an odd side would
    // add.
    dirty = platform::IntersectRect(
        {dirty.Left / 2, dirty.Top / 2, (dirty.Right + 1) / 2, (dirty.Bottom + 1) / 2},
        half.BoundsRect());
    if (dirty.IsEmpty()) return;
    Halve(*above, half, dirty);
    above = &half;
  }
}

const platform::TBitmap32& TPictureLevels::For(int width, int height) const {
  const platform::TBitmap32* best = FPicture;
  for (const platform::TBitmap32& half : FCopies) {
    // Copies only get smaller, so the first that falls short ends the search. For 150 x 100 from
    // 800 x 600, the 200 x 150 copy is taken; a view larger than the picture gets the picture
    // itself.
    if (half.Width() < width || half.Height() < height) break;
    best = &half;
  }
  return *best;
}

}  // namespace editor
