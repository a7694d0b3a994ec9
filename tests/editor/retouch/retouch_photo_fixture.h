/*
 * Builds the document, photo file and frame that retouch tests start from. The constructor opens
 * the work directory before asking for the picture directory, saves the photo there, and only then
 * gives the frame its file name and stored area. The timer factory and the design mode outlast a
 * test, so the destructor sets them back.
 */
#pragma once

#include <filesystem>
#include <memory>

#include "../../album/album_test_support.h"
#include "album/effects/effects_manager.h"
#include "album/effects/red_eye.h"
#include "engine/raster/png_helpers.h"
#include "platform/manual_timer.h"

namespace editor {

inline constexpr platform::TColor32 kRed = platform::Color32(220, 40, 40);
inline constexpr platform::TColor32 kCorrected = platform::Color32(0, 30, 20);
// On the 200 x 150 photo this covers columns 20 to 40 and rows 15 to 30, clear of the red middle,
// so it cannot correct the pixels the tests look at.
inline const album::TRedEyeEffect kStored(0, 0, 0.1f, 0.1f, 0.1f, 0.1f);

// A photo frame on an album page showing a 200 x 150 photo, red in its middle (80..120 x
// 55..95), with one stored red-eye area; the timers on a manual clock.
class RetouchPhotoTest : public albumtest::AlbumTest {
 protected:
  RetouchPhotoTest() {
    platform::SetTimerFactory(&timers);
    albumtest::AddPages(Document(), {"P"});
    Document().OpenWorkDir(dir_ / "album");
    std::filesystem::create_directories(Document().GetImaSrcDir());
    album::TBitmapShape::SetDesignMode(false);
    platform::TBitmap32 photo(200, 150);
    photo.Clear(platform::Color32(90, 120, 100));
    photo.FillRectS({80, 55, 120, 95}, kRed);
    const std::filesystem::path file = Document().GetImaSrcDir() / "eyes.png";
    engine::SaveBitmap32ToPngFile(photo, file, false, 1);
    auto made = std::make_unique<album::TBitmapShape>();
    // The page takes ownership below, so this plain pointer is valid only as long as the shape
    // stays on it.
    frame = made.get();
    Document().GetPage(0)->AddShape(std::move(made));
    frame->SetDocBounds(10, 10, 40, 30);
    frame->SetFileName(file.string());
    album::TEffectsManager(frame).SetRedEyeAreas({kStored});
  }
  ~RetouchPhotoTest() override {
    album::TBitmapShape::SetDesignMode(true);
    platform::SetTimerFactory(nullptr);
  }

  // Reads the areas from the shape itself, which shows what was really written rather than what a
  // model holds.
  album::TRedEyeList StoredAreas() {
    album::TRedEyeList areas;
    album::TEffectsManager(frame).GetRedEyeAreas(areas);
    return areas;
  }

  platform::TManualTimers timers;
  album::TBitmapShape* frame = nullptr;
};

}  // namespace editor
