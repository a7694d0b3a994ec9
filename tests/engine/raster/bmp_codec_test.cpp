/*
 * Checks the BMP reader and writer against files assembled byte by byte. A BmpSpec describes a
 * file, PackRows lays out its pixels, BuildBmp adds headers, masks and palette, and Load decodes
 * the bytes for comparison with a picture from Expected. The same functions that give the stored
 * values also give the expected colours, so the two sides cannot drift apart. Further tests cover
 * run-length codes, rejected files, oversized claims and the exact bytes and stream position after
 * saving.
 */
#include "engine/raster/bmp_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../raster_test_images.h"
#include "platform/memory_stream.h"

namespace {

using platform::Color32;
using platform::TBitmap32;
using platform::TColor32;
using platform::TMemoryStream;

// Bitmap files written field by field from the documented layout of the Windows and OS/2
// headers, independent of the codec under test.
struct BmpSpec {
  // Selects the layout in BuildBmp: 12 is the short OS/2 header with 16-bit sizes, 40 the plain
  // Windows header, and a larger value holds the masks inside the header.
  uint32_t HeaderSize = 40;
  int32_t Width = 0;
  int32_t Height = 0;  // negative: rows top-down
  uint16_t Bits = 24;
  // 0 is plain rows, 1 is RLE8, 2 is RLE4 and 3 is bit fields, which need Masks.
  uint32_t Compression = 0;
  std::vector<uint32_t> Masks;
  std::vector<TColor32> Palette;
  // 0 stands for the full palette of 2^Bits entries; another value is the number of entries really
  // stored.
  uint32_t ColorsUsed = 0;
  // Bytes exactly as they go into the file: padded rows from PackRows, or run-length codes.
  std::vector<uint8_t> Pixels;
};

// Writes the low byte first, as BMP fields need: the value 0x0102 in 2 bytes becomes 02 01. Bytes
// above the given count are dropped, and a negative height cast to unsigned keeps its two's
// complement form.
void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Writes the fields in file order, so the order of the Put calls is the layout itself. It checks
// nothing, which lets the error tests build impossible files from the same struct.
std::vector<uint8_t> BuildBmp(const BmpSpec& s) {
  std::vector<uint8_t> header;
  Put(header, s.HeaderSize, 4);
  if (s.HeaderSize == 12) {
    Put(header, static_cast<uint32_t>(s.Width), 2);
    Put(header, static_cast<uint32_t>(s.Height), 2);
    Put(header, 1, 2);
    Put(header, s.Bits, 2);
  } else {
    Put(header, static_cast<uint32_t>(s.Width), 4);
    Put(header, static_cast<uint32_t>(s.Height), 4);
    // The number of colour planes, which the format fixes at 1.
    Put(header, 1, 2);
    Put(header, s.Bits, 2);
    Put(header, s.Compression, 4);
    Put(header, static_cast<uint32_t>(s.Pixels.size()), 4);
    // Horizontal and vertical resolution, in pixels per metre.
    Put(header, 2835, 4);
    Put(header, 2835, 4);
    Put(header, s.ColorsUsed, 4);
    Put(header, 0, 4);
    if (s.HeaderSize > 40)
      for (uint32_t mask : s.Masks) Put(header, mask, 4);
    // Brings the header to the size it declares: 64 and 124 are filled with zeros, while the
    // invalid 8 cuts the fields already written.
    header.resize(s.HeaderSize, 0);
    // With a 40-byte header the masks follow the header and are not counted in its size, so they
    // are added after the resize; before it they would be cut off again.
    if (s.HeaderSize == 40)
      for (uint32_t mask : s.Masks) Put(header, mask, 4);
  }
  for (TColor32 c : s.Palette) {
    // The low three bytes of a colour come out as blue, green, red. The 12-byte header uses these
    // three-byte entries; the others add a zero fourth byte.
    Put(header, c & 0xFFFFFF, 3);
    if (s.HeaderSize != 12) header.push_back(0);
  }
  std::vector<uint8_t> file = {'B', 'M'};
  // The file header takes 14 bytes. Masks and palette are already in the header vector, so the
  // offset points just past them to the first pixel byte.
  const uint32_t offset = 14 + static_cast<uint32_t>(header.size());
  Put(file, offset + static_cast<uint32_t>(s.Pixels.size()), 4);
  Put(file, 0, 4);
  Put(file, offset, 4);
  file.insert(file.end(), header.begin(), header.end());
  file.insert(file.end(), s.Pixels.begin(), s.Pixels.end());
  return file;
}

// Rows of stored values (palette indexes or packed pixels), padded to four bytes, bottom-up
// unless topDown.
std::vector<uint8_t> PackRows(int width, int height, int bits, bool topDown,
                              const std::function<uint32_t(int, int)>& value) {
  // Rounds a row up to whole 32-bit words: 13 one-bit pixels take 4 bytes, and 3 pixels of 24 bits
  // take 9 bytes padded to 12.
  const size_t stride = (size_t(width) * bits + 31) / 32 * 4;
  std::vector<uint8_t> out;
  for (int r = 0; r < height; ++r) {
    const int y = topDown ? r : height - 1 - r;
    std::vector<uint8_t> row(stride, 0);
    for (int x = 0; x < width; ++x) {
      const uint32_t v = value(x, y);
      if (bits < 8) {
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 is shifted by 4 and x = 1
        // by 0. The value must fit in the depth, or it would spill into its neighbour's bits.
        row[x * bits / 8] |= static_cast<uint8_t>(v << (8 - bits - (x * bits) % 8));
      } else {
        for (int b = 0; b < bits / 8; ++b)
          row[x * bits / 8 + b] = static_cast<uint8_t>(v >> (8 * b));
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

TBitmap32 Expected(int width, int height, const std::function<TColor32(int, int)>& color) {
  TBitmap32 bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, color(x, y));
  return bitmap;
}

TBitmap32 Load(const std::vector<uint8_t>& file) {
  TMemoryStream stream(file);
  TBitmap32 bitmap;
  engine::LoadBmpFromStream(stream, bitmap);
  // The reader has to leave the stream just past the picture, which here is the end of the data.
  EXPECT_EQ(stream.Position(), stream.Size());
  return bitmap;
}

std::vector<TColor32> TestPalette(int count) {
  std::vector<TColor32> palette;
  // The products wrap in a byte, but since 37 is odd the red values stay distinct for up to 256
  // entries, so a wrong index shows up as a wrong colour.
  for (int i = 0; i < count; ++i)
    palette.push_back(Color32(static_cast<uint8_t>(i * 37), static_cast<uint8_t>(255 - i * 11),
                              static_cast<uint8_t>(i * 3)));
  return palette;
}

struct IndexedCase {
  const char* Name;
  uint32_t HeaderSize;
  uint16_t Bits;
  int Width;
  uint32_t ColorsUsed;
};

class BmpIndexed : public testing::TestWithParam<IndexedCase> {};

TEST_P(BmpIndexed, PaletteFilesGiveTheirColours) {
  const IndexedCase c = GetParam();
  const int colors = c.ColorsUsed ? static_cast<int>(c.ColorsUsed) : 1 << c.Bits;
  const std::vector<TColor32> palette = TestPalette(colors);
  // Each row starts three indexes further on: with 16 colours the five rows begin at 0, 3, 6, 9
  // and 12, so rows in the wrong order would not match.
  const auto index = [&](int x, int y) { return static_cast<uint32_t>((x + 3 * y) % colors); };
  BmpSpec s;
  s.HeaderSize = c.HeaderSize;
  s.Width = c.Width;
  s.Height = 5;
  s.Bits = c.Bits;
  s.Palette = palette;
  // The shortPalette case stores 3 entries at 8 bits. A reader that took 256 entries for granted
  // would run into the pixels.
  s.ColorsUsed = c.ColorsUsed;
  s.Pixels = PackRows(c.Width, 5, c.Bits, false, index);
  const TBitmap32 expected =
      Expected(c.Width, 5, [&](int x, int y) { return palette[index(x, y)]; });
  EXPECT_EQ(rastertest::MaxChannelDifference(Load(BuildBmp(s)), expected), 0);
}

// The widths all leave padding at the end of a row: 13 one-bit pixels fill 2 of 4 bytes, and 5
// four-bit pixels fill 3 of 4.
INSTANTIATE_TEST_SUITE_P(
    Variants, BmpIndexed,
    testing::Values(IndexedCase{"mono", 40, 1, 13, 0}, IndexedCase{"four", 40, 4, 5, 0},
                    IndexedCase{"eight", 40, 8, 7, 0}, IndexedCase{"shortPalette", 40, 8, 6, 3},
                    IndexedCase{"os2v1", 12, 8, 9, 0}, IndexedCase{"os2v1mono", 12, 1, 17, 0},
                    IndexedCase{"os2v2", 64, 4, 3, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(BmpCodec, TrueColourRowsBothWays) {
  const auto color = [](int x, int y) {
    return Color32(static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 50), 99);
  };
  for (bool topDown : {false, true}) {
    for (uint32_t headerSize : {12u, 40u, 124u}) {
      // The 12-byte header has an unsigned 16-bit height, so it cannot express a top-down picture.
      if (topDown && headerSize == 12) continue;
      BmpSpec s;
      s.HeaderSize = headerSize;
      s.Width = 3;
      s.Height = topDown ? -4 : 4;
      s.Pixels = PackRows(3, 4, 24, topDown, [&](int x, int y) { return color(x, y) & 0xFFFFFF; });
      EXPECT_EQ(rastertest::MaxChannelDifference(Load(BuildBmp(s)), Expected(3, 4, color)), 0)
          << headerSize << (topDown ? " top-down" : "");
    }
  }
}

TEST(BmpCodec, RowsOfEveryDepthFillAUsedTarget) {
  for (int bits : {1, 8, 16, 24, 32}) {
    SCOPED_TRACE(bits);
    BmpSpec s;
    s.Width = 7;
    s.Height = 5;
    s.Bits = static_cast<uint16_t>(bits);
    if (bits <= 8) s.Palette = TestPalette(1 << bits);
    s.Pixels = PackRows(7, 5, bits, false, [&](int x, int y) {
      // Masks the value to the depth. Shifting by 32 would be undefined, so for 32 bits the 0
      // wraps to all ones when 1 is subtracted.
      return static_cast<uint32_t>(x * 977 + y * 131) & ((bits == 32 ? 0 : 1u << bits) - 1);
    });
    const std::vector<uint8_t> file = BuildBmp(s);
    // The stream is made inside the callback so that each decode begins at the first byte.
    rastertest::ExpectDecodeFillsUsedTarget([&](TBitmap32& bitmap) {
      TMemoryStream stream(file);
      engine::LoadBmpFromStream(stream, bitmap);
    });
  }
}

// Maps 0..max onto 0..255, rounding to nearest by adding half of max: 3 of 31 gives (765 + 15) /
// 31 = 25, and max itself gives 255.
uint8_t Scale(uint32_t v, uint32_t max) { return static_cast<uint8_t>((v * 255 + max / 2) / max); }

TEST(BmpCodec, SixteenBitPixelsIn555And565) {
  const auto r = [](int x) { return static_cast<uint32_t>(x * 3); };
  const auto g = [](int y) { return static_cast<uint32_t>(y * 7); };
  BmpSpec plain;
  plain.Width = 10, plain.Height = 3, plain.Bits = 16;
  // Without masks a 16-bit pixel holds five bits per channel, with red at bit 10 and the top bit
  // unused. Blue is kept at its maximum of 31, which has to become 255.
  plain.Pixels =
      PackRows(10, 3, 16, false, [&](int x, int y) { return r(x) << 10 | g(y) << 5 | 31; });
  EXPECT_EQ(
      rastertest::MaxChannelDifference(
          Load(BuildBmp(plain)),
          Expected(10, 3,
                   [&](int x, int y) { return Color32(Scale(r(x), 31), Scale(g(y), 31), 255); })),
      0);

  BmpSpec fields = plain;
  fields.Compression = 3;
  // Green now has six bits, so the same stored value means less: 7 becomes 58 out of 31 but 28 out
  // of 63. Red moves up to bit 11.
  fields.Masks = {0xF800, 0x07E0, 0x001F};
  fields.Pixels =
      PackRows(10, 3, 16, false, [&](int x, int y) { return r(x) << 11 | g(y) << 5 | 31; });
  EXPECT_EQ(
      rastertest::MaxChannelDifference(
          Load(BuildBmp(fields)),
          Expected(10, 3,
                   [&](int x, int y) { return Color32(Scale(r(x), 31), Scale(g(y), 63), 255); })),
      0);
}

TEST(BmpCodec, ThirtyTwoBitAlphaRules) {
  const auto color = [](int x, int y) {
    return Color32(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7,
                   static_cast<uint8_t>(x * 20 + y));
  };
  // With an alpha mask in a V5 header the alpha is the file's.
  BmpSpec v5;
  v5.HeaderSize = 124, v5.Width = 6, v5.Height = 4, v5.Bits = 32, v5.Compression = 3;
  v5.Masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
  // A packed colour already has the bit positions of these masks, so it can serve as the stored
  // pixel unchanged.
  v5.Pixels = PackRows(6, 4, 32, false, color);
  EXPECT_EQ(rastertest::MaxChannelDifference(Load(BuildBmp(v5)), Expected(6, 4, color)), 0);

  // Plain 32-bit rows keep a used fourth byte, and are opaque when it is 0 throughout.
  BmpSpec plain = v5;
  plain.HeaderSize = 40, plain.Compression = 0, plain.Masks.clear();
  EXPECT_EQ(rastertest::MaxChannelDifference(Load(BuildBmp(plain)), Expected(6, 4, color)), 0);
  // With the fourth byte cleared in each pixel, the expected colours below get full alpha instead
  // of being invisible.
  plain.Pixels = PackRows(6, 4, 32, false, [&](int x, int y) { return color(x, y) & 0xFFFFFF; });
  EXPECT_EQ(rastertest::MaxChannelDifference(
                Load(BuildBmp(plain)),
                Expected(6, 4, [&](int x, int y) { return color(x, y) | 0xFF000000u; })),
            0);

  // Bit fields without an alpha mask give opaque pixels; masks need not be bytes.
  BmpSpec fields = plain;
  fields.Compression = 3;
  fields.Masks = {0x3FF00000, 0x000FFC00, 0x000003FF};  // 10 bits each
  // The largest values, 500 for red and 900 for green, stay below 1024 and so do not run into the
  // next field.
  fields.Pixels = PackRows(6, 4, 32, false, [](int x, int y) {
    return uint32_t(x * 100) << 20 | uint32_t(y * 300) << 10 | 1023;
  });
  EXPECT_EQ(rastertest::MaxChannelDifference(Load(BuildBmp(fields)),
                                             Expected(6, 4,
                                                      [](int x, int y) {
                                                        return Color32(Scale(x * 100, 1023),
                                                                       Scale(y * 300, 1023), 255);
                                                      })),
            0);
}

TEST(BmpCodec, RunLengthCodesWithDeltasAndAbsoluteRuns) {
  const std::vector<TColor32> palette = TestPalette(16);
  // 8 x 3 picture, bottom row first: a run of 5 of index 2 then absolute 3 4 5; end of line;
  // a delta to (2, 2); a run of 2 of index 9; end of bitmap. Skipped pixels keep index 0.
  BmpSpec rle8;
  rle8.Width = 8, rle8.Height = 3, rle8.Bits = 8, rle8.Compression = 1, rle8.Palette = palette;
  rle8.Pixels = {5, 2, 0, 3, 3, 4, 5, 0, 0, 0, 0, 2, 2, 1, 2, 9, 0, 1};
  const auto index8 = [](int x, int y) -> int {
    // The bottom row is y = 2 in the bitmap. The run covers x = 0 to 4, and x - 2 then gives the
    // absolute values 3, 4 and 5 at x = 5 to 7.
    if (y == 2) return x < 5 ? 2 : x - 2;
    // The delta counts rows upwards from the bottom, so its row 2 is the top row here, and the run
    // of two lands on x = 2 and 3.
    if (y == 0 && (x == 2 || x == 3)) return 9;
    return 0;
  };
  EXPECT_EQ(rastertest::MaxChannelDifference(
                Load(BuildBmp(rle8)),
                Expected(8, 3, [&](int x, int y) { return palette[index8(x, y)]; })),
            0);

  // RLE4: a run of 5 alternating 1 and 7, then absolute 3 nibbles 10 11 12 (padded to a word).
  BmpSpec rle4 = rle8;
  rle4.Bits = 4, rle4.Compression = 2, rle4.Height = 1;
  // A run's second byte holds two indexes used in turn, so 5 pixels of 0x17 read 1 7 1 7 1. Three
  // absolute nibbles need two bytes, the last half unused.
  rle4.Pixels = {5, 0x17, 0, 3, 0xAB, 0xC0, 0, 1};
  const int index4[8] = {1, 7, 1, 7, 1, 10, 11, 12};
  EXPECT_EQ(
      rastertest::MaxChannelDifference(
          Load(BuildBmp(rle4)), Expected(8, 1, [&](int x, int) { return palette[index4[x]]; })),
      0);
}

// Each entry breaks one rule, mostly by changing a single property of a valid 4 by 4 file. All of
// them must end in the same exception type and message.
TEST(BmpCodec, BadFilesRaiseClearErrors) {
  BmpSpec good;
  good.Width = 4, good.Height = 4;
  good.Pixels = PackRows(4, 4, 24, false, [](int, int) { return 0u; });
  std::vector<std::vector<uint8_t>> bad;
  bad.push_back({'P', 'K', 0, 0});
  std::vector<uint8_t> truncated = BuildBmp(good);
  // One missing byte in the last row is enough to make the file invalid.
  truncated.resize(truncated.size() - 1);
  bad.push_back(truncated);
  BmpSpec bits = good;
  bits.Bits = 7;
  bad.push_back(BuildBmp(bits));
  BmpSpec topDownRle = good;
  // Run-length pictures have to be stored bottom-up, so a negative height together with RLE is
  // refused.
  topDownRle.Bits = 8, topDownRle.Compression = 1, topDownRle.Height = -4,
  topDownRle.Palette = TestPalette(2);
  bad.push_back(BuildBmp(topDownRle));
  BmpSpec zero = good;
  zero.Width = 0;
  bad.push_back(BuildBmp(zero));
  BmpSpec headerSize = good;
  headerSize.HeaderSize = 8;
  bad.push_back(BuildBmp(headerSize));
  for (size_t i = 0; i < bad.size(); ++i) {
    TMemoryStream stream(bad[i]);
    TBitmap32 bitmap;
    try {
      engine::LoadBmpFromStream(stream, bitmap);
      // FAIL returns from the test, so the first file that loads without an error ends the loop.
      FAIL() << "case " << i;
    } catch (const engine::EInvalidGraphic& e) {
      EXPECT_STREQ(e.what(), "Bitmap image is not valid");
    }
  }
}

TEST(BmpCodec, HugeClaimedSizesFailWithESetsizeBeforeAllocating) {
  BmpSpec huge;
  // 10^10 pixels are claimed but three data bytes follow. The failure has its own type, ESetsize,
  // and the target must still be empty afterwards.
  huge.Width = 100000, huge.Height = 100000;
  huge.Pixels = {1, 2, 3};
  TMemoryStream stream(BuildBmp(huge));
  TBitmap32 bitmap;
  EXPECT_THROW(engine::LoadBmpFromStream(stream, bitmap), platform::ESetsize);
  EXPECT_EQ(bitmap.Width(), 0);
}

TEST(BmpCodec, WritesBottomUpRowsOf32And24Bits) {
  const TBitmap32 picture = rastertest::Gradient(5, 3, 0x40);
  TMemoryStream stream;
  engine::SaveBmpToStream(stream, picture, 32);
  const std::vector<uint8_t>& bytes = stream.Bytes();
  // 54 is the 14-byte file header plus the 40-byte info header. It is an ASSERT because the lines
  // below index into the bytes.
  ASSERT_EQ(bytes.size(), 54u + 5 * 3 * 4);
  // Byte 10 starts the pixel offset, byte 14 the header size and byte 28 the bit depth; these
  // values fit in the low byte.
  EXPECT_EQ(bytes[10], 54);
  EXPECT_EQ(bytes[14], 40);
  EXPECT_EQ(bytes[28], 32);
  EXPECT_EQ(std::memcmp(&bytes[54], picture.ScanLine(2), 20), 0) << "the bottom row comes first";
  EXPECT_EQ(rastertest::MaxChannelDifference(Load(bytes), picture), 0);

  TMemoryStream stream24;
  engine::SaveBmpToStream(stream24, picture, 24);
  // Five pixels of 3 bytes make 15, padded to 16 per row.
  EXPECT_EQ(stream24.Size(), 54 + 16 * 3);
  // 24-bit rows have no room for alpha, so the picture is expected back with its colours unchanged
  // and fully opaque.
  TBitmap32 opaque = picture;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) opaque.SetPixel(x, y, picture.Pixel(x, y) | 0xFF000000u);
  EXPECT_EQ(rastertest::MaxChannelDifference(Load(stream24.Bytes()), opaque), 0);
}

// The writer's file for every depth, against one put together from the format's layout: odd
// widths (24-bit rows padded), one row or one column, and more rows than one block of packed
// 24-bit rows; written into a new stream, over a longer picture from the stream's start (whose
// tail stays), and after lead bytes.
TEST(BmpCodec, WrittenFilesMatchTheLayoutForEveryShape) {
  const auto plainFile = [](const TBitmap32& picture, int bits) {
    const std::vector<uint8_t> pixels =
        PackRows(picture.Width(), picture.Height(), bits, false, [&](int x, int y) {
          return bits == 32 ? picture.Pixel(x, y) : picture.Pixel(x, y) & 0xFFFFFF;
        });
    std::vector<uint8_t> file = {'B', 'M'};
    Put(file, 54 + static_cast<uint32_t>(pixels.size()), 4);
    Put(file, 0, 4);
    Put(file, 54, 4);
    Put(file, 40, 4);
    Put(file, static_cast<uint32_t>(picture.Width()), 4);
    Put(file, static_cast<uint32_t>(picture.Height()), 4);
    Put(file, 1, 2);
    Put(file, static_cast<uint32_t>(bits), 2);
    Put(file, 0, 4);
    Put(file, static_cast<uint32_t>(pixels.size()), 4);
    // Fills the rest of the header with zeros, so the writer must leave resolution and colour
    // counts at 0.
    file.resize(54, 0);
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
  };
  const std::vector<uint8_t> lead = {1, 2, 3, 4, 5};
  // 3 MiB is longer than the largest file, 54 + 333 * 900 * 4 = 1198854 bytes, so a tail remains
  // in each case.
  const std::vector<uint8_t> previous(3 << 20, 0xAB);
  struct TSize {
    int Width, Height;
  };
  // Carried on from one size to the next, which gives repeatable noise in all four bytes of a
  // pixel, alpha included.
  uint32_t noise = 7;
  for (const TSize size : {TSize{1, 1}, TSize{1, 6}, TSize{7, 1}, TSize{3, 5}, TSize{5, 3},
                           TSize{33, 17}, TSize{333, 900}}) {
    TBitmap32 picture(size.Width, size.Height);
    for (int y = 0; y < size.Height; ++y)
      for (int x = 0; x < size.Width; ++x)
        picture.SetPixel(x, y, noise = noise * 1103515245u + 12345u);
    for (int bits : {24, 32}) {
      const std::vector<uint8_t> file = plainFile(picture, bits);
      const std::string name = std::to_string(size.Width) + " x " + std::to_string(size.Height) +
                               ", " + std::to_string(bits) + " bits";
      TMemoryStream fresh;
      engine::SaveBmpToStream(fresh, picture, bits);
      EXPECT_EQ(fresh.Bytes(), file) << name << ", new stream";

      TMemoryStream over(previous);
      engine::SaveBmpToStream(over, picture, bits);
      std::vector<uint8_t> expected = file;
      // Saving overwrites from the current position and does not shorten the stream: old bytes
      // past the new file must survive.
      expected.insert(expected.end(), previous.begin() + static_cast<ptrdiff_t>(file.size()),
                      previous.end());
      EXPECT_EQ(over.Position(), static_cast<int64_t>(file.size())) << name;
      EXPECT_EQ(over.Bytes(), expected) << name << ", over a longer picture";

      TMemoryStream after(lead);
      // Moves behind the lead bytes first. The expected file is unchanged, so its offsets count
      // from its own first byte and not from the start of the stream.
      after.Seek(0, platform::TSeekOrigin::soEnd);
      engine::SaveBmpToStream(after, picture, bits);
      expected = lead;
      expected.insert(expected.end(), file.begin(), file.end());
      EXPECT_EQ(after.Bytes(), expected) << name << ", after lead bytes";
    }
  }
}

}  // namespace
