/*
 * Runs the bitmap helpers on small pictures whose results can be worked out by hand, and on large
 * or pseudo-random ones against slow loops that follow the definition. Pixel values often encode
 * their position, so a misplaced pixel shows where it came from. The turns, flips, shift and
 * shadow steps change their bitmap in place, so within a test a later expectation rests on the
 * calls before it. The reference for downsampling takes its box edges from DistributeEvenly, which
 * has a table of its own.
 */
#include "engine/pixels/bitmap_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

using platform::Color32;
using platform::TBitmap32;
using platform::TColor32;
using platform::TPoint;
using platform::TRect;

// A bitmap whose pixel (x, y) holds the value y * 16 + x, easy to follow through turns.
TBitmap32 Numbered(int w, int h) {
  // Values stay distinct while w is at most 16: at x = 16 in row 0 the value would equal that of
  // (0, 1).
  TBitmap32 bmp(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bmp.SetPixel(x, y, static_cast<TColor32>(y * 16 + x));
  return bmp;
}

// Reads row by row from the top left, taking the rows to lie in Bits() without gaps. The size is
// not part of the result: a 2 x 3 and a 3 x 2 picture can compare equal, so the sides need
// assertions of their own.
std::vector<TColor32> Pixels(const TBitmap32& bmp) {
  return std::vector<TColor32>(bmp.Bits(), bmp.Bits() + bmp.Width() * bmp.Height());
}

TEST(BitmapUtilsTest, PointToSegmentDistanceSqr) {
  struct Case {
    TPoint p, a, b;
    double expected;
  };
  // Distances are squared: with the segment shrunk to (0, 0) the result is 25 + 25 = 50, and from
  // (-3, 4) the nearest point is A, giving 9 + 16 = 25.
  const Case cases[] = {
      {{5, 5}, {0, 0}, {10, 0}, 25},   // foot inside the segment
      {{5, 5}, {0, 0}, {0, 0}, 50},    // degenerate segment
      {{-3, 4}, {0, 0}, {10, 0}, 25},  // clamped to A
      {{13, 4}, {0, 0}, {10, 0}, 25},  // clamped to B
  };
  for (const Case& c : cases) EXPECT_EQ(PointToSegmentDistanceSqr(c.p, c.a, c.b), c.expected);
}

// Pictures of every shape the turn treats apart, against the plain definition: sides below its
// blocks and bands, sides that do not divide into them, and pictures past the size that is
// written around the cache, with target rows that start on cache lines (4,112 pixels) or not.
TEST(BitmapUtilsTest, QuarterTurnsOfEveryShape) {
  struct TSize {
    int W, H;
  };
  for (const TSize size :
       {TSize{1, 1}, TSize{1, 9}, TSize{9, 1}, TSize{2, 3}, TSize{3, 17}, TSize{17, 3},
        TSize{4, 16}, TSize{16, 16}, TSize{33, 47}, TSize{150, 70}, TSize{101, 36},
        TSize{1031, 4000}, TSize{2051, 2050}, TSize{1030, 4112}}) {
    const int w = size.W, h = size.H;
    TBitmap32 bmp(w, h);
    // The row step of 10000 exceeds the greatest width here, 2051, so no two pixels share a value.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) bmp.SetPixel(x, y, static_cast<TColor32>(y * 10000 + x));
    TBitmap32 left(bmp), right(bmp);
    RotateBitmap32Left(left);
    RotateBitmap32Right(right);
    // Fatal checks, because the loops below address both results by the swapped sides.
    ASSERT_EQ(left.Width(), h);
    ASSERT_EQ(left.Height(), w);
    ASSERT_EQ(right.Width(), h);
    ASSERT_EQ(right.Height(), w);
    // Counted rather than expected pixel by pixel: the largest pictures hold over four million
    // pixels, and a broken turn should give one message per size.
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // For w = 2 and h = 3, source pixel (1, 0) lands on (0, 0) after the left turn and on (2,
        // 1) after the right turn.
        wrong += left.Pixel(y, w - 1 - x) != bmp.Pixel(x, y);
        wrong += right.Pixel(h - 1 - y, x) != bmp.Pixel(x, y);
      }
    EXPECT_EQ(wrong, 0) << w << " x " << h;
  }
}

TEST(BitmapUtilsTest, RotationsAndFlips) {
  TBitmap32 bmp = Numbered(3, 2);
  RotateBitmap32Left(bmp);
  ASSERT_EQ(bmp.Width(), 2);
  ASSERT_EQ(bmp.Height(), 3);
  EXPECT_EQ(bmp.Pixel(0, 0), 2u);  // the top-right pixel comes to the top-left
  // The rows 0 1 2 and 16 17 18 are read column by column from the right, each from top to bottom.
  EXPECT_EQ(Pixels(bmp), (std::vector<TColor32>{2, 18, 1, 17, 0, 16}));
  RotateBitmap32Right(bmp);
  EXPECT_EQ(Pixels(bmp), Pixels(Numbered(3, 2)));

  // The picture is back at its start here, so this is a single right turn: columns from the left,
  // each read from bottom to top.
  RotateBitmap32Right(bmp);
  EXPECT_EQ(Pixels(bmp), (std::vector<TColor32>{16, 0, 17, 1, 18, 2}));

  // With an odd width the middle column (1, 17, 33) maps to itself. The vertical flip then works
  // on the flipped picture, so the two together make a half turn.
  TBitmap32 odd = Numbered(3, 3);
  FlipBitmap32Horizontal(odd);
  EXPECT_EQ(Pixels(odd), (std::vector<TColor32>{2, 1, 0, 18, 17, 16, 34, 33, 32}));
  FlipBitmap32Vertical(odd);
  EXPECT_EQ(Pixels(odd), (std::vector<TColor32>{34, 33, 32, 18, 17, 16, 2, 1, 0}));

  TBitmap32 row = Numbered(4, 1);
  TBitmap32 flipped = row;
  RotateBitmap32By180(row);
  FlipBitmap32Horizontal(flipped);
  EXPECT_EQ(Pixels(row), Pixels(flipped));
}

TEST(BitmapUtilsTest, BlendPixelOverWorkedValues) {
  struct Case {
    TColor32 f, b;
    uint32_t m;
    TColor32 expected;
  };
  const TColor32 opaque = Color32(10, 20, 30);
  const TColor32 white = platform::clWhite32;
  // At half master alpha, red is 10 * 128 / 255 + 255 * 127 / 255, about 132. The half-transparent
  // red over white expects 254 where exact arithmetic gives 255, which pins the rounding of the
  // 8-bit steps.
  const Case cases[] = {
      {opaque, white, 255, opaque},
      {opaque, white, 0, white},
      {Color32(255, 0, 0, 128), white, 255, Color32(254, 127, 127, 255)},
      {Color32(1, 2, 3, 0), white, 255, white},  // transparent source
      {Color32(1, 2, 3, 200), Color32(9, 9, 9, 0), 255,
       Color32(1, 2, 3, 200)},                            // transparent backdrop
      {opaque, white, 128, Color32(132, 137, 142, 255)},  // half master alpha
  };
  for (const Case& c : cases)
    EXPECT_EQ(BlendPixelOver(c.f, c.b, c.m), c.expected) << std::hex << c.f;
}

TEST(BitmapUtilsTest, BlendPixelOverStaysCloseToTheExactComposite) {
  // Over every pair of alphas and a spread of master alphas, the 8-bit arithmetic (which divides
  // by the result's alpha) stays within a step of the exact alpha of F faded by M over B, and
  // within three steps of the exact colour where it shows (premultiplied by the alpha).
  int worstAlpha = 0, worstChannel = 0;
  // Both alphas start at 1, since the table of worked values covers the transparent ones. Only the
  // worst errors are kept and checked after the loops.
  for (int fa = 1; fa < 256; ++fa)
    for (int ba = 1; ba < 256; ++ba)
      for (const int m : {1, 2, 64, 128, 254, 255}) {
        const TColor32 f = Color32(200, 100, 0, static_cast<uint8_t>(fa));
        const TColor32 b = Color32(0, 50, 250, static_cast<uint8_t>(ba));
        const TColor32 out = BlendPixelOver(f, b, static_cast<uint32_t>(m));
        // The alpha of F after fading, on the 0..255 scale: fa = 128 and m = 128 give 64.25, and
        // over an opaque B the result is 64.25 + 190.75 = 255.
        const double d = fa * m / 255.0;
        const double alpha = d + ba * (255 - d) / 255;
        worstAlpha = std::max(worstAlpha, std::abs(static_cast<int>(platform::AlphaComponent(out)) -
                                                   static_cast<int>(std::lround(alpha))));
        for (const int shift : {16, 8, 0}) {
          const auto channel = [shift](TColor32 c) {
            return static_cast<int>((c >> shift) & 0xFF);
          };
          // Premultiplied: what shows of the colour.
          const double exact = (channel(f) * d + channel(b) * ba * (255 - d) / 255) / 255;
          // Weighting by the result's alpha keeps faint pixels from dominating: at alpha 1, a
          // channel that is off by 100 shows as about 0.4.
          const double shown = channel(out) * platform::AlphaComponent(out) / 255.0;
          worstChannel =
              std::max(worstChannel, static_cast<int>(std::ceil(std::fabs(shown - exact))));
        }
      }
  EXPECT_LE(worstAlpha, 1);
  EXPECT_LE(worstChannel, 3);
}

TEST(BitmapUtilsTest, ShadowStages) {
  TBitmap32 bmp(2, 2);
  bmp.Clear(Color32(1, 2, 3, 255));
  bmp.SetPixel(1, 1, Color32(1, 2, 3, 0));
  AlphaToShadowMask(&bmp, 0.7f);
  // The mask holds alpha times opacity with eight fraction bits: 255 * 0.7 * 256 = 45696.
  // Colouring drops the fraction, so 178.5 becomes alpha 178.
  EXPECT_EQ(bmp.Pixel(0, 0), 45696u);
  EXPECT_EQ(bmp.Pixel(1, 1), 0u);
  ColorizeShadowMask(&bmp, Color32(0x10, 0x20, 0x30));
  EXPECT_EQ(bmp.Pixel(0, 0), Color32(0x10, 0x20, 0x30, 178));
  EXPECT_EQ(bmp.Pixel(1, 1), 0u);  // below 256: unchanged
  // A null bitmap has to be accepted by all three steps; the test merely needs these calls to
  // return.
  AlphaToShadowMask(nullptr, 1);
  ColorizeShadowMask(nullptr, 0);
  InvertAlpha(nullptr);

  // 0x20000 / 256 = 512 does not fit a byte. The alpha must stop at 255; keeping just the low byte
  // would give 0.
  TBitmap32 big(1, 1);
  big.SetPixel(0, 0, 0x20000);
  ColorizeShadowMask(&big, Color32(1, 1, 1));
  EXPECT_EQ(platform::AlphaComponent(big.Pixel(0, 0)), 0xFF);

  // Only the alpha turns round: 255 - 178 = 77, with the colour left as it was.
  InvertAlpha(&bmp);
  EXPECT_EQ(bmp.Pixel(0, 0), Color32(0x10, 0x20, 0x30, 77));
}

TEST(BitmapUtilsTest, ShiftMovesTheBufferAsOneBlock) {
  struct Case {
    int dx, dy;
    std::vector<TColor32> expected;
  };
  // The offset is dy * 2 + dx places through the whole buffer. (-1, 0) turns 0 1 16 17 into 1 16
  // 17 0 with the vacated end zeroed, and (0, 1) moves by two places.
  const Case cases[] = {
      {1, 0, {0, 0, 1, 16}},  // the end of row 0 carries into row 1
      {-1, 0, {1, 16, 17, 0}}, {0, 1, {0, 0, 0, 1}}, {0, 0, {0, 1, 16, 17}},  // no offset
      {5, 0, {0, 1, 16, 17}},  // larger than the buffer
      {0, -2, {0, 0, 0, 0}},   // exactly the buffer: all vacated
  };
  for (const Case& c : cases) {
    TBitmap32 bmp = Numbered(2, 2);
    ShiftBitmap32(bmp, c.dx, c.dy);
    EXPECT_EQ(Pixels(bmp), c.expected) << c.dx << "," << c.dy;
  }
}

TEST(BitmapUtilsTest, BlendOverBackgroundNeedsTheSamePixelCount) {
  TBitmap32 fg(2, 1);
  fg.Clear(Color32(255, 0, 0, 128));
  TBitmap32 bg(1, 2);
  bg.Clear(platform::clWhite32);
  TBitmap32 other(3, 1);
  BlendBitmap32OverBackground(fg, other, 255);
  EXPECT_EQ(fg.Pixel(0, 0), Color32(255, 0, 0, 128));
  // Sizes 2 x 1 and 1 x 2 differ in shape but both hold two pixels, so the blend runs and fg
  // receives the result. The three-pixel background above left fg unchanged.
  BlendBitmap32OverBackground(fg, bg, 255);
  EXPECT_EQ(fg.Pixel(1, 0), Color32(254, 127, 127, 255));
}

TEST(BitmapUtilsTest, IsBitmap32Uniform) {
  TBitmap32 bmp(3, 4);
  bmp.Clear(platform::clWhite32);
  EXPECT_TRUE(IsBitmap32Uniform(&bmp, platform::clWhite32));
  EXPECT_FALSE(IsBitmap32Uniform(&bmp, platform::clBlack32));
  bmp.SetPixel(1, 2, 0);
  EXPECT_FALSE(IsBitmap32Uniform(&bmp, platform::clWhite32));
  // Without pixels nothing can differ from the colour, so a null or empty bitmap counts as uniform
  // for whatever colour is asked.
  EXPECT_TRUE(IsBitmap32Uniform(nullptr, 0));
  TBitmap32 empty(0, 5);
  EXPECT_TRUE(IsBitmap32Uniform(&empty, 123));
}

TEST(BitmapUtilsTest, DistributeEvenly) {
  struct Case {
    int length, count;
    std::vector<int> starts, lengths;
  };
  // Starts are i * length / count rounded down, and each length reaches to the next start: 10 over
  // 4 gives 0, 2.5, 5, 7.5, hence 0 2 5 7. With more parts than length, some parts are empty.
  const Case cases[] = {
      {10, 4, {0, 2, 5, 7}, {2, 3, 2, 3}},
      {9, 3, {0, 3, 6}, {3, 3, 3}},
      {3, 5, {0, 0, 1, 1, 2}, {0, 1, 0, 1, 1}},
      {10, 0, {}, {}},
      {10, -1, {}, {}},
  };
  for (const Case& c : cases) {
    // Stale entries show that the vectors are replaced, and emptied when the count is zero or
    // negative.
    std::vector<int> starts{99}, lengths{99};
    DistributeEvenly(c.length, c.count, starts, lengths);
    EXPECT_EQ(starts, c.starts) << c.length << "/" << c.count;
    EXPECT_EQ(lengths, c.lengths) << c.length << "/" << c.count;
  }
}

TEST(BitmapUtilsTest, BoxDownsampleAveragesBoxes) {
  TBitmap32 src(4, 2);
  const TColor32 values[] = {Color32(0, 0, 0, 0), Color32(4, 8, 12, 16),
                             Color32(255, 255, 255, 255), Color32(255, 255, 255, 255)};
  for (int x = 0; x < 4; ++x) {
    src.SetPixel(x, 0, values[x]);
    src.SetPixel(x, 1, values[x]);
  }
  TBitmap32 dst(3, 3);
  dst.Clear(platform::clWhite32);
  // The target is 2 x 1, so each box covers 2 x 2 source pixels: alpha (0 + 16 + 0 + 16) / 4 = 8.
  // Pixels outside the target rectangle keep their white.
  BoxDownsample32(dst, {1, 1, 3, 2}, src, src.BoundsRect());
  EXPECT_EQ(dst.Pixel(1, 1), Color32(2, 4, 6, 8));
  EXPECT_EQ(dst.Pixel(2, 1), Color32(255, 255, 255, 255));
  EXPECT_EQ(dst.Pixel(0, 0), platform::clWhite32);

  // Sums truncate: (1 + 2) / 2 = 1.
  TBitmap32 pair(2, 1);
  pair.SetPixel(0, 0, 0x01010101);
  pair.SetPixel(1, 0, 0x02020202);
  TBitmap32 one(1, 1);
  BoxDownsample32(one, one.BoundsRect(), pair, pair.BoundsRect());
  EXPECT_EQ(one.Pixel(0, 0), 0x01010101u);

  // An empty or enlarging target does nothing.
  TBitmap32 before = dst;
  BoxDownsample32(dst, {0, 0, 0, 3}, src, src.BoundsRect());
  // The width shrinks from 4 to 3 but the height grows from 2 to 3; growth in one direction is
  // enough to leave dst alone.
  BoxDownsample32(dst, {0, 0, 3, 3}, src, src.BoundsRect());
  EXPECT_EQ(Pixels(dst), Pixels(before));
}

TEST(BitmapUtilsTest, BoxDownsampleMatchesTheDefinitionForSmallAndHugeBoxes) {
  TBitmap32 src(130, 90);
  uint32_t seed = 1;
  for (int i = 0; i < 130 * 90; ++i) src.Bits()[i] = seed = seed * 1664525u + 1013904223u;
  // Boxes run from a single pixel to the whole picture. There a channel can sum to 11,700 * 255 =
  // 2,983,500, far beyond 16 bits.
  for (auto [w, h] : {std::pair{130, 90}, {7, 5}, {40, 1}, {1, 1}}) {
    TBitmap32 dst(w, h);
    BoxDownsample32(dst, dst.BoundsRect(), src, src.BoundsRect());
    std::vector<int> cs, cl, rs, rl;
    DistributeEvenly(130, w, cs, cl);
    DistributeEvenly(90, h, rs, rl);
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        for (int shift : {0, 8, 16, 24}) {
          uint32_t sum = 0;
          for (int y = rs[j]; y < rs[j] + rl[j]; ++y)
            for (int x = cs[i]; x < cs[i] + cl[i]; ++x) sum += (src.Pixel(x, y) >> shift) & 0xFF;
          ASSERT_EQ((dst.Pixel(i, j) >> shift) & 0xFF, sum / static_cast<uint32_t>(cl[i] * rl[j]))
              << w << "x" << h;
        }
  }
}

TEST(BitmapUtilsTest, StretchBitmap32ChoosesBoxOrTransfer) {
  TBitmap32 src(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      src.SetPixel(x, y, (x + y) % 2 ? platform::clWhite32 : platform::clBlack32);
  TBitmap32 dst(2, 2);
  // Each 2 x 2 box holds two white and two black pixels, and 510 / 4 truncates to 127, although a
  // linear resampler is passed.
  StretchBitmap32(dst, dst.BoundsRect(), src, src.BoundsRect(), platform::TLinearResampler(),
                  platform::dmOpaque, {});
  EXPECT_EQ(dst.Pixel(0, 0), Color32(127, 127, 127, 255));
  // Enlarging goes through the transfer, clipped to the destination.
  TBitmap32 big(3, 3);
  // The target is twice the source size and starts at -2, so destination x shows source column (x
  // + 2) / 2: 0 shows column 1, and 2 shows column 2.
  StretchBitmap32(big, {-2, -2, 6, 6}, src, src.BoundsRect(), platform::TNearestResampler(),
                  platform::dmOpaque, {});
  EXPECT_EQ(big.Pixel(0, 0), platform::clBlack32);  // source pixel (1, 1)
  EXPECT_EQ(big.Pixel(2, 0), platform::clWhite32);  // source pixel (2, 1)
}

}  // namespace
}  // namespace engine
