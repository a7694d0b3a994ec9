/*
 * Tests JNG pictures, which join JPEG colours with an alpha channel, and MNG files, which carry
 * PNG or JNG pictures in sequence. Pictures are encoded in memory, put into a container where
 * needed, sometimes damaged, and read back from a stream or through the filer. Colours are
 * compared within a tolerance and alpha exactly, except where the alpha is itself a JPEG. Damaged
 * input must raise an error and leave the target bitmaps as they were.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../raster_test_images.h"
#include "engine/raster/dtp_image_filer.h"
#include "engine/raster/imaging_library.h"
#include "engine/raster/jng_codec.h"
#include "engine/raster/jng_image.h"
#include "engine/raster/jpeg_helpers.h"
#include "engine/raster/mng_image.h"
#include "engine/raster/png_chunk.h"
#include "engine/raster/png_helpers.h"
#include "engine/raster/raster_error.h"
#include "engine/raster/raster_formats.h"
#include "platform/memory_stream.h"
#include "support/files.h"
#include "support/mng_bytes.h"
#include "support/temp_dir.h"

namespace {

using engine::ERasterError;
using platform::TBitmap32;
using platform::TMemoryStream;
using Bytes = std::vector<uint8_t>;

// Alpha varies across the picture, so that both the colours and the alpha plane are tested.
TBitmap32 Translucent(int width, int height) {
  TBitmap32 bitmap = rastertest::Gradient(width, height);
  // Alpha is x * 7 + y modulo 256, so it changes in both directions; pixel (3, 2) gets 23.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bitmap.SetPixel(x, y,
                      platform::SetAlpha(bitmap.Pixel(x, y), static_cast<uint8_t>(x * 7 + y)));
  return bitmap;
}

Bytes Jng(const TBitmap32& bitmap) {
  TMemoryStream stream;
  engine::EncodeJng(bitmap, stream, 90);
  return stream.Bytes();
}

Bytes Png(const TBitmap32& bitmap) {
  TMemoryStream stream;
  engine::SaveBitmap32ToPngStream(bitmap, stream, true, 6);
  return stream.Bytes();
}

void ExpectAlphaAndColoursClose(const TBitmap32& got, const TBitmap32& want, int tolerance) {
  ASSERT_EQ(got.Width(), want.Width());
  ASSERT_EQ(got.Height(), want.Height());
  for (int y = 0; y < want.Height(); ++y)
    for (int x = 0; x < want.Width(); ++x) {
      // Alpha must match exactly; red stands for the colours and may be off by the tolerance, as
      // JPEG is lossy. ASSERT leaves at the first bad pixel instead of reporting each one.
      ASSERT_EQ(platform::AlphaComponent(got.Pixel(x, y)),
                platform::AlphaComponent(want.Pixel(x, y)));
      ASSERT_NEAR(platform::RedComponent(got.Pixel(x, y)), platform::RedComponent(want.Pixel(x, y)),
                  tolerance);
    }
}

// The two aliases below share this fixture but give their tests separate suite names. TearDown
// turns the library on again, since the switch would carry over into later tests.
class ImagingTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::RegisterRasterFormats(); }
  void TearDown() override { engine::SetImagingLibraryLoaded(true); }
};

using JngImage = ImagingTest;
using MngImage = ImagingTest;

void ExpectCorrupted(const std::function<void()>& read) {
  try {
    read();
    ADD_FAILURE() << "no error";
  } catch (const ERasterError& error) {
    EXPECT_STREQ(error.what(), "Image file is corrupted");
  }
}

TEST_F(JngImage, SavesAndReadsThroughTheFilerKeepingAlpha) {
  testsupport::TempDir dir;
  const TBitmap32 picture = Translucent(33, 20);
  engine::TdtpImageFiler saver;
  saver.SetFileName(dir / "mask.jng");
  saver.SaveBitmap(&picture);
  EXPECT_STREQ(saver.Raster()->RasterClass().ClassName, "TJNGImage");
  engine::TdtpImageFiler loader;
  loader.SetFileName(dir / "mask.jng");
  TBitmap32 bitmap;
  loader.LoadBitmap(&bitmap);
  ExpectAlphaAndColoursClose(bitmap, picture, 12);
}

TEST_F(JngImage, ReadsAJpegAlphaChannel) {
  const TBitmap32 picture = rastertest::Gradient(16, 8);
  TBitmap32 grey(16, 8);
  grey.Clear(platform::Gray32(200));
  TMemoryStream colours, alpha, file;
  engine::SaveBitmap32ToJpegStream(picture, colours, 95);
  engine::SaveBitmap32ToJpegStream(grey, alpha, 95);
  file.WriteBuffer(engine::kJngSignature, 8);
  // The header gives width 16 and height 8, high byte first, colour type 14 for colour with alpha,
  // and alpha compression 8, which means that the JDAA chunk holds a JPEG.
  engine::WritePngChunk(file, "JHDR", Bytes{0, 0, 0, 16, 0, 0, 0, 8, 14, 8, 8, 0, 8, 8, 0, 0});
  engine::WritePngChunk(file, "JDAT", colours.Bytes());
  engine::WritePngChunk(file, "JDAA", alpha.Bytes());
  engine::WritePngChunk(file, "IEND", nullptr, 0);
  file.SetPosition(0);
  TBitmap32 bitmap;
  engine::ReadJngStream(file, bitmap);
  // The grey value 200 becomes the alpha, within 2 because it went through JPEG.
  EXPECT_NEAR(platform::AlphaComponent(bitmap.Pixel(5, 5)), 200, 2);
}

TEST_F(JngImage, StopsAtIendAndRefusesDamage) {
  Bytes file = Jng(Translucent(9, 9));
  const size_t length = file.size();
  file.insert(file.end(), {'S', 'I', 'G'});
  TMemoryStream stream(file);
  TBitmap32 bitmap;
  engine::ReadJngStream(stream, bitmap);
  // The reader ends right behind IEND and leaves the three extra bytes unread.
  EXPECT_EQ(stream.Position(), static_cast<int64_t>(length));

  Bytes flipped = file;
  // The signature takes 8 bytes and the JHDR chunk 4 + 4 + 16 + 4 = 28, so byte 40 comes after the
  // length of the next chunk and is the first letter of its type. The chunk's CRC covers the type
  // and no longer fits.
  flipped[40] ^= 1;
  TBitmap32 untouched(2, 2);
  for (const Bytes& bad : {Bytes(file.begin(), file.begin() + 50), flipped, Bytes{1, 2, 3}}) {
    ExpectCorrupted([&] {
      TMemoryStream s(bad);
      engine::ReadJngStream(s, untouched);
    });
    EXPECT_EQ(untouched.Width(), 2);
  }
}

TEST_F(JngImage, RefusesHugeSizesBeforeDecoding) {
  TMemoryStream file;
  file.WriteBuffer(engine::kJngSignature, 8);
  // Each side is 0x7F000000, or 2130706432: positive as a signed 32-bit number, though the product
  // is far beyond one.
  engine::WritePngChunk(file, "JHDR", Bytes{0x7F, 0, 0, 0, 0x7F, 0, 0, 0, 10, 8, 8, 0, 0, 0, 0, 0});
  file.SetPosition(0);
  TBitmap32 bitmap;
  ExpectCorrupted([&] { engine::ReadJngStream(file, bitmap); });
}

TEST_F(JngImage, MissingFileAndLibrary) {
  testsupport::TempDir dir;
  TBitmap32 bitmap;
  try {
    engine::ReadJngFile(dir / "none.jng", bitmap);
    ADD_FAILURE();
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()),
              "ReadJNG.file " + (dir / "none.jng").string() + " not exists!");
  }
  engine::SetImagingLibraryLoaded(false);
  // Encoding happens after the switch and outside EXPECT_THROW, so the test relies on EncodeJng
  // working without the library; reading the stream and saving to a file are what must be refused.
  TMemoryStream stream(Jng(TBitmap32(2, 2)));
  EXPECT_THROW(engine::ReadJngStream(stream, bitmap), ERasterError);
  EXPECT_THROW(engine::SaveJngFile(dir / "x.jng", bitmap), ERasterError);
  EXPECT_FALSE(std::filesystem::exists(dir / "x.jng"));
}

TEST_F(MngImage, TwoPicturesFillBothBitmapsWithTheirAlpha) {
  const TBitmap32 first = Translucent(12, 10);
  const TBitmap32 second = Translucent(7, 5);
  Bytes file = testsupport::MngOf({Png(first), Jng(second)});
  file.insert(file.end(), {'S', 'I', 'G'});
  TMemoryStream stream(file);
  TBitmap32 a, b;
  engine::TMNGImage().LoadTwoFramesFromStream(stream, a, b);
  // PNG is lossless, so the first picture gets no tolerance at all.
  ExpectAlphaAndColoursClose(a, first, 0);
  ExpectAlphaAndColoursClose(b, second, 40);  // a tiny JPEG
  EXPECT_EQ(stream.Position(), static_cast<int64_t>(file.size() - 3));
}

TEST_F(MngImage, OnePictureLeavesTheSecondBitmap) {
  TMemoryStream stream(testsupport::MngOf({Png(Translucent(3, 3))}));
  TBitmap32 a, b(4, 4);
  engine::ReadMngStream(stream, a, b);
  EXPECT_EQ(a.Width(), 3);
  EXPECT_EQ(b.Width(), 4);
}

TEST_F(MngImage, PagesThroughTheRegistry) {
  testsupport::TempDir dir;
  const Bytes file = testsupport::MngOf({Png(Translucent(3, 3)), Png(Translucent(5, 2))});
  testsupport::WriteFileBytes(dir / "m.mng", std::string(file.begin(), file.end()));
  engine::TdtpImageFiler loader;
  loader.SetFileName(dir / "m.mng");
  // Page indexes start at 0, so 1 picks the picture 5 wide and 2 is already past the end.
  loader.SetPageIndex(1);
  TBitmap32 bitmap;
  loader.LoadBitmap(&bitmap);
  EXPECT_EQ(bitmap.Width(), 5);
  EXPECT_EQ(loader.PageCount(), 2);
  engine::TdtpImageFiler beyond;
  beyond.SetFileName(dir / "m.mng");
  beyond.SetPageIndex(2);
  EXPECT_THROW(beyond.LoadBitmap(&bitmap), ERasterError);

  engine::TdtpImageFiler saver;
  saver.SetFileName(dir / "out.mng");
  try {
    saver.SaveBitmap(&bitmap);
    ADD_FAILURE();
  } catch (const ERasterError& error) {
    EXPECT_STREQ(error.what(), "Method not implemented");
  }
}

TEST_F(MngImage, DamageLeavesBothBitmapsUnchanged) {
  const Bytes good = testsupport::MngOf({Png(Translucent(6, 6)), Jng(Translucent(6, 6))});
  Bytes flipped = good;
  flipped[good.size() / 2] ^= 0x20;
  Bytes noPictures = testsupport::MngOf({});
  // MEND has no data, so its chunk is 12 bytes: length, type and CRC of 4 each. Cutting it off
  // leaves whole pictures but no end mark, which counts as damage too.
  Bytes noMend(good.begin(), good.end() - 12);
  for (const Bytes& bad : {flipped, noPictures, noMend, Bytes(good.begin(), good.begin() + 30)}) {
    // Without MEND both pictures are intact and yet neither may be handed over, so the targets can
    // change only once the end mark has been read.
    TBitmap32 a(1, 1), b(1, 1);
    ExpectCorrupted([&] {
      TMemoryStream stream(bad);
      engine::ReadMngStream(stream, a, b);
    });
    EXPECT_EQ(a.Width() + b.Width(), 2);
  }
}

TEST_F(MngImage, MissingFileAndLibrary) {
  testsupport::TempDir dir;
  TBitmap32 a, b;
  try {
    engine::ReadMngFile(dir / "none.mng", a, b);
    ADD_FAILURE();
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()),
              "ReadMNG.file " + (dir / "none.mng").string() + " not exists!");
  }
  engine::SetImagingLibraryLoaded(false);
  TMemoryStream stream(testsupport::MngOf({Png(TBitmap32(1, 1))}));
  try {
    engine::ReadMngStream(stream, a, b);
    ADD_FAILURE();
  } catch (const ERasterError& error) {
    // A library that is switched off has a text of its own and is not reported as a corrupted
    // file.
    EXPECT_STREQ(error.what(), "Library for image format not loaded");
  }
}

}  // namespace
