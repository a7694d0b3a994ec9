#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "../album_test_support.h"
#include "album/shapes/bitmap_shape.h"
#include "engine/pixels/dtp_affine_transform.h"
#include "engine/raster/png_helpers.h"

namespace albumtest {

inline platform::TBitmap32 Filled(int width, int height, platform::TColor32 color) {
  platform::TBitmap32 picture(width, height);
  picture.Clear(color);
  return picture;
}

// An album page with photo frames whose pictures the tests make, rendered the way the page
// renders them: the frame's device rectangle at its place in the bitmap at the paint scale.
class EffectFrameTest : public AlbumTest {
 protected:
  EffectFrameTest() {
    AddPages(Document(), {"P"});
    Document().OpenWorkDir(dir_ / "album");
    std::filesystem::create_directories(Document().GetImaSrcDir());
    album::TBitmapShape::SetDesignMode(false);
    album::TBitmapShape::SetSharpenDisabled(true);
  }
  ~EffectFrameTest() override {
    album::TBitmapShape::SetDesignMode(true);
    album::TBitmapShape::SetSharpenDisabled(false);
  }

  // A frame of width x height mm at (left, top) showing the picture stretched over it.
  album::TBitmapShape& Frame(const platform::TBitmap32& picture, float width, float height,
                             float left = 0, float top = 0) {
    const std::filesystem::path file =
        Document().GetImaSrcDir() / ("p" + std::to_string(++pictures_) + ".png");
    engine::SaveBitmap32ToPngFile(picture, file, false, 1);
    auto frame = std::make_unique<album::TBitmapShape>();
    album::TBitmapShape& added = *frame;
    Document().GetPage(0)->AddShape(std::move(frame));
    added.SetStretchShape(true);
    added.SetFileName(file.string());
    added.SetDocBounds(0, 0, width, height);
    Place(added, left, top);
    return added;
  }

  // The device matrix of a rendering at scale pixels per millimetre with the frame at (left, top).
  void Place(album::TBitmapShape& frame, float left, float top) {
    engine::TdtpAffineTransform matrix;
    matrix.Translate(left, top);
    matrix.Scale(scale_, scale_);
    frame.SetTransform(matrix);
  }

  engine::TdtpPaintInfo Info(engine::TDeviceType mode = engine::dtScreen) const {
    engine::TdtpPaintInfo info;
    info.Mode = mode;
    info.Scale = scale_;
    return info;
  }

  // The frame's own drawing of its picture into a transparent bitmap of the given size.
  platform::TBitmap32 Render(album::TBitmapShape& frame, int width, int height) {
    platform::TBitmap32 target(width, height);
    frame.PaintDIB(target, Info());
    return target;
  }

  float scale_ = 1;
  int pictures_ = 0;
};

}  // namespace albumtest
