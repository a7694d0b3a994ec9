/*
 * Runs the TIFF decoder on files that libtiff itself writes to a temporary directory. The helpers
 * read such a file back as bytes, which some tests then cut, patch or put behind other data before
 * a memory stream hands them to the decoder. Expected bitmaps are flat fills built from the same
 * page descriptions as the files. Tests of failing loads check the error raised and, in part, that
 * the target bitmap is left as it was.
 */
#include "engine/raster/tif_image.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <string>
#include <vector>

#include "../raster_test_images.h"
#include "engine/raster/dtp_image_filer.h"
#include "engine/raster/raster_error.h"
#include "engine/raster/raster_formats.h"
#include "platform/memory_stream.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

using platform::Color32;
using platform::TBitmap32;
using platform::TColor32;
using platform::TMemoryStream;

struct Page {
  int Width;
  int Height;
  TColor32 Color;   // straight colour and alpha of every pixel
  int ExtraSample;  // 0 none, EXTRASAMPLE_ASSOCALPHA, EXTRASAMPLE_UNASSALPHA
};

// The product is computed as int, and adding 127 makes the division round to the nearest value:
// 200 at alpha 128 gives (25600 + 127) / 255 = 100.
uint8_t Premultiplied(uint8_t channel, uint8_t alpha) {
  return static_cast<uint8_t>((channel * alpha + 127) / 255);
}

// A multi-page TIFF written by libtiff itself.
std::vector<uint8_t> WriteTiff(const std::filesystem::path& path, const std::vector<Page>& pages) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  for (const Page& p : pages) {
    const int samples = p.ExtraSample ? 4 : 3;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, p.Width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, p.Height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2);
    if (p.ExtraSample) {
      const uint16_t extra[1] = {static_cast<uint16_t>(p.ExtraSample)};
      TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    const uint8_t a = platform::AlphaComponent(p.Color);
    const bool associated = p.ExtraSample == EXTRASAMPLE_ASSOCALPHA;
    // Associated alpha means the file holds colour already multiplied by alpha, so 200, 100, 50 at
    // 128 is stored as 100, 50, 25; other pages store the straight values.
    const auto stored = [&](uint8_t c) { return associated ? Premultiplied(c, a) : c; };
    std::vector<uint8_t> row;
    for (int x = 0; x < p.Width; ++x) {
      row.push_back(stored(platform::RedComponent(p.Color)));
      row.push_back(stored(platform::GreenComponent(p.Color)));
      row.push_back(stored(platform::BlueComponent(p.Color)));
      if (p.ExtraSample) row.push_back(a);
    }
    for (int y = 0; y < p.Height; ++y)
      TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0);
    // Ends this page's directory, so the tags set in the next turn belong to a new page.
    TIFFWriteDirectory(tif);
  }
  TIFFClose(tif);
  const std::string bytes = testsupport::ReadFileBytes(path);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

TBitmap32 Filled(int width, int height, TColor32 color) {
  TBitmap32 bitmap(width, height);
  bitmap.Clear(color);
  return bitmap;
}

// GoogleTest builds a new fixture for each test, so no test sees another's files. The three pages
// differ in size, colour and kind of alpha, so reading the wrong one shows.
class TifImage : public testing::Test {
 protected:
  testsupport::TempDir dir;
  const std::vector<Page> pages = {{5, 3, Color32(200, 10, 10), 0},
                                   {4, 4, Color32(200, 100, 50, 128), EXTRASAMPLE_ASSOCALPHA},
                                   {7, 2, Color32(40, 220, 90, 64), EXTRASAMPLE_UNASSALPHA}};
};

TEST_F(TifImage, ReadsEveryPageWithStraightAlphaAndRefusesOthers) {
  const std::vector<uint8_t> file = WriteTiff(dir / "three.tif", pages);
  for (int i = 0; i < 3; ++i) {
    TMemoryStream stream(file);
    engine::TTifImage tif;
    TBitmap32 bitmap;
    tif.LoadFromStream(stream, bitmap, i, {});
    EXPECT_EQ(tif.PageCount(), 3);
    // Multiplying by alpha loses precision: red 200 is stored as 100 and comes back as about 100 *
    // 255 / 128 = 199, so a small difference is allowed.
    EXPECT_LE(rastertest::MaxChannelDifference(
                  bitmap, Filled(pages[i].Width, pages[i].Height, pages[i].Color)),
              2)
        << "page " << i;
  }
  for (int page : {3, -1}) {
    TMemoryStream stream(file);
    engine::TTifImage tif;
    TBitmap32 bitmap;
    try {
      tif.LoadFromStream(stream, bitmap, page, {});
      FAIL();
    } catch (const engine::ERasterError& e) {
      EXPECT_STREQ(e.what(), "Requested non-existing page");
    }
  }
}

TEST_F(TifImage, EveryPageFillsAUsedTarget) {
  const std::vector<uint8_t> file = WriteTiff(dir / "three.tif", pages);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The helper calls this twice, so each call needs its own stream at the start of the file.
    rastertest::ExpectDecodeFillsUsedTarget([&](TBitmap32& bitmap) {
      TMemoryStream stream(file);
      engine::TTifImage().LoadFromStream(stream, bitmap, i, {});
    });
  }
}

TEST_F(TifImage, FilerReadsAFilePageAndReportsThePageCount) {
  engine::RegisterRasterFormats();
  WriteTiff(dir / "three.TIFF", pages);
  engine::TdtpImageFiler filer;
  filer.SetFileName(dir / "three.TIFF");
  // Pages count from 0, so this is the last one, and no other page is 7 pixels wide.
  filer.SetPageIndex(2);
  TBitmap32 bitmap;
  filer.LoadBitmap(&bitmap);
  EXPECT_EQ(filer.PageCount(), 3);
  EXPECT_EQ(bitmap.Width(), 7);
  EXPECT_EQ(filer.ByteCount(),
            static_cast<int64_t>(std::filesystem::file_size(dir / "three.TIFF")));
}

// Offsets inside a TIFF count from its header. With ten other bytes in front, the decoder has to
// add the starting position of 10 to the offsets it follows.
TEST_F(TifImage, OffsetsCountFromTheStreamPosition) {
  const std::vector<uint8_t> file = WriteTiff(dir / "one.tif", {pages[0]});
  TMemoryStream stream;
  stream.WriteBuffer("0123456789", 10);
  stream.WriteBuffer(file.data(), file.size());
  stream.SetPosition(10);
  engine::TTifImage tif;
  TBitmap32 bitmap;
  tif.LoadFromStream(stream, bitmap, 0, {});
  EXPECT_LE(rastertest::MaxChannelDifference(bitmap, Filled(5, 3, pages[0].Color)), 0);
}

TEST_F(TifImage, DamagedFilesRaiseTheLibrarysMessageAndKeepTheBitmap) {
  std::vector<uint8_t> file = WriteTiff(dir / "one.tif", {pages[0]});
  // Only the 8-byte header stays, so its offset to the first directory points past the end of the
  // data.
  file.erase(file.begin() + 8, file.end());
  TMemoryStream stream(file);
  engine::TTifImage tif;
  // The 2 x 2 red target differs from the 5 x 3 page in size and colour, so a resize or a stray
  // write before the failure would show.
  TBitmap32 bitmap = Filled(2, 2, platform::clRed32);
  try {
    tif.LoadFromStream(stream, bitmap, 0, {});
    FAIL();
  } catch (const engine::ERasterError& e) {
    EXPECT_FALSE(std::string(e.what()).empty());
  }
  EXPECT_EQ(rastertest::MaxChannelDifference(bitmap, Filled(2, 2, platform::clRed32)), 0);

  TMemoryStream foreign(std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 't', 'i', 'f', 'f'});
  EXPECT_THROW(tif.LoadFromStream(foreign, bitmap, 0, {}), engine::ERasterError);
}

// A one-row grey TIFF of the given samples, zero-filled.
std::vector<uint8_t> GreyTiff(const std::filesystem::path& path, uint16_t bits, uint16_t format) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 4);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 1);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
  TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, format);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  // Room for four samples of 8 bytes, the widest case; narrower formats use only the start of the
  // row.
  std::vector<uint8_t> row(4 * 8);
  TIFFWriteScanline(tif, row.data(), 0, 0);
  TIFFClose(tif);
  const std::string bytes = testsupport::ReadFileBytes(path);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

TEST_F(TifImage, SampleFormatsItCannotReadAreNamedAndKeepTheBitmap) {
  struct Case {
    uint16_t Bits, Format;
    const char* Message;
  };
  const Case cases[] = {
      {12, SAMPLEFORMAT_UINT, "TIFF: 12-bit samples are not read"},
      {32, SAMPLEFORMAT_IEEEFP, "TIFF: floating-point samples (32 bits) are not read"},
      {64, SAMPLEFORMAT_IEEEFP, "TIFF: floating-point samples (64 bits) are not read"},
  };
  for (const Case& c : cases) {
    TMemoryStream stream(GreyTiff(dir / "grey.tif", c.Bits, c.Format));
    engine::TTifImage tif;
    TBitmap32 bitmap = Filled(2, 2, platform::clRed32);
    try {
      tif.LoadFromStream(stream, bitmap, 0, {});
      // Unlike FAIL, this does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << c.Message;
    } catch (const engine::ERasterError& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
    EXPECT_EQ(rastertest::MaxChannelDifference(bitmap, Filled(2, 2, platform::clRed32)), 0);
  }
  TMemoryStream sixteen(GreyTiff(dir / "grey.tif", 16, SAMPLEFORMAT_UINT));
  TBitmap32 bitmap;
  EXPECT_NO_THROW(engine::TTifImage().LoadFromStream(sixteen, bitmap, 0, {}));
  EXPECT_EQ(bitmap.Width(), 4);
}

// Sets the value of a SHORT or LONG tag in the first directory of a little-endian TIFF.
void PatchTag(std::vector<uint8_t>& file, uint16_t tag, uint32_t value) {
  const auto u16 = [&](size_t at) { return static_cast<uint16_t>(file[at] | file[at + 1] << 8); };
  const size_t ifd = file[4] | file[5] << 8 | file[6] << 16 | static_cast<size_t>(file[7]) << 24;
  for (size_t i = 0, count = u16(ifd); i < count; ++i) {
    const size_t entry = ifd + 2 + 12 * i;
    if (u16(entry) != tag) continue;
    // The entry's type sets how many bytes are written: 60000 is 0xEA60, which a SHORT holds as 60
    // EA. A value meant for a SHORT must not exceed 65535.
    for (int b = 0; b < (u16(entry + 2) == TIFF_SHORT ? 2 : 4); ++b)
      file[entry + 8 + b] = static_cast<uint8_t>(value >> (8 * b));
  }
}

TEST_F(TifImage, SizePastThePixelCapFailsWithESetsize) {
  std::vector<uint8_t> file = WriteTiff(dir / "one.tif", {pages[0]});
  // libtiff writes in the machine's byte order by default, while PatchTag reads little-endian
  // files only.
  ASSERT_EQ(file[0], 'I');
  // The product is 3,600,000,000 pixels, more than a signed 32-bit int can hold, though each side
  // alone still fits a SHORT.
  PatchTag(file, TIFFTAG_IMAGEWIDTH, 60000);
  PatchTag(file, TIFFTAG_IMAGELENGTH, 60000);
  TMemoryStream stream(file);
  engine::TTifImage tif;
  TBitmap32 bitmap;
  EXPECT_THROW(tif.LoadFromStream(stream, bitmap, 0, {}), platform::ESetsize);
}

}  // namespace
