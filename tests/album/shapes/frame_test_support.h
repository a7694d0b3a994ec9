#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "../album_test_support.h"
#include "album/calendar/calendar_text.h"
#include "album/effects/alert_effect.h"
#include "album/interaction/alert_dialogs.h"
#include "album/shapes/bitmap_shape.h"
#include "engine/raster/png_helpers.h"

namespace albumtest {

// The editor's warning dialogs, counted.
class TCountingDialogs : public album::IAlertDialogs {
 public:
  void ShowLowResolution() override { ++LowResolution; }
  void ShowFold() override { ++Fold; }
  void ShowMargins() override { ++Margins; }

  int LowResolution = 0;
  int Fold = 0;
  int Margins = 0;
};

// An album in the editor (out of design mode) with its working folder, counting its warnings.
class FrameTest : public AlbumTest {
 protected:
  FrameTest() {
    Document().OpenWorkDir(dir_ / "album");
    std::filesystem::create_directories(Document().GetImaSrcDir());
    Document().SetAlertDialogs(&dialogs_);
    album::TBitmapShape::SetDesignMode(false);
    album::TBitmapShape::SetPlaceholderPath(Png("VOIDIMA.PNG", 8, 8));
  }
  ~FrameTest() override {
    album::TAlertEffect::ReleaseIcons();
    album::TBitmapShape::SetDesignMode(true);
    album::TBitmapShape::SetPlaceholderPath(album::TBitmapShape::kPlaceholderMark);
  }

  // A grey picture of that size in the working folder.
  std::string Png(const std::string& name, int width, int height) {
    const std::filesystem::path file = Document().GetImaSrcDir() / name;
    platform::TBitmap32 picture(width, height);
    picture.Clear(0xFF808080);
    engine::SaveBitmap32ToPngFile(picture, file, false, engine::kFastPngLevel);
    return file.string();
  }

  // Labelled stand-ins of the two alert icons, 36 x 14 pixels with their name across them and a
  // black top-left pixel that shows which way up they were drawn, read as the program reads its
  // own.
  static constexpr int kIconWidth = 36, kIconHeight = 14;
  static constexpr platform::TColor32 kAmber = 0xFFFFBF00, kRed = 0xFFFF0000, kMark = 0xFF000000;
  void LoadAlertIcons() {
    const std::filesystem::path folder = dir_ / "recursos";
    WriteIcon(folder / album::TAlertEffect::kAmberIcon, "ambar", kAmber);
    WriteIcon(folder / album::TAlertEffect::kRedIcon, "rojo", kRed);
    album::TAlertEffect::LoadIcons(folder);
  }
  static void WriteIcon(const std::filesystem::path& file, const std::string& label,
                        platform::TColor32 color) {
    platform::TBitmap32 icon(kIconWidth, kIconHeight);
    icon.Clear(color);
    const engine::TBitmapFont font{"Arial", 9, 0};
    const engine::TTextExtent extent = album::CalendarTextExtent(font, label);
    album::DrawCalendarText(icon, font, (kIconWidth - extent.Width) / 2,
                            (kIconHeight - extent.Height) / 2, label, kMark, icon.BoundsRect());
    icon.SetPixel(0, 0, kMark);
    std::filesystem::create_directories(file.parent_path());
    engine::SaveBitmap32ToPngFile(icon, file, false, engine::kFastPngLevel);
  }

  // A new frame of the class on page index, placed as a stored album has it.
  template <class T = album::TBitmapShape>
  T& AddFrame(int index, float left, float top, float width, float height) {
    auto made = std::make_unique<T>();
    T& frame = *made;
    Document().GetPage(index)->AddShape(std::move(made));
    Document().SetPagesRebuilding(true);
    frame.SetDocBounds(left, top, width, height);
    Document().SetPagesRebuilding(false);
    return frame;
  }

  TCountingDialogs dialogs_;
};

}  // namespace albumtest
