#include "platform/affine_transformation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>

#include "platform/blend.h"
#include "platform/kernel_stretch.h"
#include "platform/resamplers.h"

namespace platform {
namespace {

constexpr TColor32 kUntouched = 0x12345678u;

// Random colours, a third of them clear or half transparent, so the alpha weighting matters.
TBitmap32 MixedAlphaPicture(int w, int h, unsigned seed) {
  std::mt19937 random(seed);
  TBitmap32 bmp(w, h);
  for (int i = 0; i < w * h; ++i) {
    const TColor32 c = random();
    bmp.Bits()[i] = i % 3 == 0 ? SetAlpha(c, 0) : i % 3 == 1 ? SetAlpha(c, 128) : c | 0xFF000000u;
  }
  bmp.SetOuterColor(0xFF336699u);
  bmp.SetResampler(std::make_unique<TLinearResampler>());
  return bmp;
}

int ChannelDistance(TColor32 a, TColor32 b) {
  int d = 0;
  for (int shift = 0; shift < 32; shift += 8)
    d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return d;
}

struct TransformCase {
  double angle, scaleX, scaleY, dx, dy;
  TFloatRect srcRect;  // may reach outside the 30 x 20 picture
};

// Random opaque colours: neighbours of equal alpha.
TBitmap32 OpaquePicture(int w, int h, unsigned seed) {
  TBitmap32 bmp = MixedAlphaPicture(w, h, seed);
  for (int i = 0; i < w * h; ++i) bmp.Bits()[i] |= 0xFF000000u;
  return bmp;
}

class BilinearTransformTest : public testing::TestWithParam<TransformCase> {};

// Every target pixel whose centre maps clearly inside SrcRect holds the bilinear sample at that
// point (to one level), every one clearly outside stays untouched.
void ExpectPointSampling(const TBitmap32& src, const TransformCase& c) {
  TAffineTransformation t;
  t.SetSrcRect(c.srcRect);
  t.Rotate(15, 10, c.angle);
  t.Scale(c.scaleX, c.scaleY);
  t.Translate(c.dx, c.dy);
  TBitmap32 dst(90, 90);
  dst.Clear(kUntouched);
  Transform(dst, src, t);

  const TFloatRect& s = c.srcRect;
  constexpr float kMargin = 0.01f;
  int compared = 0;
  for (int y = 0; y < dst.Height(); ++y)
    for (int x = 0; x < dst.Width(); ++x) {
      const TFloatPoint p = t.ReverseTransform({x + 0.5f, y + 0.5f});
      const bool inside = p.X >= s.Left + kMargin && p.X < s.Right - kMargin &&
                          p.Y >= s.Top + kMargin && p.Y < s.Bottom - kMargin;
      const bool outside = p.X < s.Left - kMargin || p.X >= s.Right + kMargin ||
                           p.Y < s.Top - kMargin || p.Y >= s.Bottom + kMargin;
      if (outside) {
        EXPECT_EQ(dst.Pixel(x, y), kUntouched) << x << "," << y;
      }
      if (!inside) continue;
      const TColor32 expected = BilinearSample(src, p.X - 0.5f, p.Y - 0.5f);
      EXPECT_LE(ChannelDistance(dst.Pixel(x, y), expected), 1)
          << x << "," << y << std::hex << " " << dst.Pixel(x, y) << " " << expected;
      ++compared;
    }
  EXPECT_GT(compared, 100);
}

TEST_P(BilinearTransformTest, MatchesPointSamplingAtEveryPixelCentre) {
  ExpectPointSampling(MixedAlphaPicture(30, 20, 7), GetParam());
}

TEST_P(BilinearTransformTest, MatchesPointSamplingOfAnOpaquePicture) {
  ExpectPointSampling(OpaquePicture(30, 20, 7), GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, BilinearTransformTest,
    testing::Values(TransformCase{0, 1, 1, 20.25, 30.75, {0, 0, 30, 20}},    // subpixel shift
                    TransformCase{0, 1, 1, 20, 30, {-2, -1, 31, 22}},        // integer shift
                    TransformCase{33, 1, 1, 25, 35, {0, 0, 30, 20}},         // rotation
                    TransformCase{-121, 1, 1, 50, 50, {2, 3, 25, 18}},       // part of the source
                    TransformCase{200, 2.2, 1.7, 70, 60, {-3, -3, 33, 23}},  // enlarged, outer
                    TransformCase{71, 0.6, 0.8, 30, 30, {0, 0, 30, 20}}));   // reduced

// Pictures of every kind of neighbourhood: mixed alpha, one alpha throughout (opaque or not),
// and flat patches where all four neighbours are equal.
TBitmap32 RandomPicture(std::mt19937& random, int kind) {
  const int w = 5 + static_cast<int>(random() % 60), h = 5 + static_cast<int>(random() % 60);
  TBitmap32 bmp = MixedAlphaPicture(w, h, random());
  const uint32_t alpha = random() % 256;
  for (int i = 0; i < w * h; ++i) {
    TColor32& c = bmp.Bits()[i];
    if (kind == 1) c = SetAlpha(c, alpha);
    if (kind == 2 && (i / 7) % 2 == 0) c = 0x80FF8040u;
  }
  return bmp;
}

// The fused resampling and drawing of every vector unit the CPU has gives exactly the scalar
// path's pixels: the row samples handed one by one to the scalar blend, merge or copy.
TEST(FusedTransform, EveryVectorUnitGivesTheScalarPixels) {
  std::mt19937 random(2024);
  std::uniform_real_distribution<double> angle(-180, 180), scale(0.3, 3), shift(-20, 80);
  const TDrawMode modes[] = {dmBlend, dmOpaque};
  for (int round = 0; round < 180; ++round) {
    SCOPED_TRACE(round);
    TBitmap32 src = RandomPicture(random, round % 3);
    const TDrawMode mode = modes[round % 3 == 2 ? 1 : 0];
    src.SetCombineMode(round % 2 ? cmMerge : cmBlend);
    src.SetMasterAlpha(round % 4 == 0 ? 255 : random() % 256);
    TAffineTransformation t;
    t.SetSrcRect({-1.5f, -0.5f, src.Width() + 1.25f, src.Height() + 0.75f});
    t.Rotate(src.Width() / 2.0, src.Height() / 2.0, angle(random));
    t.Scale(scale(random), scale(random));
    t.Translate(shift(random), shift(random));
    const TBitmap32 background = MixedAlphaPicture(97, 83, random());

    TBitmap32 expected = background;
    TBitmap32 scalar = src;
    scalar.SetDrawMode(dmCustom);
    scalar.OnPixelCombine = [&](TColor32 f, TColor32& b, uint32_t m) {
      b = mode == dmOpaque ? f : CombinePixel(src.CombineMode(), f, b, m);
    };
    Transform(expected, scalar, t);

    for (TVectorUnit unit : {TVectorUnit::Baseline, TVectorUnit::Avx2}) {
      if (!CpuHas(unit)) continue;
      TBitmap32 fused = background;
      Transform(fused, src, t, mode, unit);
      ASSERT_TRUE(
          std::equal(fused.Bits(), fused.Bits() + fused.Width() * fused.Height(), expected.Bits()))
          << "unit " << static_cast<int>(unit) << " mode " << mode;
    }
  }
}

}  // namespace
}  // namespace platform
