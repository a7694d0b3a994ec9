/*
 * Checks the engine's JPEG loading, saving and probing, with libjpeg-turbo as the reference. A
 * test typically makes a file in memory, wraps it in a stream, decodes it with the engine and
 * compares the result with the codec's own decode or with a picture built by hand. Against the
 * codec the pixels have to match exactly, while comparisons with the original colours allow some
 * loss. Cut, foreign and oversized input is covered too: the type and text of the error, and what
 * the size and bitmap hold afterwards.
 */
#include "engine/raster/jpeg_helpers.h"

#include <gtest/gtest.h>
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../raster_test_images.h"
#include "engine/raster/dtp_jpg_format.h"
#include "engine/raster/jpeg_lossless_crop.h"
#include "engine/raster/raster_formats.h"
#include "platform/file_stream.h"
#include "support/files.h"
#include "support/photo_fixtures.h"
#include "support/temp_dir.h"

namespace {

using engine::TJpegImageSize;
using platform::TBitmap32;
using platform::TMemoryStream;
using rastertest::StreamOf;

// One row of the scale table: the stored size, the denominator the format should pick for it, and
// the decoded size, in which each side is divided and rounded up, so 4001 at 1/4 gives 1001.
struct ScaleCase {
  int Width, Height, Denominator, OutWidth, OutHeight;
};

class JpegScaleRule : public testing::TestWithParam<ScaleCase> {};

// The engine's format picks the scale from the stored size, rounds up, and gives exactly
// libjpeg-turbo's own scaled decode.
TEST_P(JpegScaleRule, DecodesAtTheScaleOfTheStoredSize) {
  const ScaleCase c = GetParam();
  const std::vector<uint8_t> jpeg = rastertest::TurboJpeg(c.Width, c.Height);
  TMemoryStream stream = StreamOf(jpeg);
  engine::TdtpJpgFormat format;
  TBitmap32 bitmap;
  // The last argument is the same for all cases, so the scale differs by the stored size alone:
  // 801 x 801 is halved although 4000 x 4000 is passed.
  format.LoadFromStream(stream, bitmap, 0, {4000, 4000});
  // The format goes on reporting the stored size after a reduced decode; the reduced one is found
  // in the bitmap.
  EXPECT_EQ(format.Width(), c.Width);
  EXPECT_EQ(format.Height(), c.Height);
  // Asserted, so that a wrong scale ends the test before pictures of different sizes are compared.
  ASSERT_EQ(bitmap.Width(), c.OutWidth);
  ASSERT_EQ(bitmap.Height(), c.OutHeight);
  EXPECT_EQ(rastertest::MaxChannelDifference(bitmap, rastertest::TurboDecode(jpeg, c.Denominator)),
            0);
}

// The cases fit a rule on the smaller side and sit close to its steps: 801 x 800 stays whole and
// 801 x 801 is halved; 4001 x 3000 and 4000 x 6000 still get 4, where 4001 x 4001 gets 8.
INSTANTIATE_TEST_SUITE_P(
    Sizes, JpegScaleRule,
    testing::Values(ScaleCase{801, 800, 1, 801, 800}, ScaleCase{801, 801, 2, 401, 401},
                    ScaleCase{2001, 2001, 4, 501, 501}, ScaleCase{4001, 3000, 4, 1001, 750},
                    ScaleCase{4000, 6000, 4, 1000, 1500}, ScaleCase{4001, 4001, 8, 501, 501}));

TEST(JpegHelpers, ScaledDecodesMatchTheCodecAndReportBothSizes) {
  const std::vector<uint8_t> jpeg = rastertest::TurboJpeg(333, 201);
  for (int denominator : {1, 2, 4, 8}) {
    TMemoryStream stream = StreamOf(jpeg);
    TBitmap32 bitmap;
    TJpegImageSize size;
    engine::LoadJpegStreamToBitmap32(stream, bitmap, size, denominator);
    EXPECT_EQ(size.Width, 333);
    EXPECT_EQ(size.Height, 201);
    // Rounding up in integers: at 1/8 the width is (333 + 7) / 8 = 42 and the height (201 + 7) / 8
    // = 26.
    EXPECT_EQ(size.OutputWidth, (333 + denominator - 1) / denominator);
    EXPECT_EQ(size.OutputHeight, (201 + denominator - 1) / denominator);
    EXPECT_EQ(rastertest::MaxChannelDifference(bitmap, rastertest::TurboDecode(jpeg, denominator)),
              0)
        << "1/" << denominator;
    EXPECT_EQ(stream.Position(), stream.Size()) << "the stream ends after the picture";
  }
}

TEST(JpegHelpers, RefusesScalesTheCodecDoesNotOffer) {
  TMemoryStream stream = StreamOf(rastertest::TurboJpeg(8, 8));
  TBitmap32 bitmap;
  TJpegImageSize size;
  // A scale of 3 is not rounded to a neighbour. It is the caller's mistake, so it raises
  // std::invalid_argument and not the codec's EJPEG.
  EXPECT_THROW(engine::LoadJpegStreamToBitmap32(stream, bitmap, size, 3), std::invalid_argument);
}

TEST(JpegHelpers, SavedPicturesComeBackCloseAndOpaque) {
  const TBitmap32 source = rastertest::Gradient(64, 48, 0);  // fully transparent
  TMemoryStream stream;
  // No percentage is -1, so a callback that is never called fails the check below.
  int lastPercent = -1;
  engine::SaveBitmap32ToJpegStream(source, stream, 95, [&](int percent) { lastPercent = percent; });
  EXPECT_EQ(lastPercent, 100);
  // Saving leaves the position behind the written bytes, and the load has to start at the first
  // one.
  stream.SetPosition(0);
  TBitmap32 decoded;
  TJpegImageSize size;
  engine::LoadJpegStreamToBitmap32(stream, decoded, size);
  // JPEG stores no alpha, so the decode comes back opaque. Compared with the transparent source
  // itself, the alpha channel alone would differ by 255.
  TBitmap32 opaque = source;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      opaque.SetPixel(x, y, platform::SetAlpha(source.Pixel(x, y), 0xFF));
  EXPECT_LE(rastertest::MaxChannelDifference(decoded, opaque), 12);
}

TEST(JpegHelpers, ProgressiveFilesDecodeAsTheCodecDoesWithProgressOverTheirScans) {
  const std::vector<uint8_t> jpeg = rastertest::TurboJpeg(300, 200, true);
  TMemoryStream stream = StreamOf(jpeg);
  std::vector<int> seen;
  TBitmap32 bitmap;
  TJpegImageSize size;
  engine::LoadJpegStreamToBitmap32(stream, bitmap, size, 2,
                                   [&](int percent) { seen.push_back(percent); });
  EXPECT_EQ(rastertest::MaxChannelDifference(bitmap, rastertest::TurboDecode(jpeg, 2)), 0);
  // More than two reports show that progress moves during the scans. The sort check lets a value
  // repeat but not fall.
  EXPECT_GT(seen.size(), 2u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), 100);
}

TEST(JpegHelpers, ProgressReachesOneHundredOnce) {
  TMemoryStream stream = StreamOf(rastertest::TurboJpeg(300, 200));
  std::vector<int> seen;
  TBitmap32 bitmap;
  TJpegImageSize size;
  engine::LoadJpegStreamToBitmap32(stream, bitmap, size, 0,
                                   [&](int percent) { seen.push_back(percent); });
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 100);
  // The sort check would accept 100 twice in a row, so the count holds the decoder to a single
  // final report.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 100), 1);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST(JpegHelpers, TruncatedFileDecodesToItsFullStatedSize) {
  std::vector<uint8_t> jpeg = rastertest::TurboJpeg(640, 480);
  // The headers come first and survive the cut, so the size is known while part of the picture
  // data is gone. libjpeg treats such an early end as a warning and goes on.
  jpeg.resize(jpeg.size() / 2);
  TMemoryStream stream = StreamOf(jpeg);
  TBitmap32 bitmap;
  TJpegImageSize size;
  engine::LoadJpegStreamToBitmap32(stream, bitmap, size);
  EXPECT_EQ(bitmap.Width(), 640);
  EXPECT_EQ(bitmap.Height(), 480);
  EXPECT_EQ(platform::AlphaComponent(bitmap.Pixel(0, 0)), 0xFF);
}

TEST(JpegHelpers, EmptyAndForeignDataRaiseTheCodecCode) {
  TMemoryStream empty;
  TBitmap32 bitmap;
  TJpegImageSize size;
  try {
    engine::LoadJpegStreamToBitmap32(empty, bitmap, size);
    // The checks sit in the catch block, so without this a load that raised nothing would pass.
    FAIL();
  } catch (const engine::EJPEG& error) {
    // The text carries libjpeg's numeric message code, not its wording.
    EXPECT_STREQ(error.what(), ("JPEG ERROR -- #" + std::to_string(JERR_INPUT_EMPTY)).c_str());
  }
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir / "x.jpg", "not a jpeg at all");
  try {
    engine::LoadJpegFileToBitmap32(dir / "x.jpg", bitmap, size);
    FAIL();
  } catch (const std::runtime_error& error) {
    // A load from a file adds a colon and the path, which a stream does not have.
    EXPECT_EQ(std::string(error.what()),
              "JPEG ERROR -- #" + std::to_string(JERR_NO_SOI) + ":" + (dir / "x.jpg").string());
  }
}

// A few hundred bytes that declare 60000 x 60000 pixels. The SOF0 frame header holds height and
// width after its length and precision.
std::vector<uint8_t> HugeDeclaredJpeg() {
  // A real picture with only its header rewritten: the tables and the scan remain those of 16 x 16
  // pixels.
  std::vector<uint8_t> jpeg = rastertest::TurboJpeg(16, 16);
  // With the FF C0 marker at i, the length takes i + 2 and i + 3 and the precision i + 4, so the
  // height starts at i + 5 and the width at i + 7, high byte first: 0xEA60 is 60000. The bound
  // keeps i + 8 inside the file.
  for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = 0xEA, jpeg[i + 6] = 0x60;  // height 60000
      jpeg[i + 7] = 0xEA, jpeg[i + 8] = 0x60;  // width 60000
      break;
    }
  }
  return jpeg;
}

TEST(JpegHelpers, SizePastThePixelCapRaisesESetsizeWithBothSizesKnown) {
  // Unpadded, this file is refused earlier with EJPEG, because its data cannot fill the size. At
  // one bit per 8 x 8 block, 7500 x 7500 blocks need 7031250 bytes; with those added the decode
  // gets as far as sizing the bitmap, where the pixel cap stops it.
  std::vector<uint8_t> jpeg = HugeDeclaredJpeg();
  // Enough bytes after the picture that the data could fill the declared size.
  jpeg.resize(60000 / 8 * (60000 / 8) / 8 + jpeg.size());
  TMemoryStream stream = StreamOf(jpeg);
  TBitmap32 bitmap;
  TJpegImageSize size;
  try {
    engine::LoadJpegStreamToBitmap32(stream, bitmap, size);
    FAIL();
  } catch (const platform::ESetsize& error) {
    // Searching backwards from position 0 can only match at the start, so this tests a prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(std::string(error.what())
                  .rfind("bm.setsize:cinfo.output_width, cinfo.output_height:60000x60000", 0),
              0u);
  }
  // Both sizes are filled in before the bitmap is sized, so a caller that catches the error can
  // still tell the picture's dimensions.
  EXPECT_EQ(size.Width, 60000);
  EXPECT_EQ(size.OutputHeight, 60000);
}

// Every row of the picture as libjpeg gives it, warnings and all, through its own source.
TBitmap32 CodecDecodeAll(const std::vector<uint8_t>& jpeg) {
  jpeg_decompress_struct d{};
  jpeg_error_mgr err{};
  // The standard handlers end the process on a fatal error, so this helper is for files whose
  // damage libjpeg only warns about. The warnings' text is dropped to keep the test output
  // readable.
  d.err = jpeg_std_error(&err);
  err.output_message = [](j_common_ptr) {};
  jpeg_create_decompress(&d);
  // When the data runs out, the memory source supplies an end-of-image marker of its own, so a cut
  // file still yields rows down to the last.
  jpeg_mem_src(&d, jpeg.data(), jpeg.size());
  jpeg_read_header(&d, TRUE);
  // This has to stand between jpeg_read_header, which sets the default output space, and
  // jpeg_start_decompress, which uses it. libjpeg-turbo fills the fourth byte with 0xFF, so the
  // pixels are opaque.
  d.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&d);
  TBitmap32 bitmap(static_cast<int>(d.output_width), static_cast<int>(d.output_height));
  while (d.output_scanline < d.output_height) {
    // The codec writes straight into the bitmap's row. jpeg_read_scanlines advances
    // output_scanline, which is what ends the loop.
    JSAMPROW row = reinterpret_cast<JSAMPROW>(bitmap.ScanLine(static_cast<int>(d.output_scanline)));
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return bitmap;
}

// Where a sequential file's data ends, the rows the codec would decode from nothing are the ones
// filled at once.
TEST(JpegHelpers, RowsPastTheDataAreWhatTheCodecWouldDecode) {
  // A sequential file cut to a third lacks its lower rows, while a progressive one loses later
  // scans that refine the whole picture.
  for (bool progressive : {false, true}) {
    std::vector<uint8_t> jpeg = rastertest::TurboJpeg(640, 480, progressive);
    jpeg.resize(jpeg.size() / 3);
    TMemoryStream stream = StreamOf(jpeg);
    TBitmap32 bitmap;
    TJpegImageSize size;
    engine::LoadJpegStreamToBitmap32(stream, bitmap, size);
    EXPECT_EQ(rastertest::MaxChannelDifference(bitmap, CodecDecodeAll(jpeg)), 0) << progressive;
  }
}

// A few hundred bytes that declare 60000 x 60000 pixels cannot describe them: every decode of
// them, reduced or not, to pixels or to ink, and the lossless crop refuse them before taking the
// picture's memory, with a text that says why.
TEST(JpegHelpers, AHugeDeclaredSizeTheDataCannotFillIsRefused) {
  const std::vector<uint8_t> jpeg = HugeDeclaredJpeg();
  // The count is that of the whole file, headers included, and the size is the declared one even
  // for a reduced decode.
  const std::string expected = "JPEG ERROR -- " + std::to_string(jpeg.size()) +
                               " bytes cannot fill the declared size 60000x60000";
  // ADD_FAILURE does not return as FAIL does, so one decode that wrongly succeeds does not keep
  // the others from being tried.
  const auto expectRefused = [&](const char* name, const std::function<void()>& decode) {
    try {
      decode();
      ADD_FAILURE() << name << " decoded";
    } catch (const engine::EJPEG& error) {
      EXPECT_EQ(error.what(), expected) << name;
    }
  };
  // At 1/8 the output would be only 7500 x 7500, but the bound is on the stored size, so the
  // refusal is the same.
  for (int denominator : {1, 8}) {
    TMemoryStream stream = StreamOf(jpeg);
    TBitmap32 bitmap;
    TJpegImageSize size;
    expectRefused("scaled decode",
                  [&] { engine::LoadJpegStreamToBitmap32(stream, bitmap, size, denominator); });
    EXPECT_EQ(size.Width, 60000) << "the stored size is known";
    EXPECT_TRUE(bitmap.Empty());
  }
  TMemoryStream stream = StreamOf(jpeg);
  TBitmap32 bitmap;
  expectRefused("engine format", [&] {
    engine::TdtpJpgFormat().LoadFromStream(stream, bitmap, 0, {4000, 4000});
  });
  const std::string bytes(jpeg.begin(), jpeg.end());
  // The constructor alone refuses, before a rectangle is asked for.
  expectRefused("lossless crop", [&] { engine::TJpegLosslessCrop crop(bytes); });
}

// The bound is what one bit per block allows: even a smooth picture cut to a tenth of its data, as
// a broken download leaves it, still decodes to its full size.
TEST(JpegHelpers, ACameraSizedPictureCutShortStillDecodes) {
  std::vector<uint8_t> jpeg = rastertest::TurboJpeg(3000, 2000);
  jpeg.resize(jpeg.size() / 10);
  TMemoryStream stream = StreamOf(jpeg);
  TBitmap32 bitmap;
  TJpegImageSize size;
  engine::LoadJpegStreamToBitmap32(stream, bitmap, size, 8);
  EXPECT_EQ(bitmap.Width(), 375);
  EXPECT_EQ(bitmap.Height(), 250);
  // 375 x 250 blocks take at least 11718.75 bytes.
  EXPECT_NO_THROW(engine::CheckJpegDataFillsSize(3000, 2000, 11719));
  // 11718 bytes are 93744 bits, six short of the 93750 blocks, so the bound rounds up.
  EXPECT_THROW(engine::CheckJpegDataFillsSize(3000, 2000, 11718), engine::EJPEG);
}

// A 16 x 16 four-channel file of one ink, made by libjpeg itself, as Adobe writers make them
// (inverted CMYK) and as YCCK.
std::vector<uint8_t> CmykJpeg(const std::vector<uint8_t>& ink, J_COLOR_SPACE stored) {
  // The ink needs four entries. A stored space other than JCS_YCCK gives plain CMYK.
  const std::string jpeg =
      testsupport::InkPatchJpeg({{ink[0], ink[1], ink[2], ink[3]}}, 1, 16, stored == JCS_YCCK);
  return std::vector<uint8_t>(jpeg.begin(), jpeg.end());
}

TEST(JpegHelpers, CmykAndYcckFilesDecodeToTheirRgbColours) {
  struct Case {
    std::vector<uint8_t> Ink;  // C, M, Y, K
    platform::TColor32 Rgb;
  };
  // Ink runs from 0 for none to 255 for full: magenta and yellow without cyan give red, and black
  // at 128 leaves 255 - 128 = 127 of grey.
  const Case cases[] = {{{0, 255, 255, 0}, platform::clRed32},
                        {{255, 0, 255, 0}, platform::clGreen32},
                        {{0, 0, 0, 0}, platform::clWhite32},
                        {{0, 0, 0, 255}, platform::clBlack32},
                        {{0, 0, 0, 128}, platform::Gray32(127)}};
  for (J_COLOR_SPACE stored : {JCS_CMYK, JCS_YCCK}) {
    for (const Case& c : cases) {
      TMemoryStream stream = StreamOf(CmykJpeg(c.Ink, stored));
      // The flag tells the stored space, so it is false for YCCK although that has four channels
      // too. The load below uses the same stream and relies on the probe putting the position
      // back.
      EXPECT_EQ(engine::ReadJpegColorSpace(stream).IsCMYK, stored == JCS_CMYK);
      TBitmap32 bitmap;
      TJpegImageSize size;
      engine::LoadJpegStreamToBitmap32(stream, bitmap, size);
      TBitmap32 expected(16, 16);
      expected.Clear(c.Rgb);
      EXPECT_LE(rastertest::MaxChannelDifference(bitmap, expected), 4) << "space " << stored;
    }
  }
}

TEST(JpegHelpers, EveryKindOfFileFillsAUsedTarget) {
  std::vector<uint8_t> truncated = rastertest::TurboJpeg(640, 480);
  truncated.resize(truncated.size() / 2);
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    int denominator;
  } cases[] = {{"colour", rastertest::TurboJpeg(64, 48), 1},
               {"scaled", rastertest::TurboJpeg(64, 48), 4},
               {"progressive", rastertest::TurboJpeg(64, 48, true), 1},
               {"truncated", truncated, 1},
               {"cmyk", CmykJpeg({0, 255, 255, 0}, JCS_CMYK), 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The stream is made inside the callback, so a decode starts at the file's first byte however
    // often the callback is run.
    rastertest::ExpectDecodeFillsUsedTarget([&](TBitmap32& bitmap) {
      TMemoryStream stream = StreamOf(c.file);
      TJpegImageSize size;
      engine::LoadJpegStreamToBitmap32(stream, bitmap, size, c.denominator);
    });
  }
}

TEST(JpegHelpers, GreyFilesGiveOpaqueGreyPixelsAndTheHeaderSaysGrey) {
  const std::string jpeg = testsupport::GreyPatchJpeg({77}, 16);
  TMemoryStream stream(std::vector<uint8_t>(jpeg.begin(), jpeg.end()));

  const engine::TJpegColorSpace space = engine::ReadJpegColorSpace(stream);
  EXPECT_TRUE(space.IsGrey);
  EXPECT_FALSE(space.IsRGB || space.IsCMYK);
  EXPECT_EQ(stream.Position(), 0) << "the probe leaves the stream where it was";
  TBitmap32 bitmap;
  TJpegImageSize size;
  engine::LoadJpegStreamToBitmap32(stream, bitmap, size);
  TBitmap32 expected(16, 16);
  expected.Clear(platform::Gray32(77));
  EXPECT_LE(rastertest::MaxChannelDifference(bitmap, expected), 1);
}

TEST(JpegHelpers, CameraStyleFilesReportNoSpecialColourSpace) {
  TMemoryStream stream = StreamOf(rastertest::TurboJpeg(32, 32));
  const engine::TJpegColorSpace space = engine::ReadJpegColorSpace(stream);
  // Ordinary colour JPEGs store YCbCr, which has no flag of its own here, so three false flags are
  // a normal answer and not a failed probe.
  EXPECT_FALSE(space.IsRGB || space.IsGrey || space.IsCMYK);
}

TEST(JpegHelpers, FileRoundTripReplacesTheFile) {
  testsupport::TempDir dir;
  // The old content is no JPEG and far longer than the new file, so the load below succeeds only
  // if the save wrote from the start of the file.
  testsupport::WriteFileBytes(dir / "a.jpg", std::string(100000, 'x'));
  engine::SaveBitmap32ToJpegFile(rastertest::Gradient(40, 30), dir / "a.jpg", 80);
  TBitmap32 bitmap;
  TJpegImageSize size;
  engine::LoadJpegFileToBitmap32(dir / "a.jpg", bitmap, size);
  EXPECT_EQ(size.Width, 40);
  EXPECT_LE(rastertest::MaxChannelDifference(bitmap, rastertest::Gradient(40, 30)), 20);
}

}  // namespace
