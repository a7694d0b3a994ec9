/*
 * Exercises the registry of raster formats and the TdtpImageFiler that picks one for a file or
 * stream. A filer is given a file name, or an extension and a stream, then loads or saves and
 * reports the bytes used. Files whose extension is unlisted or whose content check fails are
 * probed in registry order; streams with an unlisted extension are refused. The registry is shared
 * by all tests, so the fixture registers the formats again before each one and relies on repeated
 * registration replacing entries.
 */
#include "engine/raster/dtp_image_filer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../raster_test_images.h"
#include "engine/raster/bmp_codec.h"
#include "engine/raster/dtp_bmp_format.h"
#include "engine/raster/dtp_jpg_format.h"
#include "engine/raster/dtp_png_format.h"
#include "engine/raster/raster_error.h"
#include "engine/raster/raster_formats.h"
#include "engine/raster/raster_registry.h"
#include "engine/raster/tif_image.h"
#include "platform/file_stream.h"
#include "platform/memory_stream.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

using engine::ERasterError;
using engine::RasterClassOf;
using engine::TdtpImageFiler;
using platform::TBitmap32;
using platform::TMemoryStream;

// A format that checks content: it accepts only streams that start with "CHK".
class TCheckedFormat : public engine::TdtpRaster {
 public:
  // The name that the tests read back through RasterClass().ClassName to see which format was
  // chosen.
  static constexpr const char* kClassName = "TCheckedFormat";
  TCheckedFormat() : TdtpRaster(RasterClassOf<TCheckedFormat>()) {}
  // Peeks at three bytes and puts the position back, so that a following load starts where the
  // check did. A null stream or a short read counts as no match.
  static bool CanLoadStream(platform::TStream* stream) {
    if (!stream) return false;
    const int64_t start = stream->Position();
    char magic[3] = {};
    const bool ok = stream->Read(magic, 3) == 3 && std::string(magic, 3) == "CHK";
    stream->SetPosition(start);
    return ok;
  }
  // Skips just the three bytes of the mark and makes a 1 by 1 picture, which gives the byte count
  // a known value of 3. Page and size limit are ignored.
  void LoadFromStream(platform::TStream& stream, TBitmap32& bitmap, int,
                      platform::TPoint) override {
    stream.Seek(3, platform::TSeekOrigin::soCurrent);
    bitmap.SetSize(1, 1);
  }
};

// A registered format that can do nothing by itself.
class TBareFormat : public engine::TdtpRaster {
 public:
  static constexpr const char* kClassName = "TBareFormat";
  // Overrides nothing, so each operation falls through to the defaults of TdtpRaster.
  TBareFormat() : TdtpRaster(RasterClassOf<TBareFormat>()) {}
};

// Never registered.
class TLoose : public engine::TdtpRaster {
 public:
  static constexpr const char* kClassName = "TLoose";
  TLoose() : TdtpRaster(RasterClassOf<TLoose>()) {}
};

class RasterRegistry : public testing::Test {
 protected:
  // Runs before each test. The real formats are registered first and so come before the two test
  // formats in probing order, and a test that changed an entry does not affect the next one.
  void SetUp() override {
    engine::RegisterRasterFormats();
    engine::RegisterRasterFormat(RasterClassOf<TCheckedFormat>(), "Checked", ".chk;", 15);
    engine::RegisterRasterFormat(RasterClassOf<TBareFormat>(), "Bare", ".bare;", 8);
  }
  testsupport::TempDir dir;
};

TEST_F(RasterRegistry, HoldsTheFormatsInOrderWithTheirFlags) {
  // The start-up order and flag words; formats of other units may sit between these.
  const std::vector<std::pair<std::string, uint16_t>> table = {
      {"TdtpBmpFormat", 15}, {"TdtpJpgFormat", 3615}, {"THckImage", 111}, {"TdtpPngFormat", 79},
      {"TJNGImage", 75},     {"TMNGImage", 75},       {"TJ2KImage", 10},  {"TTifImage", 8291}};
  const auto& formats = engine::RasterFormats();
  // An ASSERT, because the two lines below index into the list.
  ASSERT_GE(formats.size(), 4u);
  EXPECT_EQ(formats[0].ClassName, "TdtpBmpFormat");
  EXPECT_EQ(formats[1].Extensions, ".jpg;.jp;.jpeg;");
  size_t next = 0;
  for (const auto& holder : formats) {
    const auto found = std::find_if(table.begin(), table.end(), [&](const auto& entry) {
      return entry.first == holder.ClassName;
    });
    if (found == table.end()) break;  // the test's own formats follow
    // next is the lowest table row still allowed. An entry found below it is out of order or
    // repeated; rows may be skipped, so a listed format can be absent.
    EXPECT_GE(static_cast<size_t>(found - table.begin()), next) << holder.ClassName;
    EXPECT_EQ(holder.Flags, found->second) << holder.ClassName;
    next = static_cast<size_t>(found - table.begin()) + 1;
  }
  // next gets here only if the last row of the table, TTifImage, was met.
  EXPECT_EQ(next, table.size()) << "TIFF comes last";
  EXPECT_EQ(engine::RasterFormatFlags(RasterClassOf<engine::TTifImage>()), 8291);
  EXPECT_EQ(engine::TdtpJpgFormat().Flags(), 3615);
  EXPECT_EQ(engine::TdtpJpgFormat().Quality(), 90);
}

TEST_F(RasterRegistry, FindsWholeExtensionsWithoutRegardToCase) {
  struct Case {
    const char* Name;
    const engine::TRasterClass* Class;
  };
  // A match needs the whole extension: .pg and .jpgx are refused though they resemble .jpg, and a
  // dot in a directory name does not count. Classes are compared by address, so RasterClassOf has
  // to give the same object each time.
  const Case cases[] = {{"photo.JPEG", &RasterClassOf<engine::TdtpJpgFormat>()},
                        {"a.b/photo.jp", &RasterClassOf<engine::TdtpJpgFormat>()},
                        {"x.Tif", &RasterClassOf<engine::TTifImage>()},
                        {"x.dib", &RasterClassOf<engine::TdtpBmpFormat>()},
                        {"x.pg", nullptr},
                        {"x.jpgx", nullptr},
                        {"noextension", nullptr},
                        {"dir.jpg/file", nullptr}};
  for (const Case& c : cases) EXPECT_EQ(engine::RasterClassForFile(c.Name), c.Class) << c.Name;
}

TEST_F(RasterRegistry, RegisteringAgainReplacesTheEntryInPlace) {
  const size_t count = engine::RasterFormats().size();
  // The extensions are stored in lower case. As BMP stands before JPEG in the list, claiming .jpg
  // here takes that extension away from the JPEG format.
  engine::RegisterRasterFormat(RasterClassOf<engine::TdtpBmpFormat>(), "Bitmaps", ".BMP;.JPG;", 15);
  EXPECT_EQ(engine::RasterFormats().size(), count);
  EXPECT_EQ(engine::RasterFormats()[0].Extensions, ".bmp;.jpg;");
  EXPECT_EQ(engine::RasterClassForFile("a.jpg"), &RasterClassOf<engine::TdtpBmpFormat>());
  // Registering the standard set again restores the BMP entry and gives .jpg back to its format.
  engine::RegisterRasterFormats();
  EXPECT_EQ(engine::RasterClassForFile("a.jpg"), &RasterClassOf<engine::TdtpJpgFormat>());
}

TEST_F(RasterRegistry, UnregisteredClassesHaveNoFlags) {
  EXPECT_EQ(TLoose().Flags(), 0);
  // One page is the default for a format that does not count pages itself.
  EXPECT_EQ(TLoose().PageCount(), 1);
  TBitmap32 bitmap;
  TMemoryStream stream;
  EXPECT_THROW(TLoose().LoadFromFile(dir / "x", bitmap, 0, {}), ERasterError);
  try {
    TLoose().LoadFromStream(stream, bitmap, 0, {});
    FAIL();
  } catch (const ERasterError& e) {
    EXPECT_STREQ(e.what(), "Loading from stream is not implemented");
  }
}

TEST_F(RasterRegistry, FilerLoadsAndSavesByFileName) {
  const TBitmap32 picture = rastertest::Gradient(30, 20, 0x80);
  // The upper-case name also passes through the lookup, so saving and loading by name must ignore
  // case.
  for (const char* name : {"a.bmp", "a.PNG", "a.jpeg"}) {
    TdtpImageFiler saver;
    saver.SetFileName(dir / name);
    saver.SaveBitmap(&picture);
    // After a save the byte count has to equal the size of the finished file.
    EXPECT_EQ(saver.ByteCount(), static_cast<int64_t>(std::filesystem::file_size(dir / name)));

    TdtpImageFiler loader;
    loader.SetFileName(dir / name);
    TBitmap32 loaded;
    loader.LoadBitmap(&loaded);
    EXPECT_EQ(loader.ByteCount(), saver.ByteCount()) << name;
    EXPECT_EQ(loader.PageCount(), 1);
    EXPECT_EQ(loaded.Width(), 30);
    // JPEG is lossy, so its limit of 255 accepts whatever pixel values come back and just the size
    // counts; BMP and PNG have to return the picture exactly, alpha included.
    EXPECT_LE(rastertest::MaxChannelDifference(loaded, picture),
              std::string(name) == "a.jpeg" ? 255 : 0)
        << name;
  }
}

TEST_F(RasterRegistry, FilerWorksOnTheCallersStreamFromItsPosition) {
  TMemoryStream stream;
  // Six bytes of other data come first, so the filer must start at the current position and leave
  // them out of its byte count.
  stream.WriteBuffer("prefix", 6);
  TdtpImageFiler saver;
  saver.SetExtension(".bmp");
  saver.SetStream(&stream);
  const TBitmap32 picture = rastertest::Gradient(5, 4);
  saver.SaveBitmap(&picture);
  EXPECT_EQ(saver.ByteCount(), stream.Size() - 6);

  // Back to the first byte of the picture; after saving, the position is at its end and nothing
  // would be left to read.
  stream.SetPosition(6);
  TBitmap32 loaded;
  engine::LoadRasterStream(stream, ".BMP", loaded, 0, {0, 0});
  EXPECT_EQ(rastertest::MaxChannelDifference(loaded, picture), 0);
  EXPECT_EQ(stream.Position(), stream.Size());
}

TEST_F(RasterRegistry, ContentCheckRunsWhereTheLoadStarts) {
  TMemoryStream stream;
  stream.WriteBuffer("xxCHK", 5);
  // The mark CHK begins at byte 2. A check made from byte 0 would see xxC and turn the format
  // down.
  stream.SetPosition(2);
  TdtpImageFiler filer;
  filer.SetExtension(".chk");
  filer.SetStream(&stream);
  TBitmap32 bitmap;
  filer.LoadBitmap(&bitmap);
  EXPECT_STREQ(filer.Raster()->RasterClass().ClassName, "TCheckedFormat");
  // Only the bytes from position 2 onwards count, not the two in front.
  EXPECT_EQ(filer.ByteCount(), 3);
}

TEST_F(RasterRegistry, UnlistedOrFailedCheckFilesAreProbedAndEndAtTheBmpReader) {
  // The content would suit TCheckedFormat, but its extension is not listed, so probing goes
  // through the registry and stops at BMP before reaching it.
  testsupport::WriteFileBytes(dir / "data.xyz", "CHK...");
  testsupport::WriteFileBytes(dir / "plain", "not a picture");
  // The extension is known here but the content check says no, which leads to the same probing as
  // an unknown extension.
  testsupport::WriteFileBytes(dir / "fake.chk", "not checked data");
  TBitmap32 bitmap;
  {
    TdtpImageFiler filer;
    filer.SetFileName(dir / "data.xyz");
    EXPECT_THROW(filer.LoadBitmap(&bitmap), engine::EInvalidGraphic)
        << "BMP, registered first, takes any file";
    EXPECT_STREQ(filer.Raster()->RasterClass().ClassName, "TdtpBmpFormat");
  }
  for (const char* name : {"plain", "fake.chk"}) {
    TdtpImageFiler filer;
    filer.SetFileName(dir / name);
    try {
      filer.LoadBitmap(&bitmap);
      FAIL() << name;
    } catch (const engine::EInvalidGraphic& e) {
      EXPECT_STREQ(e.what(), "Bitmap image is not valid");
    }
  }
}

// Unlike files, streams are not probed: CHK would pass the content check of TCheckedFormat, yet
// the unlisted extension alone decides.
TEST_F(RasterRegistry, StreamsWithoutAKnownExtensionAreUnknown) {
  TMemoryStream stream;
  stream.WriteBuffer("CHK", 3);
  for (const char* extension : {".xyz", ""}) {
    stream.SetPosition(0);
    TBitmap32 bitmap;
    try {
      engine::LoadRasterStream(stream, extension, bitmap, 0, {});
      FAIL() << extension;
    } catch (const ERasterError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Unknown raster format \"") + extension + "\"");
    }
  }
}

TEST_F(RasterRegistry, SavingFailsClearlyForFormatsThatCannot) {
  const TBitmap32 picture = rastertest::Gradient(2, 2);
  struct Case {
    const char* Name;
    const char* Message;
  };
  // TIFF is registered but cannot be written, and .xyz is not registered; both give the same
  // message. The bare format gets as far as the raster's own save, which reports that it is not
  // implemented.
  const Case cases[] = {{"a.tif", "Cannot save format \".tif\""},
                        {"a.xyz", "Cannot save format \".xyz\""},
                        {"a.bare", "Method not implemented"}};
  for (const Case& c : cases) {
    TdtpImageFiler filer;
    filer.SetFileName(dir / c.Name);
    try {
      filer.SaveBitmap(&picture);
      FAIL() << c.Name;
    } catch (const ERasterError& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
    // A refused save must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / c.Name));
  }
  TdtpImageFiler filer;
  EXPECT_THROW(filer.SaveBitmap(nullptr), ERasterError);
  EXPECT_THROW(filer.LoadBitmap(nullptr), ERasterError);
}

TEST_F(RasterRegistry, SingleFileFormatsRefuseOtherPages) {
  TMemoryStream stream;
  engine::SaveBmpToStream(stream, rastertest::Gradient(2, 2));
  // Page numbers start at 0, so a single picture has no page 1, and a negative number is refused
  // in the same way.
  for (int page : {1, -1}) {
    // Rewinds for each page, as the attempt before may have moved the position.
    stream.SetPosition(0);
    TBitmap32 bitmap;
    try {
      engine::LoadRasterStream(stream, ".bmp", bitmap, page, {});
      FAIL();
    } catch (const ERasterError& e) {
      EXPECT_STREQ(e.what(), "Requested non-existing page");
    }
  }
}

TEST_F(RasterRegistry, DefaultLimitIs4000Square) {
  TdtpImageFiler filer;
  EXPECT_EQ(filer.MaxWidth(), 4000);
  EXPECT_EQ(filer.MaxHeight(), 4000);
  EXPECT_EQ(filer.PageIndex(), 0);
}

TEST_F(RasterRegistry, AFailedSaveLeavesTheOldFile) {
  testsupport::WriteFileBytes(dir / "keep.jpg", "old contents");
  // A bitmap without pixels makes the save fail after the file name is already set to an existing
  // file.
  const TBitmap32 empty;
  TdtpImageFiler filer;
  filer.SetFileName(dir / "keep.jpg");
  // The type of the exception is left open; what matters is that the old contents are still there
  // afterwards.
  EXPECT_ANY_THROW(filer.SaveBitmap(&empty));
  EXPECT_EQ(testsupport::ReadFileBytes(dir / "keep.jpg"), "old contents");
}

}  // namespace
