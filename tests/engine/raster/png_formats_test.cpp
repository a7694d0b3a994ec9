/*
 * Checks the engine's PNG reading and writing with libpng on the other side. For reading, small
 * files are written from raw samples through libpng and decoded by both the raster format and the
 * helper functions, which treat alpha differently: the format keeps what the file says, the
 * helpers adapt it to the kind of transparency. For writing, the engine's output is read back by
 * libpng or by the engine, or inspected for its compression level and size. One table of colour
 * types with their expected pixels serves both the plain and the interlaced tests. The last tests
 * damage valid files and check which error comes out.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "../raster_test_images.h"
#include "engine/raster/dtp_png_format.h"
#include "engine/raster/png_helpers.h"
#include "engine/raster/raster_error.h"
#include "platform/memory_stream.h"
#include "support/temp_dir.h"

namespace {

using platform::Color32;
using platform::TBitmap32;
using platform::TColor32;
using platform::TMemoryStream;

// PNG files written by libpng's own writer from raw samples.
struct PngSpec {
  // The defaults describe a 4 x 2 picture of 8-bit RGB, and the samples have to agree with them: 4
  // x 3 x 2 = 24 bytes.
  int ColorType = PNG_COLOR_TYPE_RGB;
  int BitDepth = 8;
  int Width = 4;
  int Height = 2;
  std::vector<uint8_t> Samples;  // rows of packed samples as the format stores them
  // Required for palette files, whose samples are indexes into it.
  std::vector<png_color> Palette;
  // Alpha for the first palette entries. The list may be shorter than the palette; entries past
  // its end are opaque.
  std::vector<uint8_t> PaletteAlpha;
  // The one colour of a grey or RGB file that counts as fully transparent. The pointer is
  // borrowed, so the colour has to outlive the write; the cases use constants.
  const png_color_16* TransparentColor = nullptr;
  bool Interlaced = false;
};

// The write callback for libpng: the pointer given to png_set_write_fn comes back through
// png_get_io_ptr, so each piece lands at the end of the vector in WritePng.
void Append(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Follows the order libpng needs: the header, palette and transparency are set before
// png_write_info puts them out, then come the rows, and png_write_end closes the file.
std::vector<uint8_t> WritePng(const PngSpec& s) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, Append, nullptr);
  png_set_IHDR(png, info, s.Width, s.Height, s.BitDepth, s.ColorType,
               s.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!s.Palette.empty())
    png_set_PLTE(png, info, s.Palette.data(), static_cast<int>(s.Palette.size()));
  // One call serves both forms of the transparency chunk: a palette file passes its alpha list and
  // a null colour, a grey or RGB file its colour and an empty list.
  if (!s.PaletteAlpha.empty() || s.TransparentColor)
    png_set_tRNS(png, info, s.PaletteAlpha.data(), static_cast<int>(s.PaletteAlpha.size()),
                 s.TransparentColor);
  png_write_info(png, info);
  // For an interlaced file libpng wants all rows once per pass and picks the pixels of that pass
  // itself. The call returns the number of passes, seven for Adam7.
  const int passes = s.Interlaced ? png_set_interlace_handling(png) : 1;
  // The row length comes from the data, not from the type and depth: 24 bytes of RGB over 2 rows
  // give 12, and the 2 bytes of the 1-bit picture give 1. The samples therefore have to be whole
  // rows of equal length.
  const size_t stride = s.Samples.size() / s.Height;
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < s.Height; ++y) png_write_row(png, s.Samples.data() + y * stride);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Leaves the size at 4 x 2 and the transparency unset; the cases that need transparency add it
// afterwards.
PngSpec Spec(int colorType, int bitDepth, std::vector<uint8_t> samples,
             std::vector<png_color> palette = {}) {
  PngSpec spec;
  spec.ColorType = colorType;
  spec.BitDepth = bitDepth;
  spec.Samples = std::move(samples);
  spec.Palette = std::move(palette);
  return spec;
}

TBitmap32 ThroughFormat(const std::vector<uint8_t>& file) {
  TMemoryStream stream(file);
  engine::TdtpPngFormat format;
  TBitmap32 bitmap;
  format.LoadFromStream(stream, bitmap, 0, {});
  return bitmap;
}

// 4 x 2 pixels; each case gives the file and the colour and alpha of its pixels.
struct ColorTypeCase {
  const char* Name;
  PngSpec Spec;
  std::vector<TColor32> Pixels;  // straight colours with the file's alpha
  // What the helper functions should make of the file: no transparency, a single transparent
  // colour, or graded alpha.
  engine::TPngTransparency Kind;
};

// The fields are index, red, green, blue and grey, so a grey key sets only the last. 0x40 is the
// second of the grey samples.
const png_color_16 kGreyKey{0, 0, 0, 0, 0x40};
const png_color_16 kRgbKey{0, 10, 20, 30, 0};

// A case with a key reuses the samples of the plain case before it and changes only the
// transparency and the expected alpha, so a failure in just one of the two points to the
// transparency.
std::vector<ColorTypeCase> ColorTypeCases() {
  std::vector<ColorTypeCase> cases;
  const std::vector<uint8_t> grey = {0, 0x40, 0x80, 0xFF, 1, 2, 3, 4};
  std::vector<TColor32> greyPixels;
  for (uint8_t g : grey) greyPixels.push_back(platform::Gray32(g));
  cases.push_back(
      {"grey", Spec(PNG_COLOR_TYPE_GRAY, 8, grey), greyPixels, engine::TPngTransparency::ptmNone});
  {
    ColorTypeCase c{"greyKey", Spec(PNG_COLOR_TYPE_GRAY, 8, grey), greyPixels,
                    engine::TPngTransparency::ptmBit};
    c.Spec.TransparentColor = &kGreyKey;
    // Only the alpha drops to 0. The grey stays 0x40, because the colour under a transparent pixel
    // has to survive the load.
    c.Pixels[1] = platform::SetAlpha(c.Pixels[1], 0);
    cases.push_back(c);
  }
  // 1-bit grey: 1010 / 0101.
  cases.push_back(
      {"grey1",
       Spec(PNG_COLOR_TYPE_GRAY, 1, std::vector<uint8_t>{0xA0, 0x50}),
       {platform::clWhite32, platform::clBlack32, platform::clWhite32, platform::clBlack32,
        platform::clBlack32, platform::clWhite32, platform::clBlack32, platform::clWhite32},
       engine::TPngTransparency::ptmNone});
  // The last pixel repeats the first, so the key colour 10, 20, 30 has a pixel to hit in each row.
  const std::vector<uint8_t> rgb = {10, 20, 30, 255, 0, 0, 0, 255, 0, 0,  0,  255,
                                    1,  2,  3,  4,   5, 6, 7, 8,   9, 10, 20, 30};
  const std::vector<TColor32> rgbPixels = {
      Color32(10, 20, 30), Color32(255, 0, 0), Color32(0, 255, 0), Color32(0, 0, 255),
      Color32(1, 2, 3),    Color32(4, 5, 6),   Color32(7, 8, 9),   Color32(10, 20, 30)};
  cases.push_back(
      {"rgb", Spec(PNG_COLOR_TYPE_RGB, 8, rgb), rgbPixels, engine::TPngTransparency::ptmNone});
  {
    ColorTypeCase c{"rgbKey", Spec(PNG_COLOR_TYPE_RGB, 8, rgb), rgbPixels,
                    engine::TPngTransparency::ptmBit};
    c.Spec.TransparentColor = &kRgbKey;
    c.Pixels[0] = platform::SetAlpha(c.Pixels[0], 0);
    c.Pixels[7] = platform::SetAlpha(c.Pixels[7], 0);
    cases.push_back(c);
  }
  const std::vector<png_color> palette = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}};
  const std::vector<uint8_t> indexes = {0, 1, 2, 0, 2, 2, 1, 1};
  std::vector<TColor32> palettePixels;
  for (uint8_t i : indexes)
    palettePixels.push_back(Color32(palette[i].red, palette[i].green, palette[i].blue));
  cases.push_back({"palette", Spec(PNG_COLOR_TYPE_PALETTE, 8, indexes, palette), palettePixels,
                   engine::TPngTransparency::ptmNone});
  {
    ColorTypeCase c{"paletteKey", Spec(PNG_COLOR_TYPE_PALETTE, 8, indexes, palette), palettePixels,
                    engine::TPngTransparency::ptmBit};
    // Two values for three entries: the second entry is transparent and the third, which is left
    // out, is opaque. With no alpha but 0 and 255 this counts as ptmBit.
    c.Spec.PaletteAlpha = {255, 0};
    for (size_t i = 0; i < indexes.size(); ++i)
      if (indexes[i] == 1) c.Pixels[i] = platform::SetAlpha(c.Pixels[i], 0);
    cases.push_back(c);
  }
  {
    ColorTypeCase c{"palettePartial", Spec(PNG_COLOR_TYPE_PALETTE, 8, indexes, palette),
                    palettePixels, engine::TPngTransparency::ptmPartial};
    // The values 128 and 10 lie between the extremes, which makes the same kind of chunk
    // ptmPartial.
    c.Spec.PaletteAlpha = {255, 128, 10};
    for (size_t i = 0; i < indexes.size(); ++i)
      c.Pixels[i] = platform::SetAlpha(c.Pixels[i], c.Spec.PaletteAlpha[indexes[i]]);
    cases.push_back(c);
  }
  {
    std::vector<uint8_t> greyAlpha;
    std::vector<TColor32> pixels;
    // Grey climbs from 0 to 210 while alpha falls from 255 to 45, so swapped channels would show.
    for (int i = 0; i < 8; ++i) {
      greyAlpha.push_back(static_cast<uint8_t>(i * 30));
      greyAlpha.push_back(static_cast<uint8_t>(255 - i * 30));
      pixels.push_back(
          platform::Gray32(static_cast<uint8_t>(i * 30), static_cast<uint8_t>(255 - i * 30)));
    }
    cases.push_back({"greyAlpha", Spec(PNG_COLOR_TYPE_GRAY_ALPHA, 8, greyAlpha), pixels,
                     engine::TPngTransparency::ptmPartial});
  }
  {
    std::vector<uint8_t> rgba, rgba16;
    std::vector<TColor32> pixels;
    for (int i = 0; i < 8; ++i) {
      const uint8_t v[4] = {static_cast<uint8_t>(i * 9), 77, static_cast<uint8_t>(200 - i),
                            static_cast<uint8_t>(i * 36)};
      for (uint8_t b : v) {
        rgba.push_back(b);
        // A byte written twice gives a 16-bit sample that comes back as the same byte whether the
        // low half is dropped or the value is divided by 257: 77 is stored as 0x4D4D and read as
        // 0x4D.
        rgba16.push_back(b);
        rgba16.push_back(b);  // 16-bit sample b * 257
      }
      pixels.push_back(Color32(v[0], v[1], v[2], v[3]));
    }
    cases.push_back({"rgba", Spec(PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba), pixels,
                     engine::TPngTransparency::ptmPartial});
    cases.push_back({"rgba16", Spec(PNG_COLOR_TYPE_RGB_ALPHA, 16, rgba16), pixels,
                     engine::TPngTransparency::ptmPartial});
  }
  return cases;
}

// Lays the eight colours out row by row and passes each through the map, so one list of file
// colours can give the expected picture of either reader.
TBitmap32 Picture(const std::vector<TColor32>& pixels,
                  const std::function<TColor32(TColor32)>& map) {
  TBitmap32 bitmap(4, 2);
  for (int i = 0; i < 8; ++i) bitmap.SetPixel(i % 4, i / 4, map(pixels[i]));
  return bitmap;
}

TEST(PngFormats, EachColourTypeGivesTheAlphaItsReaderPromises) {
  for (const ColorTypeCase& c : ColorTypeCases()) {
    SCOPED_TRACE(c.Name);
    const std::vector<uint8_t> file = WritePng(c.Spec);

    // The raster format keeps the file's alpha, transparency chunks and grey alpha included;
    // pictures without either come out opaque.
    EXPECT_EQ(rastertest::MaxChannelDifference(ThroughFormat(file),
                                               Picture(c.Pixels, [](TColor32 p) { return p; })),
              0);

    // The helper reports the transparency kind.
    TMemoryStream stream(file);
    TBitmap32 bitmap;
    const bool hasAlpha = engine::LoadPngStreamToBitmap32(bitmap, stream, true);
    EXPECT_EQ(hasAlpha, c.Kind != engine::TPngTransparency::ptmNone);
    EXPECT_EQ(bitmap.DrawMode(), hasAlpha ? platform::dmBlend : platform::dmOpaque);
    // The helper's alpha follows the kind: 0 everywhere for a file without transparency, 0xFF
    // everywhere for a single transparent colour, and the file's own alpha otherwise.
    const auto expected = [&](TColor32 p) {
      switch (c.Kind) {
        case engine::TPngTransparency::ptmNone:
          return platform::SetAlpha(p, 0);
        case engine::TPngTransparency::ptmBit:
          return platform::SetAlpha(p, 0xFF);
        case engine::TPngTransparency::ptmPartial:
          break;
      }
      return p;
    };
    EXPECT_EQ(rastertest::MaxChannelDifference(bitmap, Picture(c.Pixels, expected)), 0);
    if (c.Kind == engine::TPngTransparency::ptmBit) {
      // With every pixel opaque, the transparent colour is told by OuterColor alone. Each ptmBit
      // case has a pixel of alpha 0, so the search finds one; for greyKey it is grey 0x40,
      // expected with alpha 0xFF.
      const TColor32 key =
          *std::find_if(c.Pixels.begin(), c.Pixels.end(), [](TColor32 p) { return !(p >> 24); });
      EXPECT_EQ(bitmap.OuterColor(), platform::SetAlpha(key, 0xFF));
    }
  }
}

TEST(PngFormats, InterlacedFilesGiveTheSamePixels) {
  for (const ColorTypeCase& c : ColorTypeCases()) {
    // At 4 x 2 the second, third and fifth Adam7 passes hold no pixels, so the reader has to cope
    // with empty passes too.
    PngSpec interlaced = c.Spec;
    interlaced.Interlaced = true;
    EXPECT_EQ(rastertest::MaxChannelDifference(ThroughFormat(WritePng(interlaced)),
                                               ThroughFormat(WritePng(c.Spec))),
              0)
        << c.Name;
  }
}

TEST(PngFormats, FormatKeepsFullTransparencyAndReadsFromTheStreamStart) {
  const TBitmap32 clear = rastertest::Gradient(9, 7, 0);
  TMemoryStream stream;
  engine::TdtpPngFormat format;
  format.SaveToStream(stream, clear);
  TBitmap32 loaded;
  format.LoadFromStream(stream, loaded, 0, {});  // the position is at the end
  EXPECT_EQ(rastertest::MaxChannelDifference(loaded, clear), 0);
  // The third argument is 0 in the loads that work; 1 is refused although the stream holds a good
  // PNG.
  EXPECT_THROW(format.LoadFromStream(stream, loaded, 1, {}), engine::ERasterError);

  TMemoryStream shifted;
  shifted.WriteBuffer("ab", 2);
  format.SaveToStream(shifted, clear);
  // The position now stands right at the PNG signature, yet the load goes back to byte 0 and meets
  // the two letters.
  shifted.SetPosition(2);
  EXPECT_THROW(format.LoadFromStream(shifted, loaded, 0, {}), engine::ERasterError)
      << "a PNG is read from the start of its stream";
}

// The level class zlib records in its stream header (FLEVEL): 0 fastest, 1 fast (levels 2 to
// 5), 2 default, 3 slowest (7 to 9).
int ZlibLevelClass(TMemoryStream& png) {
  const std::string bytes(reinterpret_cast<const char*>(png.Memory()), png.Size());
  const size_t idat = bytes.find("IDAT");
  // No level has class -1, so a file without image data, or one that ends before the second zlib
  // byte, fails the comparison.
  if (idat == std::string::npos || idat + 6 > bytes.size()) return -1;
  // The two bytes of the zlib header follow the four letters, and the top two bits of the second
  // hold the class: 0xDA gives 3.
  return static_cast<uint8_t>(bytes[idat + 5]) >> 6;
}

TEST(PngFormats, WritersCompressAtTheirLevels) {
  const TBitmap32 picture = rastertest::Gradient(64, 64, 0x90);
  TMemoryStream format, fast;
  engine::TdtpPngFormat().SaveToStream(format, picture);
  engine::SaveBitmap32ToPngStream(picture, fast, true, engine::kFastPngLevel);
  // The class is coarser than the level: 3 stands for levels 7 to 9 alike.
  EXPECT_EQ(ZlibLevelClass(format), 3) << "the format writes at level 9";
  EXPECT_EQ(ZlibLevelClass(fast), 1) << "a fast level, well below libpng's default";
}

// The straight R, G, B, A samples libpng reads from a PNG file.
std::vector<uint8_t> LibpngPixels(TMemoryStream& png) {
  // The version has to be set before the read begins, and the format before PNG_IMAGE_SIZE, which
  // works out the buffer from it. A failed read gives an empty vector, so callers compare the
  // size.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.Memory(), png.Size())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> samples(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, samples.data(), 0, nullptr)) return {};
  return samples;
}

TEST(PngFormats, LargePicturesDeflateInPiecesThatLibpngReadsAsOne) {
  // Pictures of several pieces of deflated rows (one piece, a short last one, rows longer than
  // the window before a piece, rows longer than a piece), with and without alpha: libpng reads
  // the pixels back and finds the stream's checksum right.
  struct Case {
    int width, height;
    bool withAlpha;
  };
  std::mt19937 random(3);
  for (const Case& c :
       {Case{5, 3, true}, Case{1100, 700, true}, Case{9000, 121, false}, Case{300000, 3, false}}) {
    TBitmap32 picture(c.width, c.height);
    // Tiles are 7 x 5 pixels. One in three is noise with random alpha, which hardly packs, and the
    // others are repeating ramps at alpha 200, which pack well.
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)  // a repeating tile with grain in places
        picture.SetPixel(x, y,
                         (x / 7 + y / 5) % 3 == 0 ? static_cast<TColor32>(random())
                                                  : Color32(x % 13 * 19, y % 11 * 23, 90, 200));
    TMemoryStream png;
    engine::SaveBitmap32ToPngStream(picture, png, c.withAlpha, 9);
    const std::vector<uint8_t> samples = LibpngPixels(png);
    // After a failed read there are no samples, and the loops below would index past the end, so
    // the test has to stop here.
    ASSERT_EQ(samples.size(), static_cast<size_t>(c.width) * c.height * 4) << c.width;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const TColor32 p = picture.Pixel(x, y);
        const uint8_t* s = &samples[(static_cast<size_t>(y) * c.width + x) * 4];
        // For a file without alpha libpng reports 0xFF, so the picture's own alpha is put in and
        // only the colours are compared. With alpha all four channels count, colours under alpha 0
        // included.
        const TColor32 read =
            Color32(s[0], s[1], s[2], c.withAlpha ? s[3] : platform::AlphaComponent(p));
        ASSERT_EQ(read, p) << c.width << " x " << c.height << " at " << x << "," << y;
      }
  }
}

TEST(PngFormats, APieceOfDeflatedRowsMatchesTheRowsBeforeIt) {
  // Two rows of noise taking turns: after the first few filtered rows each row repeats the one
  // two before it, in the piece before as much as in its own. In one piece the picture packs
  // into some seven rows' bytes; pieces that matched only their own rows took over eleven.
  constexpr int kWidth = 1100, kHeight = 700;  // three pieces
  std::mt19937 random(9);
  TBitmap32 turns(kWidth, 2);
  // Noise leaves nothing to gain within a row, so the savings can come only from the repeated
  // rows.
  for (int i = 0; i < kWidth * 2; ++i) turns.Bits()[i] = random();
  TBitmap32 picture(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) picture.SetPixel(x, y, turns.Pixel(x, y % 2));
  TMemoryStream png;
  engine::SaveBitmap32ToPngStream(picture, png, true, 9);
  // A filtered row is one filter byte and 1100 x 4 bytes, so the limit is 8 x 4401 = 35208 bytes
  // for a picture of 3080700. The repeat lies two rows or 8802 bytes back, inside deflate's 32 KB
  // window, so a piece can reach it in the rows before its own.
  EXPECT_LT(png.Size(), 8 * (kWidth * 4 + 1));
  EXPECT_EQ(LibpngPixels(png).size(), size_t{kWidth} * kHeight * 4);
}

TEST(PngFormats, HelperFilesWithAndWithoutAlpha) {
  testsupport::TempDir dir;
  const TBitmap32 picture = rastertest::Gradient(12, 5, 0x90);
  for (bool withAlpha : {true, false}) {
    engine::SaveBitmap32ToPngFile(picture, dir / "a.png", withAlpha, 7);
    TBitmap32 loaded;
    // The alpha 0x90 is neither 0 nor 0xFF, so the file that keeps it is of the partial kind and
    // comes back unchanged. The second round overwrites the first round's file.
    EXPECT_EQ(engine::LoadPngFileToBitmap32(loaded, dir / "a.png", false), withAlpha);
    TBitmap32 expected = picture;
    if (!withAlpha)  // opaque pictures come back with alpha 0
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 12; ++x)
          expected.SetPixel(x, y, platform::SetAlpha(picture.Pixel(x, y), 0));
    EXPECT_EQ(rastertest::MaxChannelDifference(loaded, expected), 0);
  }
}

// The CRC-32 of PNG chunks, one bit at a time: it starts from all ones, shifts towards the low bit
// with the reflected polynomial and inverts the result.
uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return ~crc;
}

TEST(PngFormats, HeaderPastThePixelCapFailsWithESetsize) {
  PngSpec spec;
  spec.Samples.assign(4 * 2 * 3, 0);
  std::vector<uint8_t> file = WritePng(spec);
  // IHDR: 8 signature bytes, length, "IHDR", width, height, ..., CRC over type and data.
  const uint8_t side[4] = {0x00, 0x01, 0x86, 0xA0};  // 100000
  // The signature and the chunk length take 12 bytes and the chunk type 4, so the width starts at
  // 16 and the height at 20, high byte first.
  std::copy(side, side + 4, &file[16]);
  std::copy(side, side + 4, &file[20]);
  // The 17 bytes are the type and the 13 bytes of header data, so the checksum itself starts at 12
  // + 17 = 29. With the old one libpng would reject the header as damaged, and the size would
  // never be tested.
  const uint32_t crc = Crc32(&file[12], 17);
  for (int i = 0; i < 4; ++i) file[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  TMemoryStream stream(file);
  TBitmap32 bitmap;
  EXPECT_THROW(engine::ReadPngToBitmap32(stream, bitmap), platform::ESetsize);
  // The size is refused before the bitmap is given one.
  EXPECT_EQ(bitmap.Width(), 0);
}

TEST(PngFormats, DamagedFilesRaiseTheDecodersError) {
  std::vector<uint8_t> file = WritePng(Spec(PNG_COLOR_TYPE_RGB, 8, std::vector<uint8_t>(24, 9)));
  // Where a JPEG cut short still decodes, half a PNG is an error, and it is ERasterError, not the
  // ESetsize of an oversized header.
  file.erase(file.begin() + static_cast<std::ptrdiff_t>(file.size() / 2), file.end());
  TMemoryStream stream(file);
  TBitmap32 bitmap;
  EXPECT_THROW(engine::ReadPngToBitmap32(stream, bitmap), engine::ERasterError);
}

}  // namespace
