/*
 * Checks that ICC profiles embedded in JPEG and TIFF pictures come out byte for byte, that
 * converting through them gives the expected sRGB values, and that image wrappers are picked by
 * extension and write their resolution. Profiles are built in memory with Little CMS or taken from
 * a system package, then placed in small pictures as JPEG segments or a TIFF tag. Extract reads
 * them back through a memory stream, while the conversion and export tests go through files in a
 * temporary folder. The export checks look at fixed byte positions in the written files, so they
 * depend on the order in which headers are written.
 */
#include "foundation/images/icc_profile.h"

#include <gtest/gtest.h>
#include <lcms2.h>
#include <tiffio.h>

#include "../picture_fixtures.h"
#include "foundation/images/color_management.h"
#include "foundation/images/image_files.h"
#include "foundation/images/image_wrapper.h"
#include "platform/memory_stream.h"
#include "support/files.h"
#include "support/photo_fixtures.h"
#include "support/temp_dir.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

platform::TMemoryStream StreamOf(const std::string& bytes) {
  return platform::TMemoryStream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// Gives the outcome in two parts: found carries the extractor's own answer, and the bytes come
// back as a string so that they compare directly with the profile that was embedded.
std::string Extract(const std::string& file, const std::string& extension, bool& found) {
  platform::TMemoryStream stream = StreamOf(file);
  std::vector<uint8_t> profile;
  found = ExtractIccProfile(stream, extension, profile);
  return std::string(profile.begin(), profile.end());
}

// An RGB profile with sRGB's primaries and a linear tone curve: mid-grey brightens in sRGB.
std::string LinearRgbProfile() {
  cmsCIExyY white;
  // 6504 K is the daylight white point D65 that sRGB uses, so the tone curve remains the
  // difference that matters.
  cmsWhitePointFromTemp(&white, 6504);
  const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
  cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
  // One curve serves the three channels, which is why it is freed once below; freeing the array's
  // entries one by one would release the same memory three times.
  cmsToneCurve* curves[3] = {linear, linear, linear};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsUInt32Number size = 0;
  // With no buffer the call just reports the size needed; the second call fills a string of that
  // length.
  cmsSaveProfileToMem(profile, nullptr, &size);
  std::string bytes(size, '\0');
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  cmsFreeToneCurve(linear);
  return bytes;
}

// Writes a picture of 2 x 1 pixels with the profile in its ICC tag. It returns void because
// ASSERT_NE needs that, and a failed assertion leaves this function but not the test that called
// it.
void WriteTiffWithProfile(const fs::path& fileName, const std::string& profile) {
  TIFF* tif = TIFFOpen(fileName.c_str(), "w");
  ASSERT_NE(tif, nullptr);
  // TIFFSetField takes variable arguments and converts none of them, so the types must be those
  // libtiff expects for the tag: unsigned 32-bit for the sides here and for the profile's length
  // below. The tags describing the layout have to be set before the first row is written.
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 2u);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 1u);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(profile.size()), profile.data());
  // One row of 2 pixels with 3 samples of 8 bits makes 6 bytes.
  uint8_t row[6] = {1, 2, 3, 4, 5, 6};
  TIFFWriteScanline(tif, row, 0, 0);
  TIFFClose(tif);
}

TEST(IccProfile, OneMarkerExtractsByteIdentical) {
  const std::string profile = LinearRgbProfile();
  const std::string jpeg = testsupport::WithSegmentsAfterSoi(
      testpictures::JpegBytes(8, 8), testsupport::IccSegment(1, 1, profile));
  bool found = false;
  EXPECT_EQ(Extract(jpeg, ".jpg", found), profile);
  EXPECT_TRUE(found);
  // The four-letter extension names the same pictures.
  EXPECT_EQ(Extract(jpeg, ".JPEG", found), profile);
  EXPECT_TRUE(found);
  // The extension picks the reader, not the content: the same JPEG bytes under ".png" give no
  // profile.
  Extract(jpeg, ".png", found);
  EXPECT_FALSE(found);
}

// A press profile fills several markers; the chunks join in their numbered order, wherever
// they stand in the file. The 187 KB CMYK profile of Ghostscript's package takes three.
TEST(IccProfile, AProfileSplitOverMarkersJoinsByChunkNumber) {
  const std::string press = testsupport::SystemProfile("ghostscript/default_cmyk.icc");
  const std::string jpeg = testpictures::JpegBytes(8, 8);
  for (const std::vector<int>& order : {std::vector<int>{1, 2, 3}, std::vector<int>{3, 1, 2}}) {
    bool found = false;
    const std::string file =
        testsupport::WithSegmentsAfterSoi(jpeg, testsupport::IccSegments(press, order));
    EXPECT_EQ(Extract(file, ".jpg", found), press) << order[0];
    EXPECT_TRUE(found);
  }
}

TEST(IccProfile, IncompleteOrMissingProfilesGiveFalse) {
  const std::string jpeg = testpictures::JpegBytes(8, 8);
  // The numbers are the chunk's own and the total, so this one announces a second chunk that the
  // first case never supplies.
  const std::string first = testsupport::IccSegment(1, 2, "first half");
  const std::string second = testsupport::IccSegment(2, 2, "second");
  const std::string shortMarker =
      "\xFF\xE2\x00\x06"
      "ICC_";
  // In the third row the chunks disagree about the total, 2 against 3. The fourth claims chunk 0
  // of 0, though numbering starts at 1. The last is a JPEG cut after ten bytes, which must end in
  // false and not in an exception.
  const std::string cases[] = {
      testsupport::WithSegmentsAfterSoi(jpeg, first),                   // a chunk missing
      testsupport::WithSegmentsAfterSoi(jpeg, first + first + second),  // a chunk twice
      testsupport::WithSegmentsAfterSoi(jpeg, first + testsupport::IccSegment(2, 3, "x")),
      testsupport::WithSegmentsAfterSoi(jpeg, testsupport::IccSegment(0, 0, "numberless")),
      jpeg,
      testsupport::WithSegmentsAfterSoi(jpeg, shortMarker),
      std::string("garbage"),
      jpeg.substr(0, 10)};
  for (const std::string& file : cases) {
    bool found = true;
    Extract(file, ".JPG", found);
    EXPECT_FALSE(found);
  }
}

TEST(IccProfile, TiffTagExtractsByteIdentical) {
  TempDir dir;
  const std::string profile = LinearRgbProfile();
  WriteTiffWithProfile(dir / "p.tif", profile);
  bool found = false;
  EXPECT_EQ(Extract(ReadFileBytes(dir / "p.tif"), ".TIF", found), profile);
  EXPECT_TRUE(found);
  // A TIFF saved without a profile tag must report false, so the result above comes from the tag
  // and not from the format.
  SaveBitmap32ToFile(testpictures::Filled(2, 2, 0xFF000000u), dir / "plain.tif", "");
  Extract(ReadFileBytes(dir / "plain.tif"), ".tif", found);
  EXPECT_FALSE(found);
}

TEST(ColourManagement, EmbeddedProfileConvertsToSrgbOnlyWhenAsked) {
  TempDir dir;
  const fs::path photo = dir / "linear.jpg";
  WriteFileBytes(
      photo, testsupport::WithSegmentsAfterSoi(testpictures::JpegBytes(16, 16, 0xFF808080u, 100),
                                               testsupport::IccSegment(1, 1, LinearRgbProfile())));
  platform::TBitmap32 plain, managed;
  LoadFileToBitmap32(photo, plain, false);
  LoadFileToBitmap32(photo, managed, true);
  // The picture is grey, so its lowest byte, blue, can stand for the three channels.
  const int grey = int(plain.Pixel(8, 8) & 0xFF);
  const int converted = int(managed.Pixel(8, 8) & 0xFF);
  // Unmanaged, the stored 128 stays. Managed, 128 / 255 = 0.502 is read as linear light, and the
  // sRGB curve turns it into about 0.737, which is 188 of 255. The tolerances leave room for JPEG
  // and rounding losses.
  EXPECT_NEAR(grey, 128, 2);
  EXPECT_NEAR(converted, 188, 3);  // linear 0.5 in sRGB
  EXPECT_EQ(managed.Pixel(8, 8) >> 24, 0xFFu);
  // Three bytes are far too short for a profile, whose header alone takes 128; the conversion
  // answers false and does not throw.
  EXPECT_FALSE(ConvertBitmapToSrgb(plain, {1, 2, 3}));
}

TEST(ImageWrapper, ClassesByExtension) {
  struct KindCase {
    const char* Extension;
    TImageWrapperClass Class;
    const char* Mime;
  };
  // The leading dot and the letter case make no difference. An extension without a wrapper of its
  // own, such as ".gif", falls back to JPEG, and so does an empty one.
  for (const KindCase c : {KindCase{".tiff", TTifWrapper::Create, "image/tiff"},
                           KindCase{"TIF", TTifWrapper::Create, "image/tiff"},
                           KindCase{".gif", TJPGWrapper::Create, "image/jpeg"},
                           KindCase{"png", TPNGWrapper::Create, "image/png"},
                           KindCase{".Bmp", TBMPWrapper::Create, "image/bmp"},
                           KindCase{"", TJPGWrapper::Create, "image/jpeg"}}) {
    EXPECT_EQ(TImageWrapper::ClassForExtension(c.Extension), c.Class) << c.Extension;
    // ClassForExtension returns a creating function, so the second pair of brackets makes the
    // wrapper whose type is asked for.
    EXPECT_EQ(TImageWrapper::ClassForExtension(c.Extension)()->MimeType(), c.Mime);
  }
  EXPECT_EQ(TImageWrapper::KindName(ikTIFF), "TIFF");
  EXPECT_EQ(TImageWrapper::KindForExtension(".tiff"), ikTIFF);
}

TEST(ImageWrapper, ExportsEveryFormatWithItsResolution) {
  TempDir dir;
  const platform::TBitmap32 bitmap = testpictures::Filled(5, 4, 0xFF336699u);
  for (const char* name : {"a.jpg", "a.png", "a.bmp", "a.tif"}) {
    const fs::path file = dir / name;
    const auto wrapper = TImageWrapper::ClassForExtension(file.extension().string())();
    // The resolution belongs to the wrapper and not to the bitmap, so it has to be set before
    // ExportBitmap writes the file.
    wrapper->XResolution = 300;
    wrapper->YResolution = 300;
    TImageWrapper::ExportBitmap(*wrapper, bitmap, file);
    platform::TBitmap32 back;
    LoadFileToBitmap32(file, back, false);
    EXPECT_EQ(back.Width(), 5) << name;
    EXPECT_EQ(back.Height(), 4) << name;
  }
  const std::string jpeg = ReadFileBytes(dir / "a.jpg");
  // Byte 13 of a JFIF file follows the start marker (2), the segment marker and length (4), the
  // name with its zero (5) and the version (2). There stand unit 1, dots per inch, and twice
  // 0x012C = 300. The explicit length 5 fixes how many bytes are compared.
  EXPECT_EQ(jpeg.substr(13, 5), std::string("\x01\x01\x2C\x01\x2C", 5));
  const std::string png = ReadFileBytes(dir / "a.png");
  // The signature takes 8 bytes and the IHDR chunk 25, so the next chunk starts at 33 and its
  // type, after a 4-byte length, at 37.
  EXPECT_EQ(png.substr(37, 4), "pHYs");
  // zlib's level class (FLEVEL) in the first IDAT: 1 is a fast level, not libpng's default.
  const size_t idat = png.find("IDAT");
  ASSERT_LT(idat + 5, png.size());
  // The zlib stream starts right after the four letters "IDAT", so its second byte is at idat + 5;
  // the top two bits of that byte hold the level class.
  EXPECT_EQ(static_cast<uint8_t>(png[idat + 5]) >> 6, 1);
  // Export does not create missing folders; a path it cannot write to is reported as
  // TEExportFailure.
  EXPECT_THROW(TImageWrapper::ExportBitmap(TPNGWrapper(), bitmap, dir / "no/such/dir/a.png"),
               TEExportFailure);
}

}  // namespace
}  // namespace foundation
