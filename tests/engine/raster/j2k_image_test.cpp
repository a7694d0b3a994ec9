/*
 * Tests reading and writing of JPEG 2000 pictures through the filer, through TJ2KImage and through
 * two plain functions. The class reports failure by throwing ERasterError, while the plain
 * functions fill an error string. Round trips allow for lossy coding, and one test switches the
 * imaging library off to see that reading and writing are both refused.
 */
#include "engine/raster/j2k_image.h"

#include <gtest/gtest.h>

#include "../raster_test_images.h"
#include "engine/raster/dtp_image_filer.h"
#include "engine/raster/imaging_library.h"
#include "engine/raster/raster_error.h"
#include "engine/raster/raster_formats.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

using engine::ERasterError;
using platform::TBitmap32;

class J2kImage : public ::testing::Test {
 protected:
  void SetUp() override { engine::RegisterRasterFormats(); }
  // The library switch outlives a test, and gtest runs TearDown even after a fatal failure, so the
  // next test starts with the library on.
  void TearDown() override { engine::SetImagingLibraryLoaded(true); }
  testsupport::TempDir dir;
};

void ExpectMessage(const std::function<void()>& run, const char* message) {
  try {
    run();
    ADD_FAILURE() << "no error";
  } catch (const ERasterError& error) {
    EXPECT_STREQ(error.what(), message);
  }
}

TEST_F(J2kImage, SavesAndReadsThroughTheFilerWithoutAlpha) {
  const TBitmap32 picture = rastertest::Gradient(200, 150, 0x40);
  engine::TdtpImageFiler saver;
  saver.SetFileName(dir / "photo.jp2");
  saver.SaveBitmap(&picture);
  EXPECT_STREQ(saver.Raster()->RasterClass().ClassName, "TJ2KImage");
  engine::TdtpImageFiler loader;
  loader.SetFileName(dir / "photo.jp2");
  TBitmap32 bitmap;
  loader.LoadBitmap(&bitmap);
  ASSERT_EQ(bitmap.Width(), 200);
  ASSERT_EQ(bitmap.Height(), 150);
  // The file does not keep the picture's alpha, so the expected copy is made opaque. The coding
  // loses detail, hence the tolerance of 24 for each channel.
  TBitmap32 opaque = picture;
  for (int i = 0; i < 200 * 150; ++i) opaque.Bits()[i] |= 0xFF000000u;
  EXPECT_LE(rastertest::MaxChannelDifference(bitmap, opaque), 24);
}

TEST_F(J2kImage, DecodingFillsAUsedTarget) {
  const TBitmap32 picture = rastertest::Gradient(64, 48);
  engine::TdtpImageFiler saver;
  saver.SetFileName(dir / "photo.jp2");
  saver.SaveBitmap(&picture);
  rastertest::ExpectDecodeFillsUsedTarget([&](TBitmap32& bitmap) {
    engine::TdtpImageFiler loader;
    loader.SetFileName(dir / "photo.jp2");
    loader.LoadBitmap(&bitmap);
  });
}

TEST_F(J2kImage, FailuresAreReported) {
  // The file opens with a valid 12-byte JP2 signature box, so it is the data behind it that fails.
  // The explicit length keeps the leading zero bytes in the string.
  testsupport::WriteFileBytes(dir / "bad.jp2", std::string("\0\0\0\x0cjP  \r\n\x87\n garbage", 21));
  std::string error;
  TBitmap32 bitmap(3, 3);
  engine::LoadImageFileWithVampyre(dir / "bad.jp2", error, bitmap);
  EXPECT_EQ(error, "Image file is corrupted");
  EXPECT_TRUE(bitmap.Empty());
  ExpectMessage(
      [&] {
        engine::TJ2KImage().LoadFromFile(dir / "bad.jp2", bitmap, 0, {0, 0});
      },
      "Image file is corrupted");

  engine::SaveJp2WithVampyre(dir / "no" / "such" / "folder.jp2", error, rastertest::Gradient(8, 8));
  EXPECT_FALSE(error.empty());
  EXPECT_THROW(engine::TJ2KImage().SaveToFile(dir / "no" / "x.jp2", rastertest::Gradient(8, 8)),
               ERasterError);
  EXPECT_THROW(engine::TJ2KImage().SaveToFile(dir / "empty.jp2", TBitmap32()), ERasterError);
  EXPECT_FALSE(std::filesystem::exists(dir / "empty.jp2"));
}

TEST_F(J2kImage, WithoutTheLibraryNothingIsReadOrWritten) {
  // The file is written while the library counts as loaded, so only the switch can make the load
  // fail. The unnamed error string lives until the end of the statement.
  engine::SaveJp2WithVampyre(dir / "p.jp2", *std::make_unique<std::string>(),
                             rastertest::Gradient(8, 8));
  engine::SetImagingLibraryLoaded(false);
  TBitmap32 bitmap;
  ExpectMessage(
      [&] {
        engine::TJ2KImage().LoadFromFile(dir / "p.jp2", bitmap, 0, {0, 0});
      },
      "Library for image format not loaded");
  // The bitmap is still empty here, which alone would be refused; the expected text shows that the
  // library is checked first.
  ExpectMessage([&] { engine::TJ2KImage().SaveToFile(dir / "q.jp2", bitmap); },
                "Library for image format not loaded");
}

}  // namespace
