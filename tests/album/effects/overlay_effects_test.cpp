// The resolution alert icon, the state markers and the virtual image.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "album/document/tapa_simple.h"
#include "album/effects/alert_effect.h"
#include "album/effects/alert_overlays.h"
#include "album/effects/effects_manager.h"
#include "album/effects/state_icon.h"
#include "album/effects/virtual_image.h"
#include "album/effects/void_ima.h"
#include "album/shapes/background.h"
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
  TAlertEffect& Alert(TBitmapShape& frame) {
    return *static_cast<TAlertEffect*>(TEffectsManager::FindEffect<TAlertEffect>(&frame));
  }
};

TEST_F(OverlayEffects, LoadingNeedsEveryPicture) {
  EXPECT_EQ(TAlertOverlays::Amber()->Width(), 4);
  EXPECT_EQ(TAlertOverlays::Marker(1)->Pixel(4, 4), 0xFF007F00u);
  EXPECT_EQ(TAlertOverlays::Marker(2), nullptr);
  EXPECT_EQ(TAlertOverlays::Placeholder()->Width(), 2);
  fs::remove(dir_ / "inst" / "recursos" / "udocument" / "rojo.png");
  EXPECT_ANY_THROW(LoadAlertOverlays());
}

TEST_F(OverlayEffects, AtMostOneSwitchIsOn) {
  TBitmapShape& frame = AlertFrame();
  TAlertEffect& alert = Alert(frame);
  alert.SetRed(true);
  alert.SetAmber(true);
  EXPECT_TRUE(alert.Amber());
  EXPECT_FALSE(alert.Red());
  alert.SetRed(true);
  EXPECT_FALSE(alert.Amber());
  alert.SetRed(false);
  EXPECT_FALSE(alert.MustOperate(Info()));
}

TEST_F(OverlayEffects, TheIconShowsUprightAtTheTopRightAfterTheFlips) {
  struct TCase {
    bool Mirrored, Flipped;
    int X, Y;  // the icon's drawn place
    int CornerX, CornerY;
    int BesideX;  // the photo next to the icon, inside the frame
  };
  // The frame covers (5, 5) .. (25, 15); the icon is 4 x 3.
  const std::vector<TCase> cases = {{false, false, 21, 5, 21, 5, 20},
                                    {true, false, 5, 5, 8, 5, 9},
                                    {false, true, 21, 12, 21, 14, 20},
                                    {true, true, 5, 12, 8, 14, 9}};
  for (const TCase& c : cases) {
    TBitmapShape& frame = AlertFrame();
    frame.SetMirrored(c.Mirrored);
    frame.SetFlipped(c.Flipped);
    TAlertEffect& alert = Alert(frame);
    alert.SetAmber(true);
    const platform::TBitmap32 target = Painted(frame, alert);
    const std::string name = std::to_string(c.Mirrored) + std::to_string(c.Flipped);
    EXPECT_EQ(target.Pixel(c.CornerX, c.CornerY), kCorner) << name;
    EXPECT_EQ(target.Pixel(c.X + 1, c.Y + 1), kAmber) << name;
    EXPECT_EQ(target.Pixel(c.BesideX, c.Y + 1), kPhoto) << name;
    EXPECT_EQ(alert.IconLeft(), 21) << name;
    EXPECT_EQ(alert.IconTop(), 5) << name;
    EXPECT_EQ(alert.IconWidth(), 4) << name;
    EXPECT_EQ(alert.IconHeight(), 3) << name;
  }
}

TEST_F(OverlayEffects, NoIconOutsideTheScreenOrForResourcesOrWhileAlertsAreOff) {
  struct TCase {
    const char* Name;
    engine::TDeviceType Mode;
    bool Resource, ViewAlert;
  };
  const std::vector<TCase> cases = {{"printing", engine::dtPrinter, false, true},
                                    {"transparent", engine::dtTransparent, false, true},
                                    {"resource photo", engine::dtScreen, true, true},
                                    {"alerts off", engine::dtScreen, false, false}};
  for (const TCase& c : cases) {
    Document().SetViewAlert(c.ViewAlert);
    TBitmapShape& frame = AlertFrame();
    frame.SetIsResource(c.Resource);
    TAlertEffect& alert = Alert(frame);
    alert.SetRed(true);
    EXPECT_EQ(Painted(frame, alert, c.Mode).Pixel(22, 6), kPhoto) << c.Name;
  }
  Document().SetViewAlert(true);
  TBitmapShape& frame = AlertFrame();
  TAlertEffect& alert = Alert(frame);
  alert.SetRed(true);
  EXPECT_EQ(Painted(frame, alert).Pixel(22, 6), kRed) << "the same frame on screen";
}

TEST_F(OverlayEffects, OldAlbumsShowNoAlertOnACoversBackground) {
  struct TCase {
    int Version;
    bool Cover;
    TColor32 Expected;
  };
  const std::vector<TCase> cases = {{1, true, kPhoto}, {1, false, kRed}, {2, true, kRed}};
  for (const TCase& c : cases) {
    Document().SetTemplateVersion(c.Version);
    const int index = c.Cover ? Document().AddPage(std::make_unique<TTapaSimple>()) : 0;
    TBitmapShape& photo = AlertFrame();  // for its working file
    auto owned = std::make_unique<TBackGround>();
    TBackGround& background = *owned;
    Document().GetPage(index)->AddShape(std::move(owned));
    background.SetStretchShape(true);
    background.SetFileName(photo.FileName());
    background.SetDocBounds(0, 0, 20, 10);
    background.SetIsResource(false);
    Place(background, 5, 5);
    TAlertEffect& alert = Alert(background);
    alert.SetRed(true);
    EXPECT_EQ(Painted(background, alert).Pixel(22, 6), c.Expected)
        << "version " << c.Version << (c.Cover ? " cover" : " page");
  }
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
