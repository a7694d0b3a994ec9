// The shared overlay pictures, the state markers and the virtual image.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "album/effects/alert_overlays.h"
#include "album/effects/state_icon.h"
#include "album/effects/virtual_image.h"
#include "album/effects/void_ima.h"
#include "effect_frame_test_support.h"
#include "foundation/settings/app_folders.h"

namespace album {
namespace {

namespace fs = std::filesystem;
using platform::Color32;
using platform::TColor32;

constexpr TColor32 kPhoto = 0xFF808080, kAmber = 0xFFFFBF00, kRed = 0xFFFF0000,
                   kCorner = 0xFF0000FF;

// A 4 x 3 icon of the colour with its top-left pixel marked, to see how it was turned.
platform::TBitmap32 Icon(TColor32 color) {
  platform::TBitmap32 icon = albumtest::Filled(4, 3, color);
  icon.SetPixel(0, 0, kCorner);
  return icon;
}

// An installation whose "recursos/udocument" holds stand-ins of the icons and the placeholder.
class OverlayEffects : public albumtest::EffectFrameTest {
 protected:
  OverlayEffects() {
    const fs::path udocument = dir_ / "inst" / "recursos" / "udocument";
    fs::create_directories(udocument);
    fs::create_directories(dir_ / "inst" / "bin");
    engine::SaveBitmap32ToPngFile(Icon(kAmber), udocument / "ambar.png", true, 1);
    engine::SaveBitmap32ToPngFile(Icon(kRed), udocument / "rojo.png", true, 1);
    engine::SaveBitmap32ToPngFile(albumtest::Filled(2, 2, 0x80FFFFFF), udocument / "voidima.png",
                                  true, 1);
    foundation::TAppFolders::SetExecutableDir(dir_ / "inst" / "bin");
    // An earlier test of the process may have named another placeholder.
    TVoidIma::SetDefVoidImaPath((udocument / "voidima.png").string());
    LoadAlertOverlays();
    Document().SetViewAlert(true);
    Document().SetTemplateVersion(2);  // the frame's resource flag is its own
  }
  ~OverlayEffects() override { TAlertOverlays::Release(); }

  // A 20 x 10 frame at (5, 5) in a 30 x 20 rendering.
  TBitmapShape& AlertFrame() { return Frame(albumtest::Filled(4, 2, kPhoto), 20, 10, 5, 5); }
  platform::TBitmap32 Painted(TBitmapShape& frame, engine::TdtpEffect& effect,
                              engine::TDeviceType mode = engine::dtScreen) {
    platform::TBitmap32 target = Render(frame, 30, 20);
    effect.PaintEffect(target, Info(mode));
    return target;
  }
};

TEST_F(OverlayEffects, LoadingNeedsEveryPicture) {
  EXPECT_EQ(TAlertOverlays::Marker(1)->Pixel(4, 4), 0xFF007F00u);
  EXPECT_EQ(TAlertOverlays::Marker(2), nullptr);
  EXPECT_EQ(TAlertOverlays::Placeholder()->Width(), 2);
  fs::remove(dir_ / "inst" / "recursos" / "udocument" / "rojo.png");
  EXPECT_ANY_THROW(LoadAlertOverlays());
}

// The program's own placeholder is not pinned to the folder it was found in when a template
// without one of its own opened: it stays the one beside the program, wherever that now is.
// A template's own placeholder is kept.
TEST_F(OverlayEffects, OnlyATemplatesOwnPlaceholderIsKept) {
  const fs::path own = dir_ / "inst" / "recursos" / "udocument" / "voidima.png";
  TVoidIma::SetDefVoidImaPath(TVoidIma::GetDefGenericVoidImaPath());
  const fs::path later = dir_ / "later";
  fs::create_directories(later / "bin");
  foundation::TAppFolders::SetExecutableDir(later / "bin");
  EXPECT_EQ(TVoidIma::GetDefVoidImaPath(),
            (later / "recursos" / "udocument" / "voidima.png").lexically_normal().string());
  TVoidIma::SetDefVoidImaPath(own.string());
  EXPECT_EQ(TVoidIma::GetDefVoidImaPath(), own.string());
  foundation::TAppFolders::SetExecutableDir(dir_ / "inst" / "bin");
}

TEST_F(OverlayEffects, MarkersLineUpLeftwardsFromTheBottomRight) {
  // A marker of 5 pixels becomes 1 pixel: drawn at right - o - 1 - 5 on the bottom row.
  TBitmapShape& frame = AlertFrame();
  TStateIcon markers;
  markers.SetShape(&frame);
  markers.SetMarker(0, true);
  markers.SetMarker(1, true);
  const platform::TBitmap32 target = Painted(frame, markers);
  EXPECT_EQ(target.Pixel(19, 14), 0xFF0000FFu);
  EXPECT_EQ(target.Pixel(13, 14), 0xFF007F00u);
  EXPECT_EQ(target.Pixel(18, 14), kPhoto);
  EXPECT_EQ(Painted(frame, markers, engine::dtPrinter).Pixel(19, 14), kPhoto);
  markers.SetShape(nullptr);
}

TEST_F(OverlayEffects, AVirtualImageVanishesFromTransparentRenderingsOnly) {
  TBitmapShape& frame = AlertFrame();
  TVirtualImage image;
  image.SetShape(&frame);
  image.SetDisabledPreview(true);
  EXPECT_EQ(Painted(frame, image).Pixel(10, 10), kPhoto);
  EXPECT_EQ(Painted(frame, image, engine::dtTransparent).Pixel(10, 10), 0x00FFFFFFu);
  image.SetDisabledPreview(false);
  image.SetDisabledPrint(true);
  EXPECT_EQ(Painted(frame, image, engine::dtTransparent).Pixel(10, 10), kPhoto)
      << "the frame itself leaves the picture out";
  TVirtualImage copy;
  copy.AssignData(image);
  EXPECT_TRUE(copy.DisabledPrint());
  EXPECT_FALSE(copy.DisabledPreview());
  image.SetShape(nullptr);
}

}  // namespace
}  // namespace album
