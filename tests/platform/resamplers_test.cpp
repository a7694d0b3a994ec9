/*
 * Checks how pictures are scaled and transformed. The kernels are tested by single values, then
 * the resamplers by stretching small pictures whose result is known: one colour, a checkerboard or
 * two pixels. Further tests compare point samples, clone resamplers and look at clipping and
 * blending. The last ones move and turn pictures through an affine transformation, whose steps
 * take effect in the order they are called.
 */
#include "platform/resamplers.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/affine_transformation.h"
#include "platform/stretch_transfer.h"

namespace platform {
namespace {

// Pixels with an even x + y are black and the others white, so an even-sized block averages to
// 127.5.
TBitmap32 Checker(int w, int h) {
  TBitmap32 bmp(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bmp.SetPixel(x, y, (x + y) % 2 ? clWhite32 : clBlack32);
  return bmp;
}

// Gives one of each resampler, with four different kernels, so a property can be checked on all of
// them in one loop. Each kernel resampler takes ownership of its kernel.
std::vector<std::unique_ptr<TCustomResampler>> AllResamplers() {
  std::vector<std::unique_ptr<TCustomResampler>> all;
  all.push_back(std::make_unique<TNearestResampler>());
  all.push_back(std::make_unique<TDraftResampler>());
  all.push_back(std::make_unique<TLinearResampler>());
  all.push_back(
      std::make_unique<TKernelResampler>(std::make_unique<TCosineKernel>(), kmTableLinear));
  all.push_back(std::make_unique<TKernelResampler>(std::make_unique<TSplineKernel>()));
  all.push_back(std::make_unique<TKernelResampler>(std::make_unique<TLanczosKernel>()));
  all.push_back(std::make_unique<TKernelResampler>(std::make_unique<TMitchellKernel>()));
  return all;
}

// Scales the whole source onto a new bitmap. The opaque mode stores the resampled colour with its
// alpha instead of blending it with the empty target.
TBitmap32 Stretched(const TBitmap32& src, int w, int h, const TCustomResampler& r) {
  TBitmap32 dst(w, h);
  StretchTransfer(dst, dst.BoundsRect(), dst.BoundsRect(), src, src.BoundsRect(), r, dmOpaque);
  return dst;
}

TEST(KernelsTest, Values) {
  EXPECT_FLOAT_EQ(TLanczosKernel().Filter(0), 1);
  // The sine at a whole number is only nearly zero in floating point, hence the tolerance here; at
  // 3 an exact 0 is expected.
  EXPECT_NEAR(TLanczosKernel().Filter(1), 0, 1e-6);
  EXPECT_EQ(TLanczosKernel().Filter(3), 0);
  EXPECT_FLOAT_EQ(TMitchellKernel().Filter(0), 8.0f / 9.0f);
  EXPECT_FLOAT_EQ(TSplineKernel().Filter(0), 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(TCosineKernel().Filter(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(TLinearKernel().Filter(-0.25f), 0.75f);
}

TEST(ResamplersTest, UniformPicturesStayUniform) {
  TBitmap32 src(37, 23);
  src.Clear(Color32(10, 200, 99, 180));
  for (const auto& r : AllResamplers())
    for (auto [w, h] : {std::pair{5, 4}, {37, 23}, {100, 61}, {11, 80}}) {
      // The sizes shrink, keep, enlarge, and shrink one way while enlarging the other. The
      // comparison is exact, alpha included, so weights that do not add up to one would show as a
      // changed colour.
      const TBitmap32 dst = Stretched(src, w, h, *r);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          ASSERT_EQ(dst.Pixel(x, y), src.Pixel(0, 0)) << w << "x" << h << " " << x << "," << y;
    }
}

TEST(ResamplersTest, MinifyingKernelsWidenAndAverage) {
  const TBitmap32 src = Checker(64, 64);
  for (const auto& r : AllResamplers()) {
    if (dynamic_cast<TNearestResampler*>(r.get())) continue;
    // Each target pixel stands for 4 x 4 source pixels, half of them white. A kernel not widened
    // to that scale would see only a few of them and stray from the mean.
    const TBitmap32 dst = Stretched(src, 16, 16, *r);
    // Inside (the edges repeat the border pixels, which tilts the corners a little).
    for (int y = 1; y < 15; ++y)
      for (int x = 1; x < 15; ++x)
        ASSERT_NEAR(RedComponent(dst.Pixel(x, y)), 127.5, 4) << x << "," << y;
  }
  // Nearest picks single pixels: no averaging.
  const TBitmap32 nearest = Stretched(src, 16, 16, TNearestResampler());
  EXPECT_TRUE(nearest.Pixel(0, 0) == clBlack32 || nearest.Pixel(0, 0) == clWhite32);
}

TEST(ResamplersTest, NearestEnlargesByRepeating) {
  TBitmap32 src(2, 1);
  src.SetPixel(0, 0, clRed32);
  src.SetPixel(1, 0, clBlue32);
  // Each source pixel fills two columns, so x = 1 still shows the first and x = 2 the second.
  const TBitmap32 dst = Stretched(src, 4, 2, TNearestResampler());
  EXPECT_EQ(dst.Pixel(1, 1), clRed32);
  EXPECT_EQ(dst.Pixel(2, 0), clBlue32);
}

TEST(ResamplersTest, LinearEnlargementInterpolates) {
  TBitmap32 src(2, 1);
  src.SetPixel(0, 0, clBlack32);
  src.SetPixel(1, 0, clWhite32);
  // Target centres fall at (x + 0.5) / 2 - 0.5 in the source: -0.25, 0.25, 0.75 and 1.25. The
  // outer two lie beyond the pixel centres and repeat the border; the inner two give 255 * 0.25 =
  // 64 and 255 * 0.75 = 191.
  const TBitmap32 dst = Stretched(src, 4, 1, TLinearResampler());
  EXPECT_EQ(dst.Pixel(0, 0), clBlack32);
  EXPECT_NEAR(RedComponent(dst.Pixel(1, 0)), 64, 1);
  EXPECT_NEAR(RedComponent(dst.Pixel(2, 0)), 191, 1);
  EXPECT_EQ(dst.Pixel(3, 0), clWhite32);
}

TEST(ResamplersTest, LinearSamplesMatchTheLinearKernel) {
  TBitmap32 src(5, 4);
  for (int i = 0; i < 20; ++i) src.Bits()[i] = static_cast<TColor32>(i * 0x1F3D5B79u);
  // The sample points begin at -1.5 and run past the far edges, so both resamplers must also agree
  // where the outer colour comes in.
  src.SetOuterColor(0);
  const TLinearResampler linear;
  const TKernelResampler kernel;
  for (float y = -1.5f; y < 4.5f; y += 0.37f)
    for (float x = -1.5f; x < 5.5f; x += 0.41f) {
      const TColor32 a = linear.GetSampleFloat(src, x, y);
      const TColor32 b = kernel.GetSampleFloat(src, x, y);
      // The four bytes are compared one by one, because a rounding difference of 1 in a high byte
      // would be huge in the whole number.
      for (int shift : {0, 8, 16, 24})
        ASSERT_NEAR((a >> shift) & 0xFF, (b >> shift) & 0xFF, 1) << x << "," << y;
    }
  // On a pixel centre the pixel itself.
  EXPECT_EQ(linear.GetSampleFloat(src, 2, 1), src.Pixel(2, 1));
}

TEST(ResamplersTest, CloneKeepsTheKernel) {
  const TKernelResampler r(std::make_unique<TMitchellKernel>(), kmTableLinear);
  const auto copy = r.Clone();
  // Clone returns the base type, so the casts check that the copy keeps the derived resampler and
  // kernel. The pointer only borrows; copy stays the owner.
  const auto* k = dynamic_cast<const TKernelResampler*>(copy.get());
  ASSERT_NE(k, nullptr);
  EXPECT_NE(dynamic_cast<const TMitchellKernel*>(&k->Kernel()), nullptr);
  EXPECT_EQ(k->KernelMode(), kmTableLinear);
  EXPECT_NE(dynamic_cast<const TDraftResampler*>(TDraftResampler().Clone().get()), nullptr);
}

TEST(StretchTransferTest, BlendsClipsAndCutsTheSourceRect) {
  TBitmap32 src(2, 2);
  src.Clear(Color32(0, 0, 0, 128));
  src.SetDrawMode(dmBlend);
  TBitmap32 dst(8, 8);
  dst.Clear(clWhite32);
  dst.SetClipRect({0, 0, 4, 8});
  // The target spans columns 2 to 5 and the clip ends before 4, so (3, 3) is blended and (4, 3) is
  // not. Draw uses the blend mode set on the source, giving 255 - 128 = 127.
  dst.Draw({2, 2, 6, 6}, src.BoundsRect(), src);
  EXPECT_EQ(dst.Pixel(3, 3), Color32(127, 127, 127));
  EXPECT_EQ(dst.Pixel(4, 3), clWhite32);  // outside the clip rectangle
  EXPECT_EQ(dst.Pixel(1, 1), clWhite32);
  // A source rectangle reaching outside the source: the target shrinks in proportion.
  TBitmap32 target(4, 4);
  TBitmap32 red(2, 2);
  red.Clear(clRed32);
  // Only the first 2 of the 4 source columns and rows exist, so the target is cut to its first 2 x
  // 2 pixels and (2, 2) stays 0.
  StretchTransfer(target, {0, 0, 4, 4}, target.BoundsRect(), red, {0, 0, 4, 4}, TNearestResampler(),
                  dmOpaque);
  EXPECT_EQ(target.Pixel(1, 1), clRed32);
  EXPECT_EQ(target.Pixel(2, 2), 0u);
}

TEST(TransformTest, TranslationAndQuarterTurnMovePixelsExactly) {
  TBitmap32 src(3, 2);
  // Opaque pixels numbered 1 to 6, so each one can be told apart after the move.
  for (int i = 0; i < 6; ++i) src.Bits()[i] = 0xFF000000u | static_cast<TColor32>(i + 1);
  TAffineTransformation t;
  t.SetSrcRect({0, 0, 3, 2});
  t.Translate(2, 1);
  TBitmap32 moved(6, 4);
  Transform(moved, src, t);
  EXPECT_EQ(moved.Pixel(2, 1), src.Pixel(0, 0));
  EXPECT_EQ(moved.Pixel(4, 2), src.Pixel(2, 1));
  EXPECT_EQ(moved.Pixel(1, 1), 0u);

  // A quarter turn counter-clockwise on screen: (x, y) goes to (y, W - 1 - x).
  t.Clear();
  t.SetSrcRect({0, 0, 3, 2});
  // The turn about the origin sends (x, y) to (y, -x), which puts the picture above the bitmap at
  // rows -3 to 0. The translation by its width of 3 must follow to bring it back.
  t.Rotate(0, 0, 90);
  t.Translate(0, 3);
  TBitmap32 turned(2, 3);
  // With linear sampling, an offset of a fraction of a pixel would mix neighbours, so the exact
  // comparison below also checks that pixel centres land on pixel centres.
  src.SetResampler(std::make_unique<TLinearResampler>());
  Transform(turned, src, t);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(turned.Pixel(y, 2 - x), src.Pixel(x, y)) << x << "," << y;
}

TEST(TransformTest, RotatedUniformPictureKeepsItsColourInside) {
  TBitmap32 src(40, 40);
  src.Clear(Color32(200, 10, 10));
  src.SetResampler(std::make_unique<TLinearResampler>());
  src.SetDrawMode(dmBlend);
  TAffineTransformation t;
  t.SetSrcRect({0, 0, 40, 40});
  // The picture turns about its own centre, which the translation then moves to (30, 30). Pixel
  // (30, 29) is thus well inside, and (1, 1) is farther away than the corners reach.
  t.Rotate(20, 20, 30);
  t.Translate(10, 10);
  TBitmap32 dst(60, 60);
  dst.Clear(clWhite32);
  dst.SetClipRect({0, 0, 60, 30});
  Transform(dst, src, t);
  EXPECT_EQ(dst.Pixel(30, 29), Color32(200, 10, 10));
  EXPECT_EQ(dst.Pixel(30, 30), clWhite32);  // clipped
  EXPECT_EQ(dst.Pixel(1, 1), clWhite32);
  const TFloatPoint back = t.ReverseTransform(t.Transform({3, 4}));
  EXPECT_NEAR(back.X, 3, 1e-4);
  EXPECT_NEAR(back.Y, 4, 1e-4);
  TAffineTransformation singular;
  // A scale of 0 flattens x, so no inverse exists. Setting it up is allowed; the error comes when
  // the reverse is asked for.
  singular.Scale(0, 1);
  EXPECT_THROW(singular.ReverseTransform({1, 1}), std::runtime_error);
}

}  // namespace
}  // namespace platform
