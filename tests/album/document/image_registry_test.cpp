/*
 * Checks how source images are tied to their working names and how frames are tied to the image
 * they show. Record adds a pair, and the lookups then go from source to working name or back, with
 * looser rules about folder and extension in some of them than in others. Frames are listed under
 * the bare name of their file, and taking out the last one returns that name. The path helpers
 * that split names and extensions are checked first. Each test builds its own registry, so no
 * state passes between them.
 */
#include "album/document/image_registry.h"

#include <gtest/gtest.h>

#include "album/document/album_error.h"
#include "album/document/file_name_part.h"
#include "album/fake_photo_frame.h"

namespace album {
namespace {

using albumtest::TFakePhotoFrame;

// Empty has to be cleared along with setting the name, because UnregisterImageUser leaves a frame
// marked empty in its list.
TFakePhotoFrame FrameShowing(const std::string& file) {
  TFakePhotoFrame frame;
  frame.File = file;
  frame.Empty = false;
  return frame;
}

// Both separators count in the same path, so "a\b/c.png" gives "c.png". A path whose last part is
// empty, "." or ".." names no file: NamesAFile returns false and FileNamePart raises.
TEST(FileNamePart, TakesTheNameAfterEitherSeparatorAndRefusesNamesOfNoFile) {
  struct Case {
    const char* Path;
    const char* Name;  // nullptr: refused
  };
  const Case cases[] = {{"C:\\fotos\\playa.JPG", "playa.JPG"},
                        {"/home/u/fotos/playa.jpg", "playa.jpg"},
                        {"a\\b/c.png", "c.png"},
                        {"solo.tif", "solo.tif"},
                        {"..\\..\\etc/passwd", "passwd"},
                        {"fotos\\..", nullptr},
                        {"fotos/.", nullptr},
                        {"fotos\\", nullptr},
                        {"", nullptr}};
  for (const Case& c : cases) {
    EXPECT_EQ(NamesAFile(c.Path), c.Name != nullptr) << c.Path;
    if (c.Name)
      EXPECT_EQ(FileNamePart(c.Path), c.Name) << c.Path;
    else
      EXPECT_THROW(FileNamePart(c.Path), EAlbumError) << c.Path;
  }
  // The dot in the folder "a.b" is no extension, so the new one is appended rather than cutting
  // the path at "C:\a".
  EXPECT_EQ(ChangeFileExt("C:\\a.b\\photo", ".jpg"), "C:\\a.b\\photo.jpg");
  EXPECT_EQ(ChangeFileExt("/x/photo.TIF", ".jpg"), "/x/photo.jpg");
  EXPECT_EQ(FileExtOf("/x.y/photo"), "");
}

TEST(ImageRegistry, NameScansRunFromTheLastEntryAndTakeTheFirstMatch) {
  TImageRegistry registry;
  registry.Record("/a/beach.TIF", "{1}.TIF");
  registry.Record("/b/beach.jpg", "{2}.jpg");
  registry.Record("/a/beach.TIF", "{3}.TIF");  // already recorded: the first pair counts
  ASSERT_EQ(registry.Entries().size(), 2u);
  EXPECT_EQ(*registry.WorkNameRecorded("/a/beach.TIF"), "{1}.TIF");
  EXPECT_EQ(registry.WorkNameRecorded("/A/beach.TIF"), nullptr) << "sources match exactly";

  EXPECT_EQ(registry.SourceNameOf("/work/ima_src/{1}.jpg"), "/a/beach.TIF")
      << "working names match without their extension";
  EXPECT_EQ(registry.SourceNameOf("{9}.jpg"), "");
  // The folder counts but the extension does not: "/a/beach.png" finds the entry of "/a/beach.TIF"
  // and skips the later one from "/b". The result always ends in ".jpg" here, whatever extension
  // was recorded.
  EXPECT_EQ(registry.WorkNameOf("/a/beach.png"), "{1}.jpg");
  EXPECT_EQ(registry.WorkNameOf("/c/beach.jpg"), ".jpg") << "an unknown source names nothing";

  registry.Record("/a/beach.png", "{4}.png");
  EXPECT_EQ(registry.WorkNameOf("/a/beach.TIF"), "{4}.jpg") << "the latest entry wins";

  registry.ForgetSource("/a/beach.png");
  EXPECT_EQ(registry.WorkNameOf("/a/beach.TIF"), "{1}.jpg");
  EXPECT_EQ(registry.WorkNameRecorded("/a/beach.png"), nullptr);
  EXPECT_EQ(*registry.WorkNameRecorded("/b/beach.jpg"), "{2}.jpg") << "the index follows";
}

// A working name counts only if it equals its own source's name apart from case. "{7}.jpg" is
// recorded too, but for "rio.jpg", so it is refused.
TEST(ImageRegistry, AWorkingFileKeepsItsSourceNameWithoutRegardToCase) {
  TImageRegistry registry;
  registry.Record("/fotos/Playa.JPG", "Playa.JPG");
  registry.Record("/fotos/rio.jpg", "{7}.jpg");
  EXPECT_TRUE(registry.IsWorkingFileName("/work/ima_src/playa.jpg"));
  EXPECT_FALSE(registry.IsWorkingFileName("/work/ima_src/{7}.jpg"));
  EXPECT_FALSE(registry.IsWorkingFileName("/work/ima_src/other.jpg"));
}

TEST(ImageRegistry, FramesAreCountedOncePerImageUntilTheLastGoes) {
  TImageRegistry registry;
  TFakePhotoFrame a = FrameShowing("/w/ima_src/{1}.jpg");
  TFakePhotoFrame b = FrameShowing("C:\\old\\ima_src\\{1}.jpg");
  TFakePhotoFrame empty = FrameShowing("/w/ima_src/{1}.jpg");
  registry.RegisterImageUser(a);
  registry.RegisterImageUser(a);
  registry.RegisterImageUser(b);
  // Three different frames now share "{1}.jpg": the folder and separator style are ignored, and
  // the second registration of the first frame adds nothing.
  registry.RegisterImageUser(empty);
  TFakePhotoFrame none = FrameShowing("");
  registry.RegisterImageUser(none);
  EXPECT_EQ(registry.UsersOf(""), nullptr) << "a frame without a file shows no image";
  ASSERT_NE(registry.UsersOf("{1}.jpg"), nullptr);
  EXPECT_EQ(registry.UsersOf("{1}.jpg")->size(), 3u);

  empty.Empty = true;
  EXPECT_EQ(registry.UnregisterImageUser(empty), "") << "an empty frame is not taken out";
  empty.Empty = false;
  EXPECT_EQ(registry.UnregisterImageUser(a), "");
  EXPECT_EQ(registry.UnregisterImageUser(a), "") << "a frame that is no longer listed";
  EXPECT_EQ(registry.UnregisterImageUser(b), "");
  // This succeeds because the earlier attempt, made while the frame was empty, left it listed. As
  // the last user it gets the image name back, and the list itself is dropped.
  EXPECT_EQ(registry.UnregisterImageUser(empty), "{1}.jpg");
  EXPECT_EQ(registry.UsersOf("{1}.jpg"), nullptr);
}

}  // namespace
}  // namespace album
