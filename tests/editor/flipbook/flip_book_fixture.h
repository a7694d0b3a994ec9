#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "album/album_init.h"
#include "album/document/document.h"
#include "album/document/double_page.h"
#include "album/document/double_tapa.h"
#include "foundation/images/image_files.h"
#include "packages/package.h"
#include "platform/bitmap32.h"
#include "support/temp_dir.h"

namespace flipbooktest {

// The colours of the halves of album page i: the left and the right one differ on every page.
inline platform::TColor32 LeftColor(int page) { return 0xFF000000u | (page * 20u) << 16 | 0x40u; }
inline platform::TColor32 RightColor(int page) { return 0xFF000000u | (page * 20u) << 8 | 0xC0u; }

// A page whose rendering fails, as a picture that cannot be read would.
template <class TBase>
class TBrokenPage : public TBase {
 public:
  void PaintForeground(platform::TBitmap32&, const engine::TdtpPaintInfo&) override {
    throw std::runtime_error("broken page");
  }
};

// An album of a double cover and spreads of 200 x 100 mm whose halves carry plain colours, with
// the package folders in a test folder.
class FlipBookTest : public ::testing::Test {
 protected:
  FlipBookTest() {
    album::InitAlbum();
    packages::TPackage::SetWorkDir(dir_ / "work");
    document_.SetDefaultPageWidth(200);
    document_.SetDefaultPageHeight(100);
  }

  // Page 0 the cover, then spreads up to pageCount pages.
  void MakeAlbum(int pageCount) {
    AddPage(std::make_unique<album::TDoubleTapa>());
    while (document_.GetPageCount() < pageCount) AddPage(std::make_unique<album::TDoublePage>());
  }

  void AddPage(std::unique_ptr<album::TPage> page) {
    const int index = document_.AddPage(std::move(page));
    album::TPage& added = *document_.GetPage(index);
    added.SetBackgroundEffect(0, LeftColor(index), nullptr);
    added.SetBackgroundEffect(1, RightColor(index), nullptr);
  }

  static platform::TBitmap32 Load(const std::filesystem::path& file) {
    platform::TBitmap32 bitmap;
    foundation::LoadFileToBitmap32(file, bitmap, false);
    return bitmap;
  }

  // Whether the picture's centre has the colour, within JPEG's error.
  static bool CentreIs(const platform::TBitmap32& bitmap, platform::TColor32 color) {
    const platform::TColor32 pixel = bitmap.Pixel(bitmap.Width() / 2, bitmap.Height() / 2);
    for (int shift = 0; shift < 24; shift += 8) {
      const int a = (pixel >> shift) & 0xFF, b = (color >> shift) & 0xFF;
      if (std::abs(a - b) > 12) return false;
    }
    return true;
  }

  testsupport::TempDir dir_;
  album::TDocument document_;
};

}  // namespace flipbooktest
