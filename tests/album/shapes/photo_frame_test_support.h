/*
 * Gives photo frame tests a one-page album whose working folder they can fill with small generated
 * pictures. The constructor opens the folder, then switches the frame class to editor mode with a
 * real placeholder file; the destructor puts those class-wide settings back. Tests write pictures,
 * sound or broken, put frames on the page, and then ask the image registry and the undo journal
 * what happened.
 */
#pragma once
// The photo frame's test fixture: an album of one page with a working folder of pictures.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../album_test_support.h"
#include "album/shapes/bitmap_shape.h"
#include "engine/raster/png_helpers.h"
#include "packages/template_package.h"
#include "platform/bitmap32.h"
#include "platform/memory_stream.h"
#include "support/files.h"
#include "support/mng_bytes.h"

namespace albumtest {

inline constexpr platform::TColor32 kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF,
                                    kWhite = 0xFFFFFFFF;

// A picture of four quadrants: red, green above blue, white.
inline platform::TBitmap32 Quadrants(int width, int height) {
  // Halves are cut by integer division, so an odd size gives the extra row or column to the lower
  // or right part: 5 rows split into 2 and 3.
  platform::TBitmap32 picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.SetPixel(
          x, y,
          y < height / 2 ? (x < width / 2 ? kRed : kGreen) : (x < width / 2 ? kBlue : kWhite));
  return picture;
}

class PhotoFrameTest : public AlbumTest {
 protected:
  // The order matters: the picture folder exists only once the work folder is open, and Png writes
  // the placeholder into it.
  PhotoFrameTest() {
    albumtest::AddPages(Document(), {"P"});
    Document().OpenWorkDir(dir_ / "album");
    std::filesystem::create_directories(Images());
    album::TBitmapShape::SetDesignMode(false);
    album::TBitmapShape::SetPlaceholderPath(Png("VOIDIMA.PNG", 8, 8).string());
  }
  // These settings are static and would leak into later tests. Sharpening is reset too, in case a
  // test switched it off.
  ~PhotoFrameTest() override {
    album::TBitmapShape::SetDesignMode(true);
    album::TBitmapShape::SetSharpenDisabled(false);
    album::TBitmapShape::SetPlaceholderPath(album::TBitmapShape::kPlaceholderMark);
  }

  std::filesystem::path Images() const { return document_->GetImaSrcDir(); }
  std::filesystem::path Png(const std::string& name, int width, int height) {
    const std::filesystem::path file = Images() / name;
    engine::SaveBitmap32ToPngFile(Quadrants(width, height), file, false, 6);
    return file;
  }
  // The mask and frame pictures the frame tests name, where their effects read them: frames,
  // masks and second masks (two layers) in the test's resources, shape masks in the work folder.
  void SaveMaskPictures() {
    // Must come first, since the frame and mask folders used below are taken from this setting.
    packages::TNVT::SetResourcesDir(dir_ / "resources");
    const auto save = [](const std::filesystem::path& folder, const std::string& name) {
      std::filesystem::create_directories(folder);
      engine::SaveBitmap32ToPngFile(Quadrants(8, 4), folder / name, true, 1);
    };
    for (const char* name : {"frame.png", "other.png"}) save(packages::TNVT::GetFramesDir(), name);
    for (const char* name : {"mask.png", "mask@1.png"}) save(packages::TNVT::GetMasksDir(), name);
    save(Document().GetWorkDir(), "heart.png");
    std::filesystem::create_directories(packages::TNVT::GetMasks2Dir());
    platform::TMemoryStream layer;
    engine::SaveBitmap32ToPngStream(Quadrants(8, 4), layer, true, 1);
    // Despite its .png name, two.png holds an MNG stream with the same picture as both layers.
    const std::vector<uint8_t> mng = testsupport::MngOf({layer.Bytes(), layer.Bytes()});
    testsupport::WriteFileBytes(packages::TNVT::GetMasks2Dir() / "two.png",
                                std::string(mng.begin(), mng.end()));
  }
  // The file exists under a picture's name but can't be decoded.
  std::filesystem::path Broken(const std::string& name) {
    const std::filesystem::path file = Images() / name;
    testsupport::WriteFileBytes(file, "not a picture");
    return file;
  }
  // A frame of 40 x 30 mm on the page.
  album::TBitmapShape& Frame() {
    auto frame = std::make_unique<album::TBitmapShape>();
    album::TBitmapShape& added = *frame;
    Document().GetPage(0)->AddShape(std::move(frame));
    added.SetDocBounds(0, 0, 40, 30);
    return added;
  }
  // The registry is looked up by bare file name, without the folder; a name it doesn't know counts
  // as zero users.
  size_t Users(const std::filesystem::path& file) const {
    const auto* users = Document().ImageRegistry().UsersOf(file.filename().string());
    return users ? users->size() : 0;
  }
  // Returns the journal's length when its newest entry has that property name, otherwise -1, so
  // one comparison checks both: 3 means three entries with the named one last. An empty journal
  // also gives -1.
  int LastUndoIs(const std::string& name) const {
    const int count = Document().GetUndoCount();
    return count > 0 && Document().GetUndoCommand(count - 1)->PropertyName == name ? count : -1;
  }
  // Serves the const helpers above. Declaring it hides the base's Document, which the using line
  // brings back.
  const album::TDocument& Document() const { return *document_; }
  using AlbumTest::Document;
};

}  // namespace albumtest
