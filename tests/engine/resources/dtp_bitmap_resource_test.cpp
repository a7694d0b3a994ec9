#include "engine/resources/dtp_bitmap_resource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../raster_test_images.h"
#include "../resource_test_support.h"
#include "engine/raster/dtp_image_filer.h"
#include "engine/raster/raster_error.h"
#include "engine/raster/raster_formats.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::TdtpBitmapResource;
using engine::TdtpResourceStorage;
using platform::TBitmap32;
using resourcetest::StreamText;

const std::string kHckSignature("H\0C\0K\0", 6);
const std::string kPngSignature("\x89PNG", 4);

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool SamePixels(const TBitmap32& a, const TBitmap32& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         rastertest::MaxChannelDifference(a, b) == 0;
}

class BitmapResource : public testing::Test {
 protected:
  void SetUp() override { engine::RegisterRasterFormats(); }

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
  EXPECT_NE(resource.GetBitmap(), &picture);
  EXPECT_TRUE(SamePixels(*resource.GetBitmap(), picture));

  resource.SetBitmap(nullptr);
  EXPECT_EQ(resource.GetBitmap(), nullptr);
  EXPECT_TRUE(resource.IsEmpty());
}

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
  bitmap->Bits()[0] = 0xFF123456;
  resource.MarkBitmapChanged();
  EXPECT_EQ(resource.GetExtension(), ".png");
  EXPECT_TRUE(StartsWith(StreamText(resource), kPngSignature));
  resource.ReleaseMemory();
  EXPECT_EQ(resource.GetBitmap()->Bits()[0], 0xFF123456u);
}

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
  fs::rename(SavePicture("photo.bmp", picture), dir / "bmp.xyz");  // decoded from the file
  for (const fs::path& file : {SavePicture("photo.jp2", picture), dir / "bmp.xyz"}) {
    TdtpBitmapResource resource;
    resource.LoadFromFile(file);
    EXPECT_EQ(resource.FileName(), fs::path(file).replace_extension(".hck").string());
    EXPECT_TRUE(StartsWith(StreamText(resource), kHckSignature)) << file;
    ASSERT_NE(resource.GetBitmap(), nullptr);
    EXPECT_EQ(resource.GetBitmap()->Width(), 40);
  }
}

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

}  // namespace
