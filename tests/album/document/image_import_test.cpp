// Importing image files into the working folder and loading photos into frames.
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "../album_test_support.h"
#include "album/document/album_error.h"
#include "album/failing_file_ops.h"
#include "album/fake_photo_frame.h"
#include "album/shapes/bitmap_shape.h"
#include "engine/raster/bmp_codec.h"
#include "engine/raster/jpeg_helpers.h"
#include "engine/raster/png_helpers.h"
#include "foundation/images/icc_profile.h"
#include "foundation/images/image_files.h"
#include "foundation/util/worker_pool.h"
#include "platform/file_ops.h"
#include "platform/file_stream.h"
#include "platform/memory_stream.h"
#include "support/files.h"
#include "support/jpeg_inspection.h"
#include "support/photo_fixtures.h"

namespace album {
namespace {

namespace fs = std::filesystem;
using albumtest::TFailingOps;
using albumtest::TFakePhotoFrame;

// A 32 x 16 JPEG whose pixels are stored in the given colour space.
std::string JpegIn(J_COLOR_SPACE space) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  // The standard error handler of libjpeg ends the process on a fatal error, so a wrong setup here
  // stops the whole test run instead of failing one test.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = 32;
  c.image_height = 16;
  c.input_components = space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3;
  c.in_color_space = space;
  // The defaults are derived from in_color_space, so this call has to follow that assignment. For
  // RGB input they select YCbCr for the stored data, while CMYK and grey are stored as they come.
  jpeg_set_defaults(&c);
  jpeg_start_compress(&c, TRUE);
  // One row of equal samples serves all 16 scanlines. Its length is the width times the
  // components: 32, 96 or 128 bytes.
  std::vector<uint8_t> row(32 * c.input_components, 90);
  while (c.next_scanline < c.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  // The library allocates the buffer and may replace it while it grows, so out and size are final
  // only after jpeg_finish_compress. Destroying the compressor does not release the buffer; it has
  // to be copied first and then freed here.
  std::string bytes(reinterpret_cast<char*>(out), size);
  jpeg_destroy_compress(&c);
  free(out);
  return bytes;
}

// The JPEG with an APP2 ICC profile segment right after its start marker.
std::string WithProfile(const std::string& jpeg) {
  // The explicit length of 14 keeps the zero byte inside the literal: 12 bytes of identifier with
  // its zero, then chunk number 1 of 1. The 40 filler bytes are no real profile, so the test
  // depends on the segment being noticed, not on its colours.
  const std::string data = std::string("ICC_PROFILE\0\x01\x01", 14) + std::string(40, 'p');
  // A JPEG segment length counts its own two bytes but not the marker: 14 + 40 + 2 = 56, written
  // high byte first as 0x00 0x38.
  const size_t length = data.size() + 2;
  const std::string segment = std::string("\xFF\xE2", 2) + char(length >> 8) + char(length & 0xFF);
  return jpeg.substr(0, 2) + segment + data + jpeg.substr(2);
}

// It has the same 32 x 16 size as the JPEGs of JpegIn, so the table of cases can expect one size
// for every format.
platform::TBitmap32 Picture() {
  platform::TBitmap32 bitmap(32, 16);
  bitmap.Clear(0xFF3366CCu);
  return bitmap;
}

std::string BmpBytes() {
  platform::TMemoryStream stream;
  engine::SaveBmpToStream(stream, Picture(), 24);
  return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

class ImageImport : public albumtest::AlbumTest {
 protected:
  ImageImport() {
    Document().OpenWorkDir(Work());
    Document().SetConvertExtensions({".BMP", ".TIF", ".PNG"});
    // The customer's photos lie in a folder apart from the working folder, so that a test can
    // demand an empty working folder while its sources exist.
    fs::create_directories(Photos());
  }
  fs::path Work() const { return packages::TPackage::GetTempDir() / "nvb" / "album"; }
  fs::path Photos() const { return dir_ / "photos"; }
  // The bytes are written as given, whatever the extension claims, so a test can pair a name with
  // foreign contents.
  std::string Source(const std::string& name, const std::string& bytes) const {
    testsupport::WriteFileBytes(Photos() / name, bytes);
    return (Photos() / name).string();
  }
};

TEST_F(ImageImport, TheConversionTableDecidesBetweenAByteCopyAndAJpegOfQuality95) {
  struct Case {
    const char* Name;
    std::string Bytes;
    bool Convert;
    const char* WorkingExt;
    bool Copied;  // byte for byte; else re-encoded as an RGB JPEG without profile
  };
  const std::string plain = JpegIn(JCS_RGB);
  const std::string cmyk = JpegIn(JCS_CMYK);
  // .JPG is not in the conversion list, so for JPEGs the contents decide: a profile, CMYK or grey
  // leads to re-encoding, and a plain one is copied under a lower-case extension. Without
  // conversion even CMYK is copied and keeps the case of its extension. VOIDIMA.PNG holds BMP data
  // and is copied although .PNG is listed, so there the name decides.
  const Case cases[] = {
      {"plain.JPG", plain, true, ".jpg", true},
      {"profile.JPG", WithProfile(plain), true, ".jpg", false},
      {"cmyk.JPG", cmyk, true, ".jpg", false},
      {"grey.JPG", JpegIn(JCS_GRAYSCALE), true, ".jpg", false},
      {"cmyk.jpeg", cmyk, true, ".jpg", false},
      {"kept.JPG", cmyk, false, ".JPG", true},
      {"pic.BMP", BmpBytes(), true, ".jpg", false},
      {"VOIDIMA.PNG", BmpBytes(), true, ".PNG", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto image = Document().ImportImageFile(Source(c.Name, c.Bytes), c.Convert, true);
    ASSERT_EQ(image.ErrorText, "");
    EXPECT_EQ(fs::path(image.WorkingPath).parent_path(), Document().GetImaSrcDir());
    EXPECT_EQ(fs::path(image.WorkingPath).extension(), c.WorkingExt);
    EXPECT_EQ(image.SourceWidth, 32);
    EXPECT_EQ(image.SourceHeight, 16);
    const std::string written = testsupport::ReadFileBytes(image.WorkingPath);
    // Comparing the two truth values checks both directions: a copy must equal its source, and a
    // re-encoded file must differ from it. The checks after the next line concern re-encoded files
    // alone.
    EXPECT_EQ(written == c.Bytes, c.Copied);
    if (c.Copied) continue;
    platform::TMemoryStream stream(std::vector<uint8_t>(written.begin(), written.end()));
    const engine::TJpegHeader header = engine::ReadJpegHeader(stream);
    EXPECT_FALSE(header.ColorSpace.IsCMYK || header.ColorSpace.IsGrey);
    EXPECT_EQ(header.Width, 32);
    std::vector<uint8_t> profile;
    EXPECT_FALSE(foundation::ExtractIccProfile(stream, ".JPG", profile));
  }

  const fs::path tif = Photos() / "pic.TIF";
  foundation::SaveBitmap32ToFile(Picture(), tif, "");
  const fs::path png = Photos() / "pic.PNG";
  engine::SaveBitmap32ToPngFile(Picture(), png, false, 6);
  // These two files hold what their extensions say, and both extensions are listed, so each must
  // come out as a JPEG, known by its start marker FF D8.
  for (const fs::path& listed : {tif, png}) {
    const auto image = Document().ImportImageFile(listed.string(), true, true);
    EXPECT_EQ(fs::path(image.WorkingPath).extension(), ".jpg") << listed;
    EXPECT_EQ(testsupport::ReadFileBytes(image.WorkingPath).substr(0, 2), "\xFF\xD8") << listed;
  }
}

// Press photos with the 187 KB CMYK profile of Ghostscript's package (three markers, out of
// order): CMYK and YCCK JPEGs under either extension and a CMYK TIFF named ".tiff" are all
// re-encoded through the profile, so that their copies show the colours Little CMS gives.
TEST_F(ImageImport, PressPhotosAreReencodedThroughTheirProfile) {
  using namespace testsupport;
  const std::string press = SystemProfile("ghostscript/default_cmyk.icc");
  const auto jpeg = [&](bool ycck) {
    // The profile is too large for one segment, so it is split into numbered chunks. Written in
    // the order 2, 3, 1, they give a usable profile only to a reader that sorts them by number.
    return WithSegmentsAfterSoi(InkPatchJpeg(PressInks(), kPressColumns, kPressCell, ycck),
                                IccSegments(press, {2, 3, 1}));
  };
  const std::pair<const char*, std::string> sources[] = {
      {"cmyk.jpg", jpeg(false)},
      {"ycck.jpeg", jpeg(true)},
      {"cmyk.tiff", InkPatchTiff(PressInks(), kPressColumns, kPressCell, press)}};
  // The fixture lists .TIF but not .tiff, so the third source shows that a TIFF is converted under
  // the longer extension too.
  for (const auto& [name, bytes] : sources) {
    SCOPED_TRACE(name);
    const auto image = Document().ImportImageFile(Source(name, bytes), true, true);
    ASSERT_EQ(image.ErrorText, "");
    EXPECT_EQ(fs::path(image.WorkingPath).extension(), ".jpg");
    EXPECT_EQ(image.SourceWidth, 1600);
    platform::TFileStream copy(image.WorkingPath, platform::TFileMode::fmOpenRead);
    const engine::TJpegHeader header = engine::ReadJpegHeader(copy);
    EXPECT_FALSE(header.ColorSpace.IsCMYK || header.IsYCCK);
    std::vector<uint8_t> profile;
    EXPECT_FALSE(foundation::ExtractIccProfile(copy, ".JPG", profile));
    platform::TBitmap32 shown;
    foundation::LoadFileToBitmap32(image.WorkingPath, shown, false);
    // The copy is decoded again and its colours are compared, because the header alone cannot tell
    // whether the profile was applied. The allowance of 3 leaves room for JPEG loss.
    EXPECT_LE(WorstPressPatch(shown.Bits(), shown.Width()), 3);
    EXPECT_EQ(ReadFileBytes(Photos() / name), bytes) << "the customer's file is untouched";
  }
}

// A phone photo stored sideways with its orientation tag: the working copy stands upright and
// the frame gets the upright size; the customer's file keeps its bytes.
TEST_F(ImageImport, PhotosStoredTurnedAreCopiedUpright) {
  testsupport::TRgbImage stored{3000, 2000, std::vector<uint8_t>(size_t(3000) * 2000 * 3, 0)};
  for (size_t y = 0; y < 1000; ++y)  // red on the stored top half
    for (size_t x = 0; x < 3000; ++x) stored.Pixels[(y * 3000 + x) * 3] = 255;
  const std::string bytes = testsupport::WithSegmentsAfterSoi(
      testsupport::EncodeJpegWithTurbo(stored, 90), testsupport::ExifOrientationSegment(6));
  // Orientation 6 asks for a quarter turn clockwise, so 3000 x 2000 becomes 2000 x 3000 and the
  // stored pixel (x, y) shows at (1999 - y, x). The red rows 0 to 999 land in columns 1000 to
  // 1999: column 1500 is red, column 500 black.
  const auto image = Document().ImportImageFile(Source("phone.JPG", bytes), true, true);
  ASSERT_EQ(image.ErrorText, "");
  EXPECT_EQ(image.SourceWidth, 2000);
  EXPECT_EQ(image.SourceHeight, 3000);
  const testsupport::TRgbImage copy =
      testsupport::DecodeJpegWithTurbo(testsupport::ReadFileBytes(image.WorkingPath));
  ASSERT_EQ(copy.Width, 2000);
  ASSERT_EQ(copy.Height, 3000);
  EXPECT_GT(copy.At(1500, 1500)[0], 200) << "the stored top is the upright right side";
  EXPECT_LT(copy.At(500, 1500)[0], 50);
  platform::TFileStream file(image.WorkingPath, platform::TFileMode::fmOpenRead);
  // With the pixels already turned, the tag must read 1. A copy that kept the 6 would be turned a
  // second time by a viewer that honours it.
  EXPECT_EQ(engine::ReadJpegHeader(file).Orientation, 1);
  EXPECT_EQ(testsupport::ReadFileBytes(Photos() / "phone.JPG"), bytes);
  // Imported again, the same copy and the same upright size.
  const auto again = Document().ImportImageFile((Photos() / "phone.JPG").string(), true, true);
  // The source still says 3000 x 2000 with its tag, so the upright size has to come out right even
  // when the copy already exists.
  EXPECT_EQ(again.WorkingPath, image.WorkingPath);
  EXPECT_EQ(again.SourceWidth, 2000);
}

// A PNG clip with transparent parts becomes a JPEG in the working folder: what showed through
// is the white of paper, not black.
TEST_F(ImageImport, TransparentPartsOfAConvertedPictureTurnWhite) {
  platform::TBitmap32 clip(1200, 800);
  clip.Clear(0x00000000u);  // transparent black, as painting programs store it
  for (int y = 200; y < 600; ++y)
    for (int x = 300; x < 900; ++x) clip.SetPixel(x, y, 0xFF2040C0u);
  for (int y = 650; y < 750; ++y)  // a band of half-transparent red
    for (int x = 0; x < 1200; ++x) clip.SetPixel(x, y, 0x80FF0000u);
  const fs::path png = Photos() / "clip.png";
  engine::SaveBitmap32ToPngFile(clip, png, true, 6);
  const auto image = Document().ImportImageFile(png.string(), true, true);
  ASSERT_EQ(image.ErrorText, "");
  platform::TBitmap32 copy;
  foundation::LoadFileToBitmap32(image.WorkingPath, copy, false);
  const auto channels = [](platform::TColor32 c) {
    return std::vector<int>{int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF)};
  };
  // The point (100, 100) lies outside both the rectangle and the band, so it was fully transparent
  // and must come out nearly white in all three channels.
  for (int channel : channels(copy.Pixel(100, 100))) EXPECT_GE(channel, 250);
  const std::vector<int> blue = channels(copy.Pixel(600, 400));
  EXPECT_NEAR(blue[2], 0xC0, 4);
  // The band has an alpha of 0x80, 128 of 255. Over white its red stays at 255, while green
  // becomes 255 x (1 - 128 / 255) = 127. The allowances cover JPEG loss.
  const std::vector<int> pink = channels(copy.Pixel(600, 700));
  EXPECT_NEAR(pink[0], 255, 6);
  EXPECT_NEAR(pink[1], 127, 12);
}

TEST_F(ImageImport, AnImageIsImportedOnceAndAnExistingTargetIsNotCopiedAgain) {
  const std::string source = Source("beach.jpg", JpegIn(JCS_RGB));
  const auto first = Document().ImportImageFile(source, true, true);
  // Overwriting the copy with a marker text makes a second write visible: if the next import
  // copied again, the text would be gone.
  testsupport::WriteFileBytes(first.WorkingPath, "already there");
  const auto second = Document().ImportImageFile(source, true, true);
  EXPECT_EQ(second.WorkingPath, first.WorkingPath);
  EXPECT_EQ(testsupport::ReadFileBytes(first.WorkingPath), "already there");
  EXPECT_EQ(Document().ImageRegistry().Entries().size(), 1u);

  // Kept names: the source's own, without an undo copy's prefix; found on disk in any case.
  testsupport::WriteFileBytes(Document().GetImaSrcDir() / "RIVER.JPG", "old copy");
  const auto kept = Document().ImportImageFile(Source("UNDO_river.jpg", "new"), true, false);
  EXPECT_EQ(fs::path(kept.WorkingPath).filename(), "river.jpg");
  EXPECT_EQ(testsupport::ReadFileBytes(Document().GetImaSrcDir() / "RIVER.JPG"), "old copy");
  // The existing RIVER.JPG satisfied the search, so nothing was written, and the path returned has
  // a spelling that the case-sensitive disk does not hold.
  EXPECT_FALSE(fs::exists(kept.WorkingPath));
  EXPECT_FALSE(Document().IsWorkingFileName(kept.WorkingPath)) << "it lost the prefix";
  const auto own = Document().ImportImageFile(Source("lake.JPG", JpegIn(JCS_RGB)), true, false);
  EXPECT_EQ(fs::path(own.WorkingPath).filename(), "lake.jpg");
  EXPECT_TRUE(Document().IsWorkingFileName(own.WorkingPath));
}

TEST_F(ImageImport, FailuresAreToldInTheErrorTextAndNeverRaised) {
  const std::string missing = (Photos() / "missing.jpg").string();
  const auto image = Document().ImportImageFile(missing, true, false);
  // The text up to the colon is fixed and names the target, not the source. What follows is the
  // reason of the failure, which only has to be there.
  const std::string prefix = "Error al copiar el fichero \"" + image.WorkingPath + "\": ";
  EXPECT_EQ(image.ErrorText.substr(0, prefix.size()), prefix);
  EXPECT_GT(image.ErrorText.size(), prefix.size());
  EXPECT_EQ(*Document().ImageRegistry().WorkNameRecorded(missing), "missing.jpg")
      << "the working name stays recorded";

  // Neither path ends in a usable file name, once with forward slashes and once with backslashes.
  // Each must give an error text, and nothing may appear in the working folder.
  for (const char* unnamed : {"/photos/..", "C:\\fotos\\."})
    EXPECT_NE(Document().ImportImageFile(unnamed, true, false).ErrorText, "") << unnamed;
  EXPECT_TRUE(fs::is_empty(Document().GetImaSrcDir()));
}

// The calls of a working copy, bytes or re-encoded: it is never synced (see the next test).
constexpr TFailingOps::TStep kWorkingCopySteps[] = {TFailingOps::kOpen, TFailingOps::kWrite,
                                                    TFailingOps::kRename};

TEST_F(ImageImport, AFailedWriteLeavesNoWorkingFileBehind) {
  const std::string copied = Source("copied.JPG", JpegIn(JCS_RGB));
  const std::string converted = Source("converted.BMP", BmpBytes());
  for (const std::string& source : {copied, converted}) {
    for (auto step : kWorkingCopySteps) {
      SCOPED_TRACE(source + " at step " + std::to_string(step));
      TFailingOps ops(step);
      // The failing operations are in force for this pass alone. The sources were written before
      // the loops, and the last import of the test runs after the injection has ended.
      platform::TScopedFileOps scoped(ops);
      const auto image = Document().ImportImageFile(source, true, true);
      EXPECT_NE(image.ErrorText.find("injected failure"), std::string::npos) << image.ErrorText;
      EXPECT_TRUE(fs::is_empty(Document().GetImaSrcDir()));
    }
  }
  // The same source failed three times above, so this also shows that an earlier failure is not
  // remembered against it.
  EXPECT_EQ(Document().ImportImageFile(copied, true, true).ErrorText, "") << "and works again";
}

// A working copy waits for no disk: the save that stores the photo in the project puts its bytes
// on disk, so the copy is made whole, under its name, without a sync; a large one too, and one
// re-encoded.
TEST_F(ImageImport, AWorkingCopyIsMadeWholeWithoutASync) {
  std::string large = JpegIn(JCS_RGB);
  // The 3 MiB of filler come after the end of the JPEG image, so the header still reads as a plain
  // JPEG and the file is copied byte for byte, only much larger.
  large += std::string(3 << 20, '\x5A');
  const std::string source = Source("large.JPG", large);
  // Any sync during the imports would fail, and the failure would show in the error text. An empty
  // text thus proves that none was made.
  TFailingOps ops(TFailingOps::kSync);
  platform::TScopedFileOps scoped(ops);
  const auto converted =
      Document().ImportImageFile(Source("converted.BMP", BmpBytes()), true, true);
  EXPECT_EQ(converted.ErrorText, "");
  platform::TBitmap32 copy;
  foundation::LoadFileToBitmap32(converted.WorkingPath, copy, false);
  EXPECT_GT(copy.Width(), 0);
  const auto image = Document().ImportImageFile(source, true, true);
  EXPECT_EQ(image.ErrorText, "");
  EXPECT_EQ(testsupport::ReadFileBytes(image.WorkingPath), large);
  EXPECT_EQ(std::distance(fs::directory_iterator(Document().GetImaSrcDir()), {}), 2)
      << "the two copies; no temporary file stays";
}

// The imports a run of loads will make, made ahead on a pool: the names recorded in the loads'
// order, each photo copied or re-encoded once, and the loads that follow copy nothing more.
TEST_F(ImageImport, ImportsAheadAreTheImportsTheLoadsMakeOneAtATime) {
  const std::string plain = JpegIn(JCS_RGB);
  const std::vector<std::string> sources = {
      Source("plain.JPG", plain), Source("cmyk.JPG", JpegIn(JCS_CMYK)),
      Source("pic.BMP", BmpBytes()), (Photos() / "missing.jpg").string()};
  std::vector<std::string> files = sources;
  // The list now reads plain, cmyk, plain, bmp, missing. The repeated photo must add no second
  // entry and must not disturb the order of the others.
  files.insert(files.begin() + 2, sources[0]);
  foundation::TWorkerPool pool(4);
  Document().ImportAhead(files, true, pool);
  // The copies are made on the pool's threads, so the working folder may be examined only after
  // this wait.
  pool.Wait();
  const auto& entries = Document().ImageRegistry().Entries();
  ASSERT_EQ(entries.size(), sources.size());
  for (size_t i = 0; i < sources.size(); ++i) EXPECT_EQ(entries[i].first, sources[i]);
  std::vector<fs::path> copies;
  for (const auto& entry : fs::directory_iterator(Document().GetImaSrcDir()))
    copies.push_back(entry.path());
  ASSERT_EQ(copies.size(), 3u) << "a photo chosen twice is copied once; none of a missing one";
  // The recorded name need not carry the extension of the file on disk, so it is replaced by .jpg
  // here, and further down the stems alone are compared.
  const fs::path copied =
      Document().GetImaSrcDir() / fs::path(entries[0].second).replace_extension(".jpg");
  const fs::path reencoded =
      Document().GetImaSrcDir() / fs::path(entries[1].second).replace_extension(".jpg");
  EXPECT_EQ(testsupport::ReadFileBytes(copied), plain);
  EXPECT_EQ(testsupport::ReadFileBytes(reencoded).substr(0, 2), "\xFF\xD8");
  EXPECT_NE(testsupport::ReadFileBytes(reencoded), JpegIn(JCS_CMYK));

  // The marker text replaces every copy, so a load that copied or re-encoded again would betray
  // itself by other contents.
  for (const fs::path& copy : copies) testsupport::WriteFileBytes(copy, "made ahead");
  for (size_t i = 0; i < sources.size(); ++i) {
    SCOPED_TRACE(sources[i]);
    const auto image = Document().ImportImageFile(sources[i], true, true);
    EXPECT_EQ(fs::path(image.WorkingPath).stem(), fs::path(entries[i].second).stem());
    if (i == 3) {
      EXPECT_NE(image.ErrorText, "") << "the load tells what the import ahead kept quiet";
      continue;
    }
    EXPECT_EQ(image.ErrorText, "");
    EXPECT_EQ(testsupport::ReadFileBytes(image.WorkingPath), "made ahead");
  }
  // The variable refers to the registry itself, so this size includes whatever the loads might
  // have added.
  EXPECT_EQ(entries.size(), sources.size());
}

// A copy that fails ahead is left to the load, which makes it again or tells why.
TEST_F(ImageImport, AnImportThatFailsAheadIsMadeByItsLoad) {
  const std::string source = Source("copied.JPG", JpegIn(JCS_RGB));
  for (auto step : kWorkingCopySteps) {
    SCOPED_TRACE(step);
    {
      TFailingOps ops(step);
      platform::TScopedFileOps scoped(ops);
      // The pool is declared last and so destroyed first, before the failing operations are taken
      // away. The block ends before the load, which therefore runs on the ordinary ones.
      foundation::TWorkerPool pool(2);
      Document().ImportAhead({source}, true, pool);
      pool.Wait();
    }
    EXPECT_TRUE(fs::is_empty(Document().GetImaSrcDir()));
    const auto image = Document().ImportImageFile(source, true, true);
    EXPECT_EQ(image.ErrorText, "");
    EXPECT_EQ(testsupport::ReadFileBytes(image.WorkingPath), JpegIn(JCS_RGB));
    // Without this the next step would find the target in place, and the import ahead would have
    // nothing to copy and so nothing to fail at.
    fs::remove(image.WorkingPath);
  }
}

TEST_F(ImageImport, APhotoIsLoadedTurnedAndCroppedToTheFramesShapeInItsMiddle) {
  struct Case {
    int Rotation;
    int QuarterTurns;  // -1: none asked
    float SourceWidth, SourceHeight;
    float InitX, InitY;
  };
  // A 32 x 16 photo in a square frame: the middle square of the photo.
  const Case cases[] = {{0, -1, 32, 16, 0.25f, 0},
                        {90, 1, 16, 32, 0, 0.25f},
                        {180, 2, 32, 16, 0.25f, 0},
                        {270, 3, 16, 32, 0, 0.25f},
                        {45, -1, 32, 16, 0.25f, 0}};
  // The crop start is a fraction of the photo's size after turning. For 32 x 16 in a square frame
  // the middle 16 x 16 starts at (32 - 16) / 2 = 8, and 8 / 32 = 0.25. Turned by 90 degrees the
  // photo is 16 x 32, so the 0.25 moves to Y. An angle of 45 is no quarter turn and asks for none.
  const std::string source = Source("photo.jpg", JpegIn(JCS_RGB));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Rotation);
    TFakePhotoFrame frame(50, 50);
    Document().LoadPhotoIntoFrame(frame, source, false, c.Rotation);
    EXPECT_EQ(frame.Placeholders, 0);
    EXPECT_EQ(frame.Source, frame.File);
    EXPECT_EQ(fs::path(frame.File).parent_path(), Document().GetImaSrcDir());
    EXPECT_EQ(frame.Rotation, c.QuarterTurns);
    EXPECT_EQ(frame.SourceWidth, c.SourceWidth);
    EXPECT_EQ(frame.SourceHeight, c.SourceHeight);
    EXPECT_FLOAT_EQ(frame.InitX, c.InitX);
    EXPECT_FLOAT_EQ(frame.InitY, c.InitY);
  }
  // The frame is ten times as wide as high, so the crop takes the full width of 32 and a height of
  // 3.2. It starts at (16 - 3.2) / 2 = 6.4, which is 0.4 of the height.
  TFakePhotoFrame wide(100, 10);
  Document().LoadPhotoIntoFrame(wide, source, false, 0);
  EXPECT_FLOAT_EQ(wide.InitX, 0);
  EXPECT_FLOAT_EQ(wide.InitY, (16 - 3.2f) / 2 / 16);
}

// The photo frame itself: it registers as the copy's user, keeps the turn in its history and
// shows the placeholder for a photo it cannot read.
TEST_F(ImageImport, ARealFrameShowsTheTurnedCopyOrThePlaceholder) {
  albumtest::AddPages(Document(), {"P"});
  // Design mode is a static setting shared by all frames, so the end of the test switches it back
  // on for the tests that follow.
  TBitmapShape::SetDesignMode(false);
  auto owned = std::make_unique<TBitmapShape>();
  TBitmapShape& frame = *owned;
  Document().GetPage(0)->AddShape(std::move(owned));
  frame.SetDocBounds(0, 0, 50, 50);
  // After a turn of 90 degrees the picture width is still 32 while the source width is 16, the
  // upright value. The crop start follows the turned size, hence 0.25 in Y.
  Document().LoadPhotoIntoFrame(frame, Source("photo.jpg", JpegIn(JCS_RGB)), false, 90);
  EXPECT_FALSE(frame.GetEmpty());
  EXPECT_EQ(frame.PictureWidth(), 32);
  EXPECT_EQ(frame.RotateHistoricText(), "1@");
  EXPECT_EQ(frame.SrcWidth(), 16);
  EXPECT_FLOAT_EQ(frame.InitY(), 0.25f);
  const std::string work = fs::path(frame.FileName()).filename().string();
  ASSERT_NE(Document().ImageRegistry().UsersOf(work), nullptr);
  EXPECT_EQ(Document().ImageRegistry().UsersOf(work)->size(), 1u);

  // The new photo is copied but cannot be decoded. The frame must also let go of the former copy,
  // so the registry no longer lists users for it.
  Document().LoadPhotoIntoFrame(frame, Source("broken.jpg", "not a picture"), false, 0);
  EXPECT_TRUE(frame.GetEmpty());
  EXPECT_NE(frame.FileName().find(TBitmapShape::kPlaceholderMark), std::string::npos);
  EXPECT_EQ(Document().ImageRegistry().UsersOf(work), nullptr);
  TBitmapShape::SetDesignMode(true);
}

TEST_F(ImageImport, APhotoThatCannotBeLoadedLeavesTheFrameEmptyWithoutACrop) {
  struct Case {
    const char* Name;
    std::string Bytes;
    float FrameWidth;
  };
  const Case cases[] = {{"broken.jpg", "not a picture", 50},  // the copy works, the load fails
                        {"missing.jpg", "", 50},              // the copy fails
                        {"good.jpg", JpegIn(JCS_RGB), 0}};    // a frame without a size
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A case without bytes gets no file on disk, only a path, so that the copy itself fails.
    const std::string source =
        c.Bytes.empty() ? (Photos() / c.Name).string() : Source(c.Name, c.Bytes);
    TFakePhotoFrame frame(c.FrameWidth, 50);
    EXPECT_NO_THROW(Document().LoadPhotoIntoFrame(frame, source, false, 90));
    // A frame of width 0 is given a good photo, so no placeholder is due; but a crop would need
    // its proportions, and none may be set from a zero size.
    EXPECT_EQ(frame.Placeholders, c.FrameWidth == 0 ? 0 : 1);
    EXPECT_EQ(frame.Crops, 0) << "no crop from a zero size";
  }
}

TEST_F(ImageImport, TheLastUnusedCopyIsDeletedUnlessAnotherFrameTookIt) {
  const std::string source = Source("sea.jpg", JpegIn(JCS_RGB));
  TFakePhotoFrame a, b;
  Document().LoadPhotoIntoFrame(a, source, false, 0);
  Document().LoadPhotoIntoFrame(b, source, false, 0);
  Document().RegisterImageUser(a);
  Document().RegisterImageUser(b);
  const std::string work = fs::path(a.File).filename().string();
  ASSERT_NE(Document().UsersOfImage(work), nullptr);
  EXPECT_EQ(Document().GetImageUsers(source, true), Document().UsersOfImage(work));
  EXPECT_EQ(Document().GetImageUsers((Photos() / "SEA.*").string(), true),
            Document().UsersOfImage(".jpg"))
      << "a pattern matches the disk in any case";
  // The exception is caught by hand because the message is compared too; the failure after the
  // call reports the case in which nothing was thrown.
  try {
    Document().GetImageUsers((Photos() / "lake.jpg").string(), true);
    ADD_FAILURE() << "no error for a missing file";
  } catch (const EAlbumError& e) {
    EXPECT_EQ(std::string(e.what()),
              "No se encontró el fichero " + (Photos() / "lake.jpg").string());
  }

  // The request to delete takes effect only when no user is left. Here b remains, so the file has
  // to stay.
  Document().UnregisterImageUser(a, true);
  EXPECT_TRUE(fs::exists(b.File)) << "b still shows it";
  // A direct request to delete must respect the remaining user in the same way.
  Document().DeleteUnusedImage(work);
  EXPECT_TRUE(fs::exists(b.File));
  // With b gone the copy has no user left, so the file, its user list and its source name must all
  // disappear together.
  Document().UnregisterImageUser(b, true);
  EXPECT_FALSE(fs::exists(b.File));
  EXPECT_EQ(Document().UsersOfImage(work), nullptr);
  EXPECT_EQ(Document().SourceNameOf(work), "") << "the source mapping goes with the copy";
}

}  // namespace
}  // namespace album
