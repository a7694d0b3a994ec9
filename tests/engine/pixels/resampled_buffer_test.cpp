/*
 * Compares drawing through a TResampledBuffer with platform::Transform on the same source and
 * target. The buffer keeps pixels between Draw calls: a small pan by whole pixels reuses them
 * without reading the source, while another angle, another fraction of a pixel or a far pan
 * samples it again. The tests tell the two apart by changing the source between draws, so a caller
 * that edits the source has to call Invalidate.
 */
#include "engine/pixels/resampled_buffer.h"

#include <gtest/gtest.h>

#include <random>

#include "../raster_test_images.h"
#include "platform/resamplers.h"

namespace engine {
namespace {

using platform::TAffineTransformation;
using platform::TBitmap32;

// A translucent noisy source with the linear resampler, blended with a master alpha.
TBitmap32 Source(unsigned seed) {
  TBitmap32 source(40, 30);
  std::mt19937 random(seed);
  for (int i = 0; i < 40 * 30; ++i) source.Bits()[i] = static_cast<platform::TColor32>(random());
  source.SetResampler(std::make_unique<platform::TLinearResampler>());
  source.SetDrawMode(platform::dmBlend);
  source.SetMasterAlpha(200);
  return source;
}

TBitmap32 Target() {
  TBitmap32 target(120, 100);
  target.Clear(platform::Color32(30, 60, 90));
  return target;
}

TAffineTransformation Rotated(double angle, double x, double y) {
  TAffineTransformation t;
  // The rectangle matches the 40 by 30 pixels of Source and (20, 15) is its middle, so the picture
  // turns about its own centre before x and y shift it.
  t.SetSrcRect({0, 0, 40, 30});
  t.Rotate(20, 15, angle);
  t.Translate(x, y);
  return t;
}

TBitmap32 Transformed(const TBitmap32& source, const TAffineTransformation& t) {
  TBitmap32 target = Target();
  platform::Transform(target, source, t);
  return target;
}

// The buffer comes in by reference so that what it keeps survives into the next call, while the
// target starts afresh.
TBitmap32 Drawn(TResampledBuffer& buffer, const TBitmap32& source, const TAffineTransformation& t) {
  TBitmap32 target = Target();
  buffer.Draw(target, source, t);
  return target;
}

TEST(ResampledBuffer, DrawsWhatTheTransformationDraws) {
  const TBitmap32 source = Source(3);
  const struct {
    // The last two cases put the picture's centre near a corner, at (110.3, 95.9) and (-0.6, 4.9),
    // so the target clips part of it.
    double angle, x, y;
  } cases[] = {{30, 40, 35}, {-75.5, 41.25, 33.7}, {181, 90.3, 80.9}, {12, -20.6, -10.1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    TResampledBuffer buffer;
    const TAffineTransformation t = Rotated(c.angle, c.x, c.y);
    // The fraction of the translation snaps to 2^-20 pixels: a level at most where a sample's
    // rounding turns.
    EXPECT_LE(rastertest::MaxChannelDifference(Drawn(buffer, source, t), Transformed(source, t)),
              1);
  }
}

TEST(ResampledBuffer, APanByWholePixelsBlendsTheKeptPixels) {
  TBitmap32 source = Source(5);
  TResampledBuffer buffer;
  const TBitmap32 first = Drawn(buffer, source, Rotated(33, 40.4, 30.6));
  source.Clear(platform::clRed32);  // unseen until invalidated
  const TBitmap32 panned = Drawn(buffer, source, Rotated(33, 43.4, 28.6));
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 120; ++x) {
      // The pan is +3 in x and -2 in y, so a pixel comes from (x - 3, y + 2) of the first drawing.
      // Where that falls outside, plain background is expected, as the first picture stays clear
      // of the target's edges.
      const bool inside = x - 3 >= 0 && y + 2 < 100;
      const platform::TColor32 expected = inside ? first.Pixel(x - 3, y + 2) : Target().Pixel(x, y);
      ASSERT_EQ(panned.Pixel(x, y), expected) << x << ", " << y;
    }
  buffer.Invalidate();
  EXPECT_EQ(Drawn(buffer, source, Rotated(33, 43.4, 28.6)).Pixel(43, 28),
            Transformed(source, Rotated(33, 43.4, 28.6)).Pixel(43, 28));
}

TEST(ResampledBuffer, OtherRotationsFractionsAndFarPansResample) {
  TBitmap32 source = Source(7);
  const TAffineTransformation start = Rotated(33, 40.4, 30.6);
  // One change each: the angle, the fraction of x (.4 to .9), and a pan of 400 that takes the
  // picture off the 120-wide target.
  const TAffineTransformation changes[] = {Rotated(34, 40.4, 30.6), Rotated(33, 40.9, 30.6),
                                           Rotated(33, 40.4 + 400, 30.6)};
  for (const TAffineTransformation& changed : changes) {
    TResampledBuffer buffer;
    source = Source(7);
    Drawn(buffer, source, start);
    // New noise makes leftovers visible: pixels kept from seed 7 would not match a direct
    // transform of seed 8.
    source = Source(8);
    EXPECT_LE(rastertest::MaxChannelDifference(Drawn(buffer, source, changed),
                                               Transformed(source, changed)),
              1);
  }
}

TEST(ResampledBuffer, OpaqueSourcesAreTransformedDirectly) {
  TBitmap32 source = Source(9);
  // Opaque mode goes straight to the transformation, so an exact match is expected where blending
  // allows one level.
  source.SetDrawMode(platform::dmOpaque);
  TResampledBuffer buffer;
  const TAffineTransformation t = Rotated(50, 44.3, 37.1);
  EXPECT_EQ(rastertest::MaxChannelDifference(Drawn(buffer, source, t), Transformed(source, t)), 0);
}

}  // namespace
}  // namespace engine
