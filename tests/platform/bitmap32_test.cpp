/*
 * Checks the 32-bit bitmap's pixel layout, sizing, memory reuse, copying, swapping, clipping and
 * draw modes, together with the blend functions. The blend functions for single pixels are held to
 * exact extremes and worked values, and the row functions are then compared with them. The memory
 * tests compare Bits() addresses and ask the kernel about pages, so the order in which bitmaps are
 * made and freed matters there.
 */
#include "platform/bitmap32.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <vector>

#include "platform/blend.h"
#include "platform/resamplers.h"

namespace platform {
namespace {

TEST(Bitmap32Test, SizeLayoutAndClear) {
  TBitmap32 bmp(3, 2);
  EXPECT_EQ(bmp.Width(), 3);
  EXPECT_EQ(bmp.Height(), 2);
  EXPECT_FALSE(bmp.Empty());
  EXPECT_EQ(bmp.Pixel(2, 1), 0u);
  bmp.Clear(Color32(0x11, 0x22, 0x33, 0x44));
  bmp.SetPixel(1, 1, Color32(1, 2, 3, 4));
  // Rows from the top, bytes B, G, R, A.
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(bmp.Bits());
  // The alpha sits in the top byte of the 32-bit value, so 0x44112233 lies in little-endian memory
  // as 33 22 11 44.
  EXPECT_EQ(bytes[0], 0x33);
  EXPECT_EQ(bytes[1], 0x22);
  EXPECT_EQ(bytes[2], 0x11);
  EXPECT_EQ(bytes[3], 0x44);
  EXPECT_EQ(bmp.ScanLine(1), bmp.Bits() + 3);
  EXPECT_EQ(*bmp.PixelPtr(1, 1), Color32(1, 2, 3, 4));
  EXPECT_EQ(bmp.ClipRect(), (TRect{0, 0, 3, 2}));
}

TEST(Bitmap32Test, SetSizeRefusesBadSizesAndKeepsContents) {
  TBitmap32 bmp(2, 2);
  bmp.Clear(clRed32);
  // 65536 x 65536 is 2^32 pixels, which wraps to 0 in 32 bits, so a check on a 32-bit product
  // would let it through.
  const std::pair<int, int> bad[] = {
      {-1, 5}, {5, -1}, {1 << 16, 1 << 16}, {0x7FFFFFFF, 0x7FFFFFFF}};
  for (auto [w, h] : bad) EXPECT_THROW(bmp.SetSize(w, h), ESetsize) << w << "x" << h;
  // A refused size must leave both the old size and the old pixels in place.
  EXPECT_EQ(bmp.Width(), 2);
  EXPECT_EQ(bmp.Pixel(1, 1), clRed32);
  bmp.SetSize(0, 7);
  EXPECT_TRUE(bmp.Empty());
}

TEST(Bitmap32Test, SizingForOverwriteChecksAndKeepsAsSetSizeDoes) {
  TBitmap32 bmp(2, 2);
  bmp.Clear(clRed32);
  bmp.SetClipRect({0, 0, 1, 1});
  EXPECT_THROW(bmp.SetSizeForOverwrite(1 << 16, 1 << 16), ESetsize);
  EXPECT_THROW(bmp.SetSizeForOverwrite(-1, 2), ESetsize);
  bmp.SetSizeForOverwrite(2, 2);
  EXPECT_EQ(bmp.Pixel(1, 1), clRed32) << "the same size keeps the pixels";
  // A new size sets the clip rectangle to the whole bitmap, dropping the 1 x 1 one set above. The
  // pixels are not read until Clear has filled them.
  bmp.SetSizeForOverwrite(5, 3);
  EXPECT_EQ(bmp.ClipRect(), (TRect{0, 0, 5, 3}));
  bmp.Clear(clBlue32);  // every pixel writable
  EXPECT_EQ(bmp.Pixel(4, 2), clBlue32);
  bmp.SetSize(4, 4);
  EXPECT_EQ(bmp.Pixel(3, 3), 0u) << "SetSize still clears new pixels";
}

TEST(Bitmap32Test, ANearSizeKeepsTheMemoryAndAFarSmallerOneGivesItBack) {
  TBitmap32 bmp(100, 50);
  bmp.Clear(clRed32);
  bmp.SetClipRect({0, 0, 5, 5});
  const TColor32* held = bmp.Bits();
  // 99 x 50 needs 4950 of the 5000 pixels already held, so the block stays, but its red pixels
  // must be cleared.
  bmp.SetSize(99, 50);
  EXPECT_EQ(bmp.Bits(), held);
  EXPECT_EQ(bmp.Pixel(98, 49), 0u) << "a new size clears as ever";
  EXPECT_EQ(bmp.ClipRect(), (TRect{0, 0, 99, 50}));
  bmp.SetSizeForOverwrite(100, 50);
  EXPECT_EQ(bmp.Bits(), held) << "back to the size the memory was made for";
  TBitmap32 other(3, 3);
  bmp.SwapPixels(other);
  // After the swap other owns the block of 5000 pixels: 60 x 60 uses 3600 of them and keeps it,
  // while 10 x 10 below uses only 100.
  other.SetSizeForOverwrite(60, 60);
  EXPECT_EQ(other.Bits(), held) << "the memory goes with the pixels";
  other.SetSize(10, 10);
  EXPECT_NE(other.Bits(), held) << "a bitmap far smaller than its memory lets it go";
  EXPECT_EQ(other.Pixel(9, 9), 0u);
}

// Whether any page of [memory, memory + bytes) is still mapped in the process.
bool StillMapped(const void* memory, size_t bytes) {
  // mincore writes one byte per page, hence the division by the page size. Only its return value
  // matters here: it fails when the range holds unmapped pages.
  std::vector<unsigned char> pages(bytes / 4096);
  return ::mincore(const_cast<void*>(memory), bytes, pages.data()) == 0;
}

// A large bitmap's pixels are a mapping of their own: the last one freed is taken by the next
// bitmap of its size (cleared for SetSize, as new memory is), and given back to the system as
// soon as another mapping is made or freed, so that one picture at most waits in it.
TEST(Bitmap32Test, TheLastLargePixelsFreedServeTheNextOfTheirSizeOnly) {
  constexpr int kSide = 2048;  // 16 MiB of pixels
  constexpr size_t kBytes = size_t{kSide} * kSide * sizeof(TColor32);
  const TColor32* freed = nullptr;
  {
    TBitmap32 photo(kSide, kSide);
    EXPECT_EQ(photo.Pixel(kSide - 1, kSide - 1), 0u) << "new pages come cleared";
    // Red makes stale pixels visible: pages handed on without clearing would fail the count of
    // zeros below.
    photo.Clear(clRed32);
    // Only the address is kept; it is compared and passed to mincore after photo is gone, but
    // never read through.
    freed = photo.Bits();
  }
  TBitmap32 next;
  next.SetSize(kSide, kSide);
  EXPECT_EQ(next.Bits(), freed) << "the same pages again";
  EXPECT_EQ(std::count(next.Bits(), next.Bits() + size_t{kSide} * kSide, 0u),
            ptrdiff_t{kSide} * kSide)
      << "cleared";
  next.Delete();
  TBitmap32 other(kSide, kSide / 2);
  EXPECT_FALSE(StillMapped(freed, kBytes)) << "another size gives the spare back first";

  // Both must be alive at once to have two mappings. Freeing first makes it the spare, and freeing
  // second then pushes it out.
  TBitmap32 first(kSide, kSide), second(kSide, kSide);
  const TColor32* firstBits = first.Bits();
  first.Delete();
  EXPECT_TRUE(StillMapped(firstBits, kBytes)) << "kept for the next of its size";
  second.Delete();
  EXPECT_FALSE(StillMapped(firstBits, kBytes)) << "one spare at most";
}

TEST(Bitmap32Test, CopyIsDeepAndKeepsDrawingState) {
  TBitmap32 a(2, 1);
  a.Clear(clBlue32);
  a.SetDrawMode(dmBlend);
  a.SetCombineMode(cmMerge);
  a.SetMasterAlpha(99);
  a.SetResampler(std::make_unique<TLinearResampler>());
  TBitmap32 b = a;
  // Changing a after the copy shows that b does not share its pixels.
  a.SetPixel(0, 0, clWhite32);
  EXPECT_EQ(b.Pixel(0, 0), clBlue32);
  EXPECT_EQ(b.DrawMode(), dmBlend);
  EXPECT_EQ(b.CombineMode(), cmMerge);
  EXPECT_EQ(b.MasterAlpha(), 99u);
  EXPECT_NE(dynamic_cast<const TLinearResampler*>(&b.Resampler()), nullptr);
  TBitmap32 c = std::move(b);
  EXPECT_EQ(c.Pixel(1, 0), clBlue32);
  // A moved-from bitmap stays usable: it is empty and has a nearest resampler again, so
  // Resampler() still has an object to refer to.
  EXPECT_EQ(b.Width(), 0);
  EXPECT_NE(dynamic_cast<const TNearestResampler*>(&b.Resampler()), nullptr);
}

TEST(Bitmap32Test, SwappingPixelsKeepsEachDrawingState) {
  TBitmap32 a(3, 2), b(1, 4);
  a.SetPixel(2, 1, 7);
  b.SetPixel(0, 3, 9);
  a.SetMasterAlpha(40);
  a.SetClipRect({1, 1, 2, 2});
  // Size and pixels change places while the master alpha stays with each bitmap. The clip
  // rectangle cannot stay, as it belonged to the old size, so it becomes the whole of the new one.
  a.SwapPixels(b);
  EXPECT_EQ(a.Width(), 1);
  EXPECT_EQ(a.Height(), 4);
  EXPECT_EQ(a.Pixel(0, 3), 9u);
  EXPECT_EQ(b.Pixel(2, 1), 7u);
  EXPECT_EQ(a.MasterAlpha(), 40u);
  EXPECT_EQ(b.MasterAlpha(), 255u);
  EXPECT_EQ(a.ClipRect().Right, 1);
  EXPECT_EQ(a.ClipRect().Bottom, 4);
}

TEST(Bitmap32Test, SafeAccessUsesOuterColorAndClip) {
  TBitmap32 bmp(4, 4);
  bmp.SetOuterColor(0x12345678);
  EXPECT_EQ(bmp.PixelS(-1, 0), 0x12345678u);
  EXPECT_EQ(bmp.PixelS(0, 4), 0x12345678u);
  bmp.SetClipRect({1, 1, 3, 3});
  bmp.SetPixelS(0, 0, clWhite32);
  bmp.SetPixelS(1, 1, clWhite32);
  // The fill is cut to the clip rectangle, whose right and bottom edges are exclusive: (2, 2) is
  // painted and (3, 3) is not.
  bmp.FillRectTS({0, 0, 4, 4}, clRed32);
  EXPECT_EQ(bmp.Pixel(0, 0), 0u);
  EXPECT_EQ(bmp.Pixel(1, 1), clRed32);
  EXPECT_EQ(bmp.Pixel(2, 2), clRed32);
  EXPECT_EQ(bmp.Pixel(3, 3), 0u);
}

TEST(BlendTest, ExtremesAreExactAndMasterAlphaScales) {
  const TColor32 dsts[] = {clWhite32, Color32(10, 200, 30, 128), 0u, Color32(1, 2, 3, 0)};
  const TColor32 srcs[] = {Color32(200, 100, 50), Color32(7, 8, 9), clBlack32};
  for (TColor32 d : dsts) {
    for (TColor32 s : srcs) {
      // Full weight must give exactly the source, and zero weight or zero source alpha exactly the
      // destination, colour bits included even where its alpha is 0. Rounding may not shift either
      // by one level.
      EXPECT_EQ(BlendRegEx(s, d, 255), s);
      EXPECT_EQ(MergeRegEx(s, d, 255), s);
      EXPECT_EQ(BlendRegEx(SetAlpha(s, 0), d, 255), d);
      EXPECT_EQ(MergeRegEx(SetAlpha(s, 0), d, 255), d);
      EXPECT_EQ(BlendRegEx(s, d, 0), d);
      EXPECT_EQ(MergeRegEx(s, d, 0), d);
    }
  }
  // Master alpha 128 on an opaque source equals a source of alpha 128.
  const TColor32 src = Color32(255, 0, 0);
  EXPECT_EQ(BlendRegEx(src, clWhite32, 128), BlendReg(SetAlpha(src, 128), clWhite32));
  EXPECT_EQ(MergeRegEx(src, 0x80000000u, 128), MergeReg(SetAlpha(src, 128), 0x80000000u));
  EXPECT_EQ(BlendReg(SetAlpha(src, 128), clWhite32), Color32(255, 127, 127));
}

TEST(BlendTest, MergeComposesOverTranslucentDestination) {
  // Half red over half blue: alpha 1 - 0.25, red weight 0.5 / 0.75.
  const TColor32 r = MergeReg(Color32(255, 0, 0, 128), Color32(0, 0, 255, 128));
  // In bytes: alpha 0.75 * 255 is about 192, red 255 * 2 / 3 = 170 and blue the remaining 85. The
  // tolerance of 1 allows for 128 being slightly more than half of 255.
  EXPECT_NEAR(AlphaComponent(r), 192, 1);
  EXPECT_NEAR(RedComponent(r), 170, 1);
  EXPECT_NEAR(BlueComponent(r), 85, 1);
  // Over a transparent destination the source stays as it is.
  EXPECT_EQ(MergeReg(Color32(9, 8, 7, 100), 0u), Color32(9, 8, 7, 100));
}

TEST(BlendTest, RowFormsMatchThePixelForms) {
  // 37 is no multiple of 4 or 8, so a loop over such groups leaves a remainder to handle singly.
  std::vector<TColor32> src(37), dst(37);
  uint32_t seed = 7;
  // A fixed seed and unsigned arithmetic, which wraps modulo 2^32, give the same colours on each
  // run.
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (uint32_t m : {255u, 200u, 1u, 0u}) {
    for (int round = 0; round < 20; ++round) {
      for (size_t i = 0; i < src.size(); ++i) {
        src[i] = next();
        dst[i] = next();
      }
      src[0] |= 0xFF000000u;  // the extremes in the vector part too
      src[1] &= 0x00FFFFFFu;
      dst[2] &= 0x00FFFFFFu;
      for (int count : {37, 4, 3}) {
        // Both rows start as copies, so dst keeps the unblended values that the pixel forms need
        // for comparison.
        std::vector<TColor32> blended = dst, merged = dst;
        BlendLineEx(src.data(), blended.data(), count, m);
        MergeLineEx(src.data(), merged.data(), count, m);
        for (int i = 0; i < count; ++i) {
          ASSERT_EQ(blended[i], BlendRegEx(src[i], dst[i], m)) << i;
          ASSERT_EQ(merged[i], MergeRegEx(src[i], dst[i], m)) << i;
        }
        // With count 37 there is no element after the row to look at.
        if (count < 37) {
          EXPECT_EQ(blended[count], dst[count]);  // nothing past the row
        }
      }
    }
  }
}

TEST(Bitmap32Test, DrawHonoursDrawModes) {
  TBitmap32 dst(2, 1);
  dst.Clear(clWhite32);
  TBitmap32 src(2, 1);
  src.SetPixel(0, 0, Color32(0, 0, 0, 128));
  src.SetPixel(1, 0, Color32(0, 0, 255));
  TBitmap32 opaque = dst;
  // The draw mode is taken from the source. Without one set, the pixel is copied as it is, alpha
  // 128 included.
  opaque.Draw(0, 0, src);
  EXPECT_EQ(opaque.Pixel(0, 0), Color32(0, 0, 0, 128));
  src.SetDrawMode(dmBlend);
  TBitmap32 blended = dst;
  blended.Draw(0, 0, src);
  // Black at alpha 128 leaves 127 of 255 of the white.
  EXPECT_EQ(blended.Pixel(0, 0), Color32(127, 127, 127));
  EXPECT_EQ(blended.Pixel(1, 0), Color32(0, 0, 255));
  src.SetDrawMode(dmTransparent);
  // In this mode the source's outer colour is the key: pixel 1 equals it and is skipped, so the
  // white stays.
  src.SetOuterColor(Color32(0, 0, 255));
  TBitmap32 keyed = dst;
  keyed.Draw(0, 0, src);
  EXPECT_EQ(keyed.Pixel(1, 0), clWhite32);
  // Offsets outside the destination are cut.
  TBitmap32 shifted = dst;
  src.SetDrawMode(dmOpaque);
  // At offset -1 source pixel 1 lands on pixel 0, source pixel 0 falls outside, and pixel 1
  // receives nothing.
  shifted.Draw(-1, 0, src);
  EXPECT_EQ(shifted.Pixel(0, 0), Color32(0, 0, 255));
  EXPECT_EQ(shifted.Pixel(1, 0), clWhite32);
}

}  // namespace
}  // namespace platform
