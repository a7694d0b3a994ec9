#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "album/album_init.h"
#include "album/document/document.h"
#include "album/document/double_tapa.h"
#include "album/shapes/bitmap_shape.h"
#include "editor/composition/chosen_photo.h"
#include "foundation/images/image_files.h"
#include "packages/package.h"
#include "platform/bitmap32.h"
#include "support/temp_dir.h"

namespace editor::test {

inline constexpr platform::TColor32 kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// A picture of two halves, red on the left and blue on the right, written as a JPEG.
inline std::filesystem::path WriteHalves(const std::filesystem::path& file, int width, int height) {
  platform::TBitmap32 picture(width, height);
  picture.Clear(kBlue);
  picture.FillRectS({0, 0, width / 2, height}, kRed);
  foundation::SaveBitmap32ToFile(picture, file, ".JPG");
  return file;
}

// A cover and three spreads of 600 x 300 mm working in the folder.
inline void MakeAlbum(album::TDocument& document, const std::filesystem::path& folder) {
  document.SetDefaultPageWidth(600);
  document.SetDefaultPageHeight(300);
  document.AddPage(std::make_unique<album::TDoubleTapa>());
  for (int i = 0; i < 3; ++i) document.AddPage(std::make_unique<album::TDoublePage>());
  document.OpenWorkDir(folder);
}

// An album of a cover and spreads in a working folder, with photos of the test's own.
class CompositionAlbum : public ::testing::Test {
 protected:
  CompositionAlbum() {
    album::InitAlbum();
    packages::TPackage::SetWorkDir(dir_ / "work");
    std::filesystem::create_directories(Photos());
    MakeAlbum(document_, dir_ / "album");
    album::TBitmapShape::SetDesignMode(false);
  }
  ~CompositionAlbum() override { album::TBitmapShape::SetDesignMode(true); }

  std::filesystem::path Photos() const { return dir_.path() / "photos"; }
  std::filesystem::path Photo(const std::string& name, int width, int height) {
    return WriteHalves(Photos() / name, width, height);
  }
  // A photo frame of width x height millimetres on the cover.
  album::TBitmapShape& CoverFrame(float width, float height) {
    auto frame = std::make_unique<album::TBitmapShape>();
    album::TBitmapShape& added = *frame;
    document_.GetPage(0)->AddShape(std::move(frame));
    added.SetDocBounds(350, 50, width, height);
    return added;
  }
  // The photo a frame shows, by the name of the file it came from.
  std::string SourceOf(const album::TBitmapShape& frame) const {
    return document_.SourceNameOf(std::filesystem::path(frame.FileName()).filename().string());
  }

  testsupport::TempDir dir_;
  album::TDocument document_;
};

}  // namespace editor::test
