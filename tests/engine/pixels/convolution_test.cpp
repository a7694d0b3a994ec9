/*
 * Compares the 3x3 filters with a plain restatement of their sum, pixel by pixel on repeatable
 * noise. The filters that work in place run on copies, so the untouched source stays available for
 * the expected values. Further tests cover clamping, bitmaps too small to filter, a zero divisor
 * and the variant that writes a shifted result into a second bitmap. The last test checks what a
 * bitmap with a file name takes over on assignment.
 */
#include "engine/pixels/convolution.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/pixels/bitmap32_clip.h"

namespace engine {
namespace {

using platform::Color32;
using platform::TBitmap32;
using platform::TColor32;

// Weights go row by row from the top left, and the divisor is passed separately: 9 keeps the
// brightness with kBox, 1 with kSharpen, whose weights sum to 1.
constexpr TKernel3x3 kIdentity{0, 0, 0, 0, 1, 0, 0, 0, 0};
constexpr TKernel3x3 kBox{1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr TKernel3x3 kSharpen{0, -1, 0, -1, 5, -1, 0, -1, 0};

// The same seed gives the same picture on each run, with the alpha byte as random as the colours.
TBitmap32 Noise(int w, int h, unsigned seed) {
  TBitmap32 bmp(w, h);
  std::mt19937 rng(seed);
  for (int i = 0; i < w * h; ++i) bmp.Bits()[i] = static_cast<TColor32>(rng());
  return bmp;
}

std::vector<TColor32> Pixels(const TBitmap32& bmp) {
  return std::vector<TColor32>(bmp.Bits(), bmp.Bits() + bmp.Width() * bmp.Height());
}

// The definition, straight: one channel of one interior pixel.
int Reference(const TKernel3x3& k, int divisor, const TBitmap32& src, int x, int y, int shift) {
  // The signed 64-bit weight keeps negative products negative; a plain int times the unsigned
  // channel value would wrap. The caller must stay one pixel inside the edges, as all eight
  // neighbours are read.
  int64_t sum = 0;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      sum += int64_t{k[static_cast<size_t>(j * 3 + i)]} *
             ((src.Pixel(x - 1 + i, y - 1 + j) >> shift) & 0xFF);
  return ClampToByte(static_cast<int32_t>(sum / divisor));
}

TEST(ConvolutionTest, ClampToByte) {
  const std::pair<int32_t, int32_t> cases[] = {{-5, 0},    {0, 0},     {1, 1},
                                               {254, 254}, {255, 255}, {1000, 255}};
  for (auto [in, out] : cases) EXPECT_EQ(ClampToByte(in), out) << in;
}

TEST(ConvolutionTest, MatchesTheDefinition) {
  struct Case {
    TKernel3x3 kernel;
    uint16_t divisor;
  };
  // The first three kernels read the same when mirrored or transposed; the fourth does not, so it
  // exposes swapped axes. The last drives results far past a byte: 100000 * 255 / 3 must still
  // clamp to 255.
  const Case cases[] = {{kBox, 9},
                        {kSharpen, 1},
                        {{1, 2, 1, 2, 4, 2, 1, 2, 1}, 16},
                        {{-3, 0, 7, 1, -2, 5, 0, 9, -1}, 7},
                        {{0, 0, 0, 0, 100000, 0, 0, 0, -70000}, 3}};
  for (const Case& c : cases) {
    const TBitmap32 src = Noise(7, 5, 3);
    TBitmap32 rgb = src;
    TBitmap32 all = src;
    Convolve3x3(c.kernel, c.divisor, rgb);
    Convolve3x3WithAlpha(c.kernel, c.divisor, all);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) {
        // Border pixels lack some neighbours and must come through unfiltered, which leaves 5 x 3
        // filtered pixels here.
        const bool border = x == 0 || y == 0 || x == 6 || y == 4;
        for (int shift : {0, 8, 16, 24}) {
          const int expected = border ? (src.Pixel(x, y) >> shift) & 0xFF
                                      : Reference(c.kernel, c.divisor, src, x, y, shift);
          EXPECT_EQ((all.Pixel(x, y) >> shift) & 0xFF, static_cast<TColor32>(expected))
              << x << "," << y;
          if (shift == 24)
            EXPECT_EQ(rgb.Pixel(x, y) >> 24, src.Pixel(x, y) >> 24);
          else
            EXPECT_EQ((rgb.Pixel(x, y) >> shift) & 0xFF, static_cast<TColor32>(expected))
                << x << "," << y;
        }
      }
  }
}

TEST(ConvolutionTest, IdentityAndSmallBitmapsStayUnchanged) {
  TBitmap32 bmp = Noise(6, 6, 1);
  const auto before = Pixels(bmp);
  Convolve3x3(kIdentity, 1, bmp);
  EXPECT_EQ(Pixels(bmp), before);
  // A width of 2 leaves no pixel with neighbours on both sides.
  TBitmap32 narrow = Noise(2, 5, 2);
  const auto narrowBefore = Pixels(narrow);
  Convolve3x3(kBox, 9, narrow);
  Convolve3x3WithAlpha(kBox, 0, narrow);  // nothing to filter: no division either
  EXPECT_EQ(Pixels(narrow), narrowBefore);
}

TEST(ConvolutionTest, SharpenClampsBothWays) {
  TBitmap32 bmp(3, 3);
  bmp.Clear(Color32(255, 0, 128, 77));
  bmp.SetPixel(1, 1, Color32(0, 255, 128, 77));
  // Red gives 5 * 0 - 4 * 255 = -1020 and clamps to 0, green gives 1275 and clamps to 255, and
  // blue stays 5 * 128 - 4 * 128 = 128.
  Convolve3x3(kSharpen, 1, bmp);
  EXPECT_EQ(bmp.Pixel(1, 1), Color32(0, 255, 128, 77));
  bmp.Clear(Color32(0, 255, 10, 1));
  bmp.SetPixel(1, 1, Color32(255, 0, 10, 1));
  Convolve3x3(kSharpen, 1, bmp);
  EXPECT_EQ(bmp.Pixel(1, 1), Color32(255, 0, 10, 1));
}

TEST(ConvolutionTest, ZeroDivisorRaisesDivisionByZero) {
  TBitmap32 bmp = Noise(4, 4, 5);
  const auto before = Pixels(bmp);
  TBitmap32 dst(4, 4);
  // The plus sign turns each lambda into a plain function pointer, so the three share one type and
  // fit in one list.
  for (auto run : {+[](TBitmap32&b, TBitmap32&) { Convolve3x3(kBox, 0, b); },
                   +[](TBitmap32&b, TBitmap32&) { Convolve3x3WithAlpha(kBox, 0, b); },
                   +[](TBitmap32&b, TBitmap32&d) { Convolve3x3Offset(kBox, 0, b, d, 0, 0); }}) {
    try {
      run(bmp, dst);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Division by zero");
    }
  }
  // The error must come before the first write, leaving the source as it was.
  EXPECT_EQ(Pixels(bmp), before);
}

TEST(ConvolutionTest, OffsetShiftsAndDrops) {
  const TBitmap32 src = Noise(5, 4, 9);
  TBitmap32 filtered = src;
  Convolve3x3(kSharpen, 1, filtered);
  TBitmap32 dst(5, 4);
  // The fill marks pixels that are not written: with dx = -2, source columns 0 and 1 fall off the
  // left, and columns 3 and 4 keep the mark.
  dst.Clear(0xDEADBEEF);
  Convolve3x3Offset(kSharpen, 1, src, dst, -2, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(dst.Pixel(x, y), x < 3 ? filtered.Pixel(x + 2, y) : 0xDEADBEEF) << x << "," << y;
  TBitmap32 down(5, 4);
  Convolve3x3Offset(kSharpen, 1, src, down, 1, 2);
  EXPECT_EQ(down.Pixel(1, 2), src.Pixel(0, 0));  // border pixels go as they are
  EXPECT_EQ(down.Pixel(2, 3), filtered.Pixel(1, 1));
  EXPECT_EQ(down.Pixel(0, 0), 0u);
}

TEST(Bitmap32ClipTest, AssignCopiesTheFileNameOnlyFromAClip) {
  TBitmap32Clip clip;
  clip.SetFileName("a.png");
  TBitmap32 plain(2, 2);
  plain.Clear(platform::clRed32);
  // A plain bitmap has no name to give, so the pixels change while "a.png" stays.
  clip.Assign(plain);
  EXPECT_EQ(clip.FileName(), "a.png");
  EXPECT_EQ(clip.Pixel(1, 1), platform::clRed32);
  TBitmap32Clip other(1, 1);
  other.SetFileName("b.png");
  clip.Assign(other);
  EXPECT_EQ(clip.FileName(), "b.png");
  EXPECT_EQ(clip.Width(), 1);
}

}  // namespace
}  // namespace engine
