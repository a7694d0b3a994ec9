// The alert icon of a photo frame: where and when it is drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../shapes/frame_test_support.h"
#include "album/effects/alert_effect.h"
#include "album/effects/effects_manager.h"
#include "album/shapes/background.h"
#include "album/shapes/barcode_shape.h"

namespace album {
namespace {

using platform::TColor32;
// Paints the alert effect of a frame into a white bitmap and reads single pixels to see whether
// the icon is there, in which colour and which way round. The fixture makes the pages, turns
// alerts on and loads the icons, all of which the drawing depends on. Rated supplies a frame with
// one icon set, and Painted renders only the effect, without the photo. The icons are shared by
// all frames rather than held by one, so a test that releases them has to load them again.
constexpr TColor32 kWhite = 0xFFFFFF;

// The colour without its alpha: opaque pictures are read with alpha 0 and drawn opaque.
constexpr TColor32 Rgb(TColor32 color) { return color & 0xFFFFFF; }
TColor32 Rgb(const platform::TBitmap32& bitmap, int x, int y) { return Rgb(bitmap.Pixel(x, y)); }
TColor32 TopRight(const platform::TBitmap32& bitmap) { return Rgb(bitmap, bitmap.Width() - 1, 0); }

class AlertIcon : public albumtest::FrameTest {
 protected:
  AlertIcon() {
    // Page 0 takes the frames that Rated adds, and page 1 supplies the cover background.
    albumtest::AddPages(Document(), {"P", "SC"});
    Document().SetViewAlert(true);
    LoadAlertIcons();
  }

  // A photo frame of 100 x 60 mm with its amber or red icon on.
  template <class T = TBitmapShape>
  T& Rated(bool red, int page = 0) {
    T& frame = AddFrame<T>(page, 20, 20, 100, 60);
    frame.SetFileName(Png("photo.png", 40, 30));
    if (red)
      Alert(frame).SetRed(true);
    else
      Alert(frame).SetAmber(true);
    return frame;
  }
  static TAlertEffect& Alert(TBitmapShape& frame) {
    // The result of the search is dereferenced at once, so the frame passed in must carry an alert
    // effect.
    return *static_cast<TAlertEffect*>(TEffectsManager::FindEffect<TAlertEffect>(&frame));
  }
  // The frame's render buffer at one pixel per millimetre, white, after the icon's paint.
  static platform::TBitmap32 Painted(TBitmapShape& frame,
                                     engine::TDeviceType mode = engine::dtScreen) {
    platform::TBitmap32 bitmap(static_cast<int>(frame.DocWidth()),
                               static_cast<int>(frame.DocHeight()));
    bitmap.Clear(0xFF000000 | kWhite);
    engine::TdtpPaintInfo info;
    info.Mode = mode;
    // A plain transform takes the place of whatever the frame had, so the pixels checked are
    // offsets within the frame itself.
    frame.SetTransform(engine::TdtpAffineTransform{});
    Alert(frame).PaintEffect(bitmap, info);
    return bitmap;
  }
};

TEST_F(AlertIcon, TheIconIsTurnedSoThatTheFramesFlipsShowItUprightTopRight) {
  struct TCase {
    const char* Name;
    bool Mirrored, Flipped;
    int MarkX, MarkY;
  };
  // The icon is 36 x 14 and fills x 64 to 99 and y 0 to 13 of a 100 x 60 frame, with its mark at
  // the top left. The buffer is painted before the flips are applied, so the mark goes to the
  // mirrored place: x becomes 99 - 64 = 35 and y becomes 59 - 0 = 59.
  const std::vector<TCase> cases = {{"as it is", false, false, 64, 0},
                                    {"mirrored", true, false, 35, 0},
                                    {"flipped", false, true, 64, 59},
                                    {"both", true, true, 35, 59}};
  for (const TCase& c : cases) {
    TBitmapShape& frame = Rated(true);
    Document().SetPagesRebuilding(true);
    // The engine's own flips, which a photo frame's setters leave off (its flips go into the
    // rotation history) and a clipart's set.
    frame.engine::TdtpShape::SetMirrored(c.Mirrored);
    frame.engine::TdtpShape::SetFlipped(c.Flipped);
    Document().SetPagesRebuilding(false);
    const platform::TBitmap32 bitmap = Painted(frame);
    EXPECT_EQ(Rgb(bitmap, c.MarkX, c.MarkY), Rgb(kMark)) << c.Name;
    // The corner across the icon from its mark.
    EXPECT_EQ(Rgb(bitmap, c.MarkX == 64 ? 99 : 0, c.MarkY == 0 ? 13 : 46), Rgb(kRed)) << c.Name;
    EXPECT_EQ(Alert(frame).IconRect(), (platform::TRect{64, 0, 100, 14}))
        << c.Name << ": the place in the unflipped frame";
  }
}

TEST_F(AlertIcon, AmberAndRedExcludeEachOther) {
  TBitmapShape& frame = Rated(true);
  // Red is already on from Rated, and setting amber has to clear it.
  Alert(frame).SetAmber(true);
  EXPECT_FALSE(Alert(frame).Red());
  EXPECT_EQ(Rgb(Painted(frame), 99, 13), Rgb(kAmber));
}

TEST_F(AlertIcon, NothingIsDrawnOutsideTheScreenOrForFramesWithoutAPhotoOfTheirOwn) {
  using TArrange = std::function<void(TDocument&, TBitmapShape&)>;
  const auto nothing = [](TDocument&, TBitmapShape&) {};
  struct TCase {
    const char* Name;
    TArrange Arrange;
    engine::TDeviceType Mode;
  };
  const std::vector<TCase> cases = {
      {"printing", nothing, engine::dtPrinter},
      {"a transparent rendering", nothing, engine::dtTransparent},
      {"alerts hidden", [](TDocument& d, TBitmapShape&) { d.SetViewAlert(false); },
       engine::dtScreen},
      {"no icon on", [](TDocument&, TBitmapShape& f) { Alert(f).SetRed(false); }, engine::dtScreen},
      {"a photo of the resources",
       [](TDocument& d, TBitmapShape& f) {
         d.SetTemplateVersion(2);
         f.SetIsResource(true);
       },
       engine::dtScreen},
      {"an empty frame", [](TDocument&, TBitmapShape& f) { f.SetEmpty(true); }, engine::dtScreen},
      {"icons not loaded", [](TDocument&, TBitmapShape&) { TAlertEffect::ReleaseIcons(); },
       engine::dtScreen},
  };
  for (const TCase& c : cases) {
    TBitmapShape& frame = Rated(true);
    c.Arrange(Document(), frame);
    // This pixel is the icon's top right corner, red whenever the icon is drawn, as the last check
    // of the test confirms; white therefore means nothing was painted.
    EXPECT_EQ(Rgb(Painted(frame, c.Mode), 99, 0), kWhite) << c.Name;
    // The cases change the album and the shared icons, not just their own frame, so these are
    // restored before the next one.
    Document().SetViewAlert(true);
    Document().SetTemplateVersion(0);
    LoadAlertIcons();
  }
  EXPECT_EQ(Rgb(Painted(Rated<TBarcodeShape>(true)), 99, 0), kWhite) << "the bar code";
  EXPECT_EQ(Rgb(Painted(Rated(true)), 99, 0), Rgb(kRed)) << "a photo frame";
}

TEST_F(AlertIcon, CoverBackgroundsOfFirstVersionAlbumsShowNoIcon) {
  TBackGround& background = *Document().GetPage(1)->GetBackground(0);
  background.SetFileName(Png("cover.png", 40, 30));
  // A resource picture would hide the icon for another reason, so the flag is cleared and only the
  // template version decides.
  background.SetIsResource(false);
  Alert(background).SetRed(true);
  Document().SetTemplateVersion(1);
  EXPECT_EQ(TopRight(Painted(background)), kWhite);
  Document().SetTemplateVersion(2);
  EXPECT_EQ(TopRight(Painted(background)), Rgb(kRed));
}

TEST_F(AlertIcon, MissingIconFilesRaiseAndKeepTheIconsThatWereLoaded) {
  // A failed load must leave the earlier icons usable, which the red pixel below proves.
  EXPECT_ANY_THROW(TAlertEffect::LoadIcons(dir_ / "nowhere"));
  TBitmapShape& frame = Rated(true);
  EXPECT_EQ(Rgb(Painted(frame), 99, 13), Rgb(kRed));
}

}  // namespace
}  // namespace album
