#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "album_test_support.h"
#include "engine/raster/png_helpers.h"
#include "platform/bitmap32.h"

namespace albumtest {

// An album with a working folder whose frames load real pictures: plain-coloured PNG files in
// the image folder, and a grey placeholder of empty frames.
class PictureAlbumTest : public AlbumTest {
 protected:
  explicit PictureAlbumTest(const std::vector<std::string>& pages) {
    AddPages(Document(), pages);
    Document().OpenWorkDir(dir_ / "album");
    std::filesystem::create_directories(Document().GetImaSrcDir());
    album::TBitmapShape::SetDesignMode(false);
    album::TBitmapShape::SetPlaceholderPath(Png("VOIDIMA.PNG", 0xFF808080).string());
  }
  ~PictureAlbumTest() override {
    album::TBitmapShape::SetDesignMode(true);
    album::TBitmapShape::SetPlaceholderPath(album::TBitmapShape::kPlaceholderMark);
  }

  std::filesystem::path Png(const std::string& name, platform::TColor32 color, int width = 8,
                            int height = 8) {
    platform::TBitmap32 picture(width, height);
    picture.Clear(color);
    const std::filesystem::path file = Document().GetImaSrcDir() / name;
    engine::SaveBitmap32ToPngFile(picture, file, false, 6);
    return file;
  }
  // A frame showing the picture on the page.
  album::TBitmapShape& Frame(album::TPage& page, float left, const std::filesystem::path& file) {
    auto frame = std::make_unique<album::TBitmapShape>();
    album::TBitmapShape& added = *frame;
    page.AddShape(std::move(frame));
    added.SetDocBounds(left, 10, 40, 30);
    added.SetFileName(file.string());
    return added;
  }
};

}  // namespace albumtest
