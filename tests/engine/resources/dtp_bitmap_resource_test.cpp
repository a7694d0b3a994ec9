/*
 * Checks that a bitmap resource keeps its decoded picture and its encoded bytes in step, and which
 * format those bytes end up in. The first fixture writes real pictures to a temporary folder,
 * loads or sets them, and compares file name, leading bytes and pixels. The second one stores its
 * picture in a probe format that records, in static members, how often it encoded and whether the
 * thread held the resource lock. Those statics outlive a single test, so the fixture resets the
 * count after its own load.
 */
#include "engine/resources/dtp_bitmap_resource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "../raster_test_images.h"
#include "../resource_test_support.h"
#include "engine/raster/dtp_image_filer.h"
#include "engine/raster/dtp_png_format.h"
#include "engine/raster/raster_error.h"
#include "engine/raster/raster_formats.h"
#include "engine/raster/raster_registry.h"
#include "engine/resources/dtp_resource_thread.h"
#include "platform/memory_stream.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::TdtpBitmapResource;
using engine::TdtpResourceStorage;
using platform::TBitmap32;
using resourcetest::StreamText;

// The length is passed because the signature contains zero bytes; built from the bare literal, the
// string would end after the "H".
const std::string kHckSignature("H\0C\0K\0", 6);
const std::string kPngSignature("\x89PNG", 4);

// A text shorter than the prefix compares as different, so a truncated or empty stream gives false
// and does not throw.
bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The sizes are compared first, so the channel comparison runs only on pictures of equal
// dimensions.
bool SamePixels(const TBitmap32& a, const TBitmap32& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         rastertest::MaxChannelDifference(a, b) == 0;
}

class BitmapResource : public testing::Test {
 protected:
  void SetUp() override { engine::RegisterRasterFormats(); }

  // The extension in the name decides what the tests get: "photo.png" yields PNG bytes,
  // "photo.jp2" a JPEG 2000 picture.
  fs::path SavePicture(const std::string& name, const TBitmap32& picture) {
    engine::TdtpImageFiler saver;
    saver.SetFileName(dir / name);
    saver.SaveBitmap(&picture);
    return dir / name;
  }

  testsupport::TempDir dir;
  const TBitmap32 picture = rastertest::Gradient(40, 30);
};

TEST_F(BitmapResource, SetBitmapOnAnEmptyResourceGivesHck) {
  TdtpBitmapResource resource;
  resource.SetBitmap(&picture);
  EXPECT_EQ(resource.FileName(), ".hck");
  EXPECT_TRUE(StartsWith(StreamText(resource), kHckSignature));  // flushed on the change
  ASSERT_NE(resource.GetBitmap(), nullptr);
  // The resource holds a picture of its own, so the caller's bitmap is not the one that later
  // edits through GetBitmap reach.
  EXPECT_NE(resource.GetBitmap(), &picture);
  EXPECT_TRUE(SamePixels(*resource.GetBitmap(), picture));

  resource.SetBitmap(nullptr);
  EXPECT_EQ(resource.GetBitmap(), nullptr);
  EXPECT_TRUE(resource.IsEmpty());
}

// 1000 x 500 pixels at four bytes each give 2000000; with no picture the size is 0.
TEST_F(BitmapResource, ObjectSizeIsFourBytesAPixel) {
  TdtpBitmapResource resource;
  EXPECT_EQ(resource.GetObjectSize(), 0);
  const TBitmap32 large(1000, 500);
  resource.SetBitmap(&large);
  EXPECT_EQ(resource.GetObjectSize(), 2000000);
}

TEST_F(BitmapResource, APngStaysPngWhenChanged) {
  TdtpBitmapResource resource;
  resource.LoadFromFile(SavePicture("photo.png", picture));
  EXPECT_TRUE(StartsWith(StreamText(resource), kPngSignature));
  TBitmap32* bitmap = resource.GetBitmap();
  ASSERT_NE(bitmap, nullptr);
  EXPECT_TRUE(SamePixels(*bitmap, picture));
  // Writing through the pointer tells the resource nothing; MarkBitmapChanged has to follow before
  // the encoded bytes reflect the edit.
  bitmap->Bits()[0] = 0xFF123456;
  resource.MarkBitmapChanged();
  EXPECT_EQ(resource.GetExtension(), ".png");
  EXPECT_TRUE(StartsWith(StreamText(resource), kPngSignature));
  // Reading the pixel after a release checks that the edit reached the encoded bytes and not just
  // the decoded picture.
  resource.ReleaseMemory();
  EXPECT_EQ(resource.GetBitmap()->Bits()[0], 0xFF123456u);
}

// Loading alone leaves the file's bytes untouched, even after decoding. The first change forces an
// encoding, and as this format cannot supply one the resource switches to .hck, extension
// included.
TEST_F(BitmapResource, AFormatWithoutAStreamEncoderKeepsItsBytesUntilChanged) {
  TdtpBitmapResource resource;
  const fs::path file = SavePicture("photo.jng", picture);
  resource.LoadFromFile(file);
  EXPECT_EQ(StreamText(resource), testsupport::ReadFileBytes(file));
  ASSERT_NE(resource.GetBitmap(), nullptr);
  resource.MarkBitmapChanged();
  EXPECT_EQ(resource.GetExtension(), ".hck");
  EXPECT_TRUE(StartsWith(StreamText(resource), kHckSignature));
}

TEST_F(BitmapResource, Jpeg2000AndUnregisteredFormatsBecomeHckOnLoad) {
  // The extension is one no format is registered for, while the content stays a valid BMP.
  fs::rename(SavePicture("photo.bmp", picture), dir / "bmp.xyz");  // decoded from the file
  for (const fs::path& file : {SavePicture("photo.jp2", picture), dir / "bmp.xyz"}) {
    TdtpBitmapResource resource;
    resource.LoadFromFile(file);
    // Only the extension is replaced: the folder and stem of the source path stay in the
    // resource's name.
    EXPECT_EQ(resource.FileName(), fs::path(file).replace_extension(".hck").string());
    EXPECT_TRUE(StartsWith(StreamText(resource), kHckSignature)) << file;
    ASSERT_NE(resource.GetBitmap(), nullptr);
    EXPECT_EQ(resource.GetBitmap()->Width(), 40);
  }
}

// Unlike the embedded load above, external storage leaves the JPEG 2000 name alone. After the
// release the load state is 0, so the second GetBitmap has to go back to the file.
TEST_F(BitmapResource, AnExternalJpeg2000KeepsItsFileAsTheSource) {
  const fs::path file = SavePicture("photo.jp2", picture);
  pugi::xml_document document;
  pugi::xml_node node = document.append_child("Image");
  node.append_child("FileName").text().set(file.c_str());
  node.append_child("Storage").text().set("External");
  TdtpBitmapResource resource;
  resource.LoadFromXml(node);
  EXPECT_EQ(resource.GetBitmap()->Width(), 40);
  EXPECT_EQ(resource.FileName(), file.string());
  resource.ReleaseMemory();
  EXPECT_EQ(resource.GetLoadState(), 0);
  ASSERT_NE(resource.GetBitmap(), nullptr);
  EXPECT_EQ(resource.GetBitmap()->Height(), 30);
}

TEST_F(BitmapResource, AnUnregisteredExtensionIsStoredAsHck) {
  TdtpBitmapResource resource;
  resource.LoadFromBitmap(&picture, ".xyz");
  EXPECT_EQ(resource.FileName(), ".hck");
  EXPECT_TRUE(StartsWith(StreamText(resource), kHckSignature));
}

// Loading does not decode, so the bad bytes go unnoticed until GetBitmap. The failure leaves no
// half-made object behind, and all 64 bytes remain.
TEST_F(BitmapResource, ADecodingErrorPropagatesAndKeepsTheData) {
  TdtpBitmapResource resource;
  platform::TMemoryStream garbage(std::vector<uint8_t>(64, 0x55));
  resource.LoadFromStream(&garbage, ".png", 0);
  EXPECT_THROW(resource.GetBitmap(), std::runtime_error);
  EXPECT_EQ(resource.DecodedObject(), nullptr);
  EXPECT_EQ(resource.DataStream().Size(), 64);
}

TEST_F(BitmapResource, AssignCopiesThePicture) {
  TdtpBitmapResource source;
  source.LoadFromFile(SavePicture("photo.png", picture));
  TdtpBitmapResource copy;
  copy.Assign(source);
  EXPECT_EQ(copy.FileName(), source.FileName());
  ASSERT_NE(copy.GetBitmap(), nullptr);
  EXPECT_TRUE(SamePixels(*copy.GetBitmap(), picture));
}

// PNG pictures whose encoder notes whether its thread held the resource lock, and can change
// the picture while it encodes, as another thread's edit would.
class TLockProbeFormat : public engine::TdtpRaster {
 public:
  static constexpr const char* kClassName = "TLockProbeFormat";
  static constexpr const char* kExtension = ".lockprobe";
  TLockProbeFormat() : TdtpRaster(engine::RasterClassOf<TLockProbeFormat>()) {}

  static void Register() {
    engine::RegisterRasterFormat(engine::RasterClassOf<TLockProbeFormat>(), "Lock probe",
                                 ".lockprobe;", 79);
  }
  void LoadFromStream(platform::TStream& stream, TBitmap32& bitmap, int pageIndex,
                      platform::TPoint maxSize) override {
    FPng.LoadFromStream(stream, bitmap, pageIndex, maxSize);
  }
  void SaveToStream(platform::TStream& stream, const TBitmap32& bitmap) override {
    ++Encodings;
    EncodedUnderLock = engine::HoldsResourceLock();
    // The hook is emptied before it is called, so an encoding that the hook itself causes does not
    // run it again. This encoding then goes on with the bitmap it was given.
    if (auto change = std::exchange(WhileEncoding, nullptr)) change();
    FPng.SaveToStream(stream, bitmap);
  }

  // Static, because the tests never hold the format object that does the encoding; they can reach
  // it only through the class.
  static inline int Encodings = 0;
  static inline bool EncodedUnderLock = false;
  static inline std::function<void()> WhileEncoding;

 private:
  engine::TdtpPngFormat FPng;
};

// Uses the same encoder the probe delegates to, so stream contents can be compared byte for byte.
std::string PngOf(const TBitmap32& bitmap) {
  platform::TMemoryStream stream;
  engine::TdtpPngFormat().SaveToStream(stream, bitmap);
  return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

class BitmapResourceLock : public BitmapResource {
 protected:
  // The order matters: an extension that is not registered would be stored as .hck, so the probe
  // is registered before the load. The count is cleared last to leave out anything the load
  // encoded.
  void SetUp() override {
    BitmapResource::SetUp();
    TLockProbeFormat::Register();
    resource.LoadFromBitmap(&picture, TLockProbeFormat::kExtension);
    TLockProbeFormat::Encodings = 0;
  }
  TdtpBitmapResource resource;
  const TBitmap32 other = rastertest::Gradient(20, 10);
};

TEST_F(BitmapResourceLock, PictureChangesAreEncodedWithoutTheResourceLock) {
  resource.SetBitmap(&other);
  EXPECT_EQ(TLockProbeFormat::Encodings, 1);
  EXPECT_FALSE(TLockProbeFormat::EncodedUnderLock);
  EXPECT_EQ(StreamText(resource), PngOf(other));

  resource.GetBitmap()->Bits()[0] = 0xFF123456;
  // The expected picture is copied before the change is reported, so it is independent of what the
  // resource does next.
  const TBitmap32 changed = *resource.GetBitmap();
  resource.MarkBitmapChanged();
  EXPECT_EQ(TLockProbeFormat::Encodings, 2);
  EXPECT_FALSE(TLockProbeFormat::EncodedUnderLock);
  EXPECT_EQ(StreamText(resource), PngOf(changed));
}

// When the caller already holds the lock, the encoding happens inside it, before SetBitmap
// returns, and gives the same bytes as without it.
TEST_F(BitmapResourceLock, UnderACallersLockTheSameBytesAreEncodedThere) {
  engine::LockResources();
  resource.SetBitmap(&other);
  engine::UnlockResources();
  EXPECT_EQ(TLockProbeFormat::Encodings, 1);
  EXPECT_TRUE(TLockProbeFormat::EncodedUnderLock);
  EXPECT_EQ(StreamText(resource), PngOf(other));
}

// The hook edits the picture in the middle of the encoding that SetBitmap started. Two encodings
// take place, and the bytes that remain must be those of the edited picture, not of the one
// SetBitmap was given; the release then proves it by decoding them.
TEST_F(BitmapResourceLock, AChangeWhileEncodingIsWhatStays) {
  TLockProbeFormat::WhileEncoding = [this] {
    resource.GetBitmap()->Bits()[0] = 0xFF654321;
    resource.MarkBitmapChanged();
  };
  resource.SetBitmap(&other);
  EXPECT_EQ(TLockProbeFormat::Encodings, 2);
  TBitmap32 latest = other;
  latest.Bits()[0] = 0xFF654321;
  EXPECT_EQ(StreamText(resource), PngOf(latest));
  resource.ReleaseMemory();
  ASSERT_NE(resource.GetBitmap(), nullptr);
  EXPECT_EQ(resource.GetBitmap()->Bits()[0], 0xFF654321u);
}

}  // namespace
