/*
 * Checks how pictures are measured, dated, decoded, shrunk and saved, from files, streams and a
 * photo store. Small generated pictures and hand-patched headers go through the loaders, and the
 * resulting sizes, pixels, error texts and stream positions are compared with worked-out values.
 * Two ways of failing run through the tests: some loaders throw, while others return a fallback
 * picture and report the failure through a flag, a false result or sizes of 0. Output variables
 * often start with wrong values, so that a loader which forgets to set them is noticed. Streams
 * written by a test must be put back to the picture's start before they are read.
 */
#include "foundation/images/image_files.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <utility>

#include "../picture_fixtures.h"
#include "engine/raster/png_helpers.h"
#include "foundation/images/picture_metadata.h"
#include "foundation/images/tiff_files.h"
#include "platform/file_stream.h"
#include "platform/memory_stream.h"
#include "support/files.h"
#include "support/jpeg_inspection.h"
#include "support/photo_fixtures.h"
#include "support/temp_dir.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;
using platform::TBitmap32;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

// Dates count in days, so a second is 1/86400; the tolerances below are multiples or fractions of
// it.
constexpr double kSecond = 1.0 / 86400;

platform::TDateTime Encode(int y, int mo, int d, int h, int mi, int s) {
  return platform::EncodeDateTime({y, mo, d, h, mi, s, 0});
}

// A PNG signature and IHDR chunk claiming the size (enough for the size readers).
std::string PngHeader(uint32_t width, uint32_t height) {
  // The explicit length 16 keeps the zero bytes, at which the string would otherwise end: 8 of
  // signature, 4 of chunk length and 4 of chunk type.
  std::string bytes("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
  // PNG stores numbers with the high byte first, so the shifts run from 24 down to 0: 60000
  // becomes 00 00 EA 60.
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) bytes += char(v >> shift);
  // Bit depth 8 and colour type 6, RGB with alpha, then three zero method bytes and four bytes in
  // the checksum's place. No pixel data follows, so a full decode could not succeed.
  return bytes + std::string("\x08\x06\0\0\0\0\0\0\0", 9);
}

// A JPEG whose frame header claims the size: the encoder's SOF0 sides are patched.
std::string JpegClaiming(int width, int height) {
  std::string jpeg = testpictures::JpegBytes(16, 16);
  // After the two marker bytes come a 2-byte length and the sample precision, so the height starts
  // at sof + 5 and the width at sof + 7, high byte first. 60000 is written as EA 60. The pixel
  // data stays that of a 16 x 16 picture, so the file suits header checks alone.
  const size_t sof = jpeg.find("\xFF\xC0");
  jpeg[sof + 5] = char(height >> 8);
  jpeg[sof + 6] = char(height);
  jpeg[sof + 7] = char(width >> 8);
  jpeg[sof + 8] = char(width);
  return jpeg;
}

struct PhotoCase {
  int Width, Height;
  int PreviewWidth, PreviewHeight;
  int ThumbWidth, ThumbHeight;
};

class PhotoSizes : public ::testing::TestWithParam<PhotoCase> {};

// The longer side becomes 450 for the preview and 250 for the thumbnail, and the other follows
// with rounding: 4000 x 3000 gives 450 x 337.5, so 338, and 250 x 187.5, so 188. A picture smaller
// than that is enlarged: 100 x 50 gives 450 x 225.
TEST_P(PhotoSizes, PreviewAndThumbnailComeInProportion) {
  const PhotoCase c = GetParam();
  TempDir dir;
  const fs::path photo = dir / "photo.jpg";
  testpictures::WriteJpeg(photo, c.Width, c.Height);
  bool success = false;
  const auto preview = LoadPreviewBitmap32(photo, success);
  EXPECT_TRUE(success);
  EXPECT_EQ(preview->Width(), c.PreviewWidth);
  EXPECT_EQ(preview->Height(), c.PreviewHeight);
  // These receive the size of the original picture, not that of the thumbnail.
  int width = 0, height = 0;
  const auto thumbnail = LoadFileThumbnail32(photo, width, height);
  EXPECT_EQ(thumbnail->Width(), c.ThumbWidth);
  EXPECT_EQ(thumbnail->Height(), c.ThumbHeight);
  EXPECT_EQ(width, c.Width);
  EXPECT_EQ(height, c.Height);
  EXPECT_EQ(thumbnail->Pixel(c.ThumbWidth / 2, c.ThumbHeight / 2) & 0xFFFFFF, 0x808080u);
}

INSTANTIATE_TEST_SUITE_P(Photos, PhotoSizes,
                         ::testing::Values(PhotoCase{4000, 3000, 450, 338, 250, 188},
                                           PhotoCase{3000, 4000, 338, 450, 188, 250},
                                           PhotoCase{100, 50, 450, 225, 250, 125}));

TEST(PictureDate, ExifDateAndModelSetByExiv2) {
  TempDir dir;
  const fs::path photo = dir / "photo.jpg";
  testpictures::WriteJpeg(photo, 4000, 3000);
  testpictures::SetExifText(photo, "Exif.Photo.DateTimeOriginal", "2021:07:14 09:30:05");
  testpictures::SetExifText(photo, "Exif.Image.Model", "PB-Cam 7");
  std::string model;
  platform::TDateTime date = 0;
  GetPictureModelAndDate(photo, model, date);
  EXPECT_EQ(model, "PB-Cam 7");
  // Dates are floating-point days, so they are compared to a tenth of a second and not for
  // equality.
  EXPECT_NEAR(date, Encode(2021, 7, 14, 9, 30, 5), kSecond / 10);
  EXPECT_NEAR(GetPictureDate(photo), Encode(2021, 7, 14, 9, 30, 5), kSecond / 10);
}

TEST(PictureDate, UnusableExifDatesGiveNow) {
  TempDir dir;
  // An all-zero date, dashes in place of colons, and month 13.
  for (const char* text : {"0000:00:00 00:00:00", "2021-07-14 09:30:05", "2021:13:01 00:00:00"}) {
    const fs::path photo = dir / "zero.jpg";
    testpictures::WriteJpeg(photo, 32, 32);
    testpictures::SetExifText(photo, "Exif.Photo.DateTimeOriginal", text);
    // Sets the file back two days so that the outcomes can be told apart: a date tag that is
    // present but unusable gives the present time, not the file's date.
    fs::last_write_time(photo, fs::file_time_type::clock::now() - std::chrono::hours(48));
    EXPECT_NEAR(GetPictureDate(photo), platform::Now(), 60 * kSecond) << text;
  }
}

TEST(PictureDate, WithoutExifTheFileDate) {
  TempDir dir;
  const fs::path photo = dir / "plain.jpg";
  testpictures::WriteJpeg(photo, 32, 32);
  const auto written = fs::file_time_type::clock::now() - std::chrono::hours(48);
  fs::last_write_time(photo, written);
  // Starts non-empty to show that a picture without a model clears the string.
  std::string model = "old";
  platform::TDateTime date = 0;
  GetPictureModelAndDate(photo, model, date);
  EXPECT_EQ(model, "");
  // Subtracting 2 means two days, the 48 hours set above. The minute of tolerance covers the time
  // the test takes.
  EXPECT_NEAR(date, platform::Now() - 2, 60 * kSecond);
  // With no file there is no file date either, so the present time is the last resort.
  EXPECT_NEAR(GetPictureDate(dir / "missing.jpg"), platform::Now(), 60 * kSecond);
  // A file of a type the metadata library does not know has the file date as well.
  WriteFileBytes(dir / "notes.bmp", "BM not really");
  fs::last_write_time(dir / "notes.bmp", written);
  EXPECT_NEAR(GetPictureDate(dir / "notes.bmp"), platform::Now() - 2, 60 * kSecond);
}

TEST(PictureDate, ParsesOnlyTheExifForm) {
  platform::TDateTime date = 0;
  EXPECT_TRUE(ParseExifDate("1999:12:31 23:59:58", date));
  EXPECT_NEAR(date, Encode(1999, 12, 31, 23, 59, 58), kSecond / 10);
  // The form is checked by position and by value: seconds missing, a letter among the digits, day
  // 32, and a sign where a digit belongs, which a lenient number parser would accept.
  for (const char* bad : {"", "1999:12:31 23:59", "1999:12:31 23:59:5x", "1999:12:32 00:00:00",
                          "+999:12:31 23:59:58"})
    EXPECT_FALSE(ParseExifDate(bad, date)) << bad;
}

TEST(Thumbnails, UnreadablePicturesGiveTheFallback) {
  TempDir dir;
  WriteFileBytes(dir / "bad.jpg", "not a picture");
  WriteFileBytes(dir / "zero.png", PngHeader(0, 10));
  for (const char* name : {"bad.jpg", "zero.png", "missing.jpg"}) {
    // Starts at 7 so that the zeros below prove that the loader resets both on failure.
    int width = 7, height = 7;
    const auto thumbnail = LoadFileThumbnail32(dir / name, width, height);
    EXPECT_EQ(thumbnail->Width(), kFallbackSide) << name;
    EXPECT_EQ(thumbnail->Height(), kFallbackSide);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    bool success = true;
    EXPECT_EQ(LoadPreviewBitmap32(dir / name, success)->Width(), kFallbackSide);
    EXPECT_FALSE(success);
  }
}

// A huge photo decoded at full size is refused from its header, before any pixel memory is
// taken.
TEST(Thumbnails, HugePhotoFailsWithoutDecoding) {
  TempDir dir;
  WriteFileBytes(dir / "huge.png", PngHeader(60000, 60000));
  int width = 7, height = 7;
  EXPECT_EQ(LoadFileThumbnail32(dir / "huge.png", width, height)->Width(), kFallbackSide);
  EXPECT_EQ(width, 0);
  WriteFileBytes(dir / "huge.jpg", JpegClaiming(60000, 60000));
  // Given a size of its own so that the last check can show that a refused load leaves the
  // caller's bitmap as it was.
  TBitmap32 bitmap(3, 3);
  try {
    LoadFileToBitmap32(dir / "huge.jpg", bitmap, false);
    FAIL() << "no error";
  } catch (const platform::ESetsize& error) {
    // Searching backwards from position 0 can match at the start alone, so this tests for a prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(std::string(error.what()).rfind("gdip: bm.setsize(60000x60000):", 0), 0u)
        << error.what();
  }
  EXPECT_EQ(bitmap.Width(), 3);
}

// Past the pixel cap at full size, but a thumbnail's 1/8 decode fits.
TEST(Thumbnails, JpegPastTheCapWhoseReducedDecodeFitsGivesAThumbnail) {
  TempDir dir;
  // 17000 x 16000 is 272 million pixels, over the cap. At 1/8 it is 2125 x 2000, about 4.3
  // million, which the cap must allow for the test to make sense.
  ASSERT_GT(int64_t{17000} * 16000, TBitmap32::kMaxPixels);
  WriteFileBytes(dir / "large.jpg", testpictures::FlatGreyJpeg(17000, 16000));
  int width = 0, height = 0;
  const auto thumbnail = LoadFileThumbnail32(dir / "large.jpg", width, height);
  EXPECT_EQ(width, 17000);
  EXPECT_EQ(height, 16000);
  EXPECT_EQ(thumbnail->Width(), kThumbnailSide);
  // 250 x 16000 / 17000 = 235.3, rounded to 235.
  EXPECT_EQ(thumbnail->Height(), 235);
}

// A phone stores its photos as the sensor reads them and tags how to turn them: a 3000 x 2000
// picture tagged 6 (a quarter clockwise, as ImageMagick's -auto-orient turns it) thumbnails as a
// 167 x 250 upright one, and its size reads upright too.
TEST(Thumbnails, PhotosStoredTurnedShowUpright) {
  TempDir dir;
  testsupport::TRgbImage stored{3000, 2000, std::vector<uint8_t>(size_t(3000) * 2000 * 3, 0)};
  for (int y = 0; y < 2000; ++y)
    for (int x = 0; x < 3000; ++x)  // red on the top half, the rest black
      if (y < 1000) stored.Pixels[(size_t(y) * 3000 + x) * 3] = 255;
  WriteFileBytes(dir / "phone.jpg",
                 testsupport::WithSegmentsAfterSoi(testsupport::EncodeJpegWithTurbo(stored, 90),
                                                   testsupport::ExifOrientationSegment(6)));
  int width = 0, height = 0;
  const auto thumbnail = LoadFileThumbnail32(dir / "phone.jpg", width, height);
  EXPECT_EQ(width, 2000);
  EXPECT_EQ(height, 3000);
  // Upright, the picture is 2000 x 3000, so the width is 250 x 2 / 3 = 166.7, rounded to 167.
  // These are assertions that end the test because the pixels read below lie within those sides.
  ASSERT_EQ(thumbnail->Width(), 167);
  ASSERT_EQ(thumbnail->Height(), kThumbnailSide);
  // The stored top is the upright right side.
  EXPECT_GT(thumbnail->Pixel(150, 125) >> 16 & 0xFF, 200u);
  // The stored bottom half is black and ends up on the left; columns 15 and 150 lie well to either
  // side of the middle at 83.
  EXPECT_LT(thumbnail->Pixel(15, 125) >> 16 & 0xFF, 50u);
  bool success = false;
  EXPECT_EQ(LoadPreviewBitmap32(dir / "phone.jpg", success)->Width(), 300);
  EXPECT_EQ(GetPictureOrientation(dir / "phone.jpg"), 6);
  // 1 is the EXIF value for a picture that needs no turning, so a file that cannot be read is
  // treated as upright.
  EXPECT_EQ(GetPictureOrientation(dir / "missing.jpg"), 1);
}

// Counts the bytes read through it.
class CountingStream : public platform::TMemoryStream {
 public:
  // Adds what was really read and not what was asked for, so a request that reaches past the end
  // does not inflate the count.
  size_t Read(void* buffer, size_t count) override {
    const size_t read = TMemoryStream::Read(buffer, count);
    BytesRead += read;
    return read;
  }
  size_t BytesRead = 0;
};

TEST(ImageSizes, TiffSizeAndProfileReadTheTagsOnly) {
  // Noise, so that the pixel data dwarfs the tags.
  TBitmap32 picture(1200, 900);
  // Unsigned arithmetic wraps without error, which this generator relies on. Values like these
  // hardly compress, so the file stays near 1200 x 900 x 3 = 3.24 million bytes.
  uint32_t noise = 12345;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      picture.ScanLine(y)[x] = noise = noise * 1103515245u + 12345u;
  CountingStream stream;
  // Puts the picture at position 4, so a reader that assumes it starts at 0 fails. Both readers
  // must also return the stream to where they found it.
  stream.WriteBuffer("lead", 4);
  SaveBitmap32ToStream(90, picture, stream, ".tif");
  ASSERT_GT(stream.Size(), 3000000);
  stream.SetPosition(4);
  int width = 0, height = 0;
  GetImageStreamSize(stream, width, height);
  EXPECT_EQ(width, 1200);
  EXPECT_EQ(height, 900);
  EXPECT_EQ(stream.Position(), 4);
  std::vector<uint8_t> profile;
  EXPECT_FALSE(ReadTiffIccProfile(stream, profile));
  EXPECT_EQ(stream.Position(), 4);
  // The count covers both readers together: under 16 KB of a file above 3 MB, so neither can have
  // gone through the pixel data.
  EXPECT_LT(stream.BytesRead, 16384u);
}

TEST(Thumbnails, FromStreamsAndTheProjectStore) {
  platform::TMemoryStream stream;
  const std::string jpeg = testpictures::JpegBytes(800, 400);
  stream.WriteBuffer(jpeg.data(), jpeg.size());
  // Writing leaves the position at the end, and the loader reads from the current one.
  stream.SetPosition(0);
  int width = 0, height = 0;
  const auto thumbnail = LoadStreamThumbnail32(stream, width, height);
  EXPECT_EQ(thumbnail->Width(), 250);
  EXPECT_EQ(thumbnail->Height(), 125);
  EXPECT_EQ(width, 800);

  platform::TMemoryStream garbage(std::vector<uint8_t>{1, 2, 3});
  EXPECT_THROW(
      {
        try {
          // The inner handler checks the message and throws the error on, so that the surrounding
          // EXPECT_THROW can check the type as well. If nothing were thrown, the outer check would
          // fail.
          LoadStreamThumbnail32(garbage, width, height);
        } catch (const EImageFile& error) {
          EXPECT_STREQ(error.what(), "cannot read stream2");
          throw;
        }
      },
      EImageFile);

  // Knows a single path and throws a plain runtime_error for others. The last check thus shows
  // that LoadStoreThumbnail32 turns a store's own error into EImageFile.
  struct FakeStore : IPhotoStore {
    std::vector<uint8_t> Bytes;
    std::vector<uint8_t> ReadFile(const std::string& path) override {
      if (path != "fotos/a.jpg") throw std::runtime_error("not in the store");
      return Bytes;
    }
  } store;
  store.Bytes.assign(jpeg.begin(), jpeg.end());
  EXPECT_EQ(LoadStoreThumbnail32(store, "fotos/a.jpg", width, height)->Width(), 250);
  EXPECT_THROW(LoadStoreThumbnail32(store, "fotos/b.jpg", width, height), EImageFile);
}

TEST(FullDecodes, ErrorsCarryTheirTexts) {
  TempDir dir;
  TBitmap32 bitmap;
  const fs::path missing = dir / "missing.jpg";
  try {
    LoadFileToBitmap32(missing, bitmap, false);
    FAIL();
  } catch (const EImageFile& error) {
    EXPECT_EQ(std::string(error.what()), "file " + missing.string() + " does not exist");
  }
  WriteFileBytes(dir / "zero.png", PngHeader(10, 0));
  try {
    LoadFileToBitmap32(dir / "zero.png", bitmap, false);
    FAIL();
  } catch (const EImageFile& error) {
    EXPECT_EQ(std::string(error.what()), "file " + (dir / "zero.png").string() + " has dim 0");
  }
  try {
    LoadStreamToBitmap32(nullptr, bitmap, false);
    FAIL();
  } catch (const EImageFile& error) {
    EXPECT_STREQ(error.what(), "ist=nil");
  }
  // Unlike LoadFileToBitmap32 above, this loader does not throw: it returns false and leaves a
  // black bitmap 100 wide in place of the picture.
  EXPECT_FALSE(LoadFileToBitmap(missing, bitmap, false));
  EXPECT_EQ(bitmap.Width(), 100);
  EXPECT_EQ(bitmap.Pixel(50, 50), platform::clBlack32);
  EXPECT_FALSE(LoadStreamToBitmap(nullptr, bitmap, false));
}

TEST(FittedDecodes, SizeInProportionWithinTheBox) {
  struct {
    TPictureSize Picture, Fitted;
  } const cases[] = {
      {{200, 150}, {96, 72}},  // the box's own proportion fills it
      {{150, 200}, {54, 72}}, {{400, 100}, {96, 24}},
      {{97, 72}, {96, 71}},   {{5000, 3}, {96, 1}},  // never thinner than a pixel
      {{96, 72}, {96, 72}},   {{50, 40}, {50, 40}},  // fits already: as it is
  };
  for (const auto& c : cases) {
    // The tighter side sets the scale: 150 x 200 shrinks by 72 / 200 = 0.36 to 54 x 72, and 400 x
    // 100 by 96 / 400 = 0.24 to 96 x 24. For 97 x 72 the height is 71.3, rounded to 71. For 5000 x
    // 3 it would be 0.06 and is raised to 1.
    const TPictureSize fitted = FittedSize(c.Picture, 96, 72);
    EXPECT_EQ(fitted.Width, c.Fitted.Width) << c.Picture.Width << "x" << c.Picture.Height;
    EXPECT_EQ(fitted.Height, c.Fitted.Height) << c.Picture.Width << "x" << c.Picture.Height;
  }
}

// A JPEG larger than the box decodes at the smallest scale that still covers it, opaque like the
// full decode; other formats and pictures that fit come whole.
TEST(FittedDecodes, ReducedDecodesCoverTheBox) {
  const auto stream = [](const std::string& bytes) {
    auto result = std::make_unique<platform::TMemoryStream>();
    result->WriteBuffer(bytes.data(), bytes.size());
    return result;
  };
  platform::TMemoryStream png;
  // Half-transparent red: 255 x 0x80 / 255 over black leaves 0x80 in the red channel, the
  // 0xFF800000 expected below.
  engine::SaveBitmap32ToPngStream(testpictures::Filled(300, 300, 0x80FF0000u), png, true, 6);
  const auto jpeg = stream(testpictures::JpegBytes(400, 300, 0xFF2040A0u, 90));
  const auto tall = stream(testpictures::JpegBytes(150, 1000, 0xFF2040A0u, 90));
  const auto small = stream(testpictures::JpegBytes(90, 60, 0xFF2040A0u, 90));
  // The rows hold plain pointers; the streams above own the data and outlive the loop. Reduced
  // JPEG sides round up: 150 / 8 = 18.75 gives 19, and 300 / 8 = 37.5 gives 38.
  struct {
    platform::TStream* Stream;
    int Width, Height;
    platform::TColor32 Colour;
  } const cases[] = {
      {jpeg.get(), 100, 75, 0xFF2040A0u},  // 1/4: 1/8 would be 50 x 38
      {tall.get(), 19, 125, 0xFF2040A0u},  // 1/8 covers 11 x 72
      {small.get(), 90, 60, 0xFF2040A0u},  // fits already
      {&png, 300, 300, 0xFF800000u},       // on black, as the full decode
  };
  for (const auto& c : cases) {
    // The streams were just written, so their position stands at the end.
    c.Stream->SetPosition(0);
    TBitmap32 bitmap;
    EXPECT_TRUE(LoadStreamToBitmapCovering(c.Stream, bitmap, 96, 72));
    ASSERT_EQ(bitmap.Width(), c.Width);
    ASSERT_EQ(bitmap.Height(), c.Height);
    for (const auto [x, y] : {std::pair{0, 0}, {c.Width / 2, c.Height / 2}, {c.Width - 1, 0}}) {
      const platform::TColor32 pixel = bitmap.Pixel(x, y);
      EXPECT_EQ(pixel >> 24, 0xFFu);
      // Channels are compared one by one because JPEG changes them slightly; a difference between
      // whole pixel values would mean nothing.
      for (const int shift : {0, 8, 16})
        EXPECT_NEAR(int(pixel >> shift & 0xFF), int(c.Colour >> shift & 0xFF), 4)
            << c.Width << "x" << c.Height << " at " << x << "," << y;
    }
  }
  TBitmap32 bitmap;
  EXPECT_FALSE(LoadStreamToBitmapCovering(nullptr, bitmap, 96, 72));
  EXPECT_EQ(bitmap.Pixel(50, 50), platform::clBlack32);
  platform::TMemoryStream zero;
  const std::string header = PngHeader(10, 0);
  zero.WriteBuffer(header.data(), header.size());
  zero.SetPosition(0);
  EXPECT_THROW(LoadStreamToBitmapCovering(&zero, bitmap, 96, 72), EImageFile);
}

TEST(FullDecodes, LzwTiffRoundTripAtFullSize) {
  TempDir dir;
  TBitmap32 source = testpictures::Filled(30, 20, 0x80FF0000u);
  const fs::path tif = dir / "a.tif";
  SaveBitmap32ToFile(source, tif, "");
  TBitmap32 bitmap;
  // The source has alpha 0x80, yet the pixel comes back opaque with its red at full strength: the
  // alpha is dropped, not blended in.
  EXPECT_TRUE(LoadFileToBitmap32(tif, bitmap, false));
  EXPECT_EQ(bitmap.Width(), 30);
  EXPECT_EQ(bitmap.Pixel(3, 3), 0xFFFF0000u);  // alpha is not saved
  TIFF* tiff = TIFFOpen(tif.c_str(), "r");
  ASSERT_NE(tiff, nullptr);
  // Must be 16 bits wide, because TIFFGetField writes through the pointer in the tag's own type.
  uint16_t compression = 0;
  TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
  TIFFClose(tiff);
  EXPECT_EQ(compression, COMPRESSION_LZW);
  int width = 0, height = 0;
  GetImageFileSize(tif, width, height);
  EXPECT_EQ(width, 30);
  EXPECT_EQ(height, 20);
}

TEST(Saving, OnlyDotJpgMakesAJpeg) {
  TempDir dir;
  const TBitmap32 bitmap = testpictures::Filled(8, 8, 0xFF102030u);
  struct SaveCase {
    const char* Name;
    const char* Extension;
    bool Jpeg;
  };
  // A non-empty extension argument overrides the name, so "e.bin" with ".Jpg" becomes a JPEG. Case
  // is ignored, but ".jpeg" does not count as ".jpg", and it gets a TIFF just as ".png" does.
  for (const SaveCase c :
       {SaveCase{"a.jpg", "", true}, SaveCase{"b.JPG", "", true}, SaveCase{"c.jpeg", "", false},
        SaveCase{"d.png", "", false}, SaveCase{"e.bin", ".Jpg", true}}) {
    SaveBitmap32ToFile(bitmap, dir / c.Name, c.Extension);
    const std::string bytes = ReadFileBytes(dir / c.Name);
    // The content is judged by its first bytes: FF D8 FF starts a JPEG, while "II*" or "MM" is the
    // byte-order mark of a TIFF.
    EXPECT_EQ(bytes.starts_with("\xFF\xD8\xFF"), c.Jpeg) << c.Name;
    EXPECT_EQ(bytes.starts_with("II*") || bytes.starts_with("MM"), !c.Jpeg) << c.Name;
  }
}

}  // namespace
}  // namespace foundation
