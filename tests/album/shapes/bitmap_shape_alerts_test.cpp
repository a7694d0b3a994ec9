// The photo frame's resolution rating, its alert icon and hint, and the warnings after a new
// picture or a zoom.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "album/document/album_error.h"
#include "album/effects/alert_effect.h"
#include "album/effects/effects_manager.h"
#include "album/interaction/balloon_hint.h"
#include "album/shapes/barcode_shape.h"
#include "album/shapes/resolution_rating.h"
#include "frame_test_support.h"

namespace album {
namespace {

// The frame must carry an alert effect, as the result is dereferenced at once.
TAlertEffect& AlertOf(TBitmapShape& frame) {
  return *dynamic_cast<TAlertEffect*>(TEffectsManager::FindEffect<TAlertEffect>(&frame));
}

// "none", "amber" or "red".
std::string IconOf(TBitmapShape& frame) {
  // Red is asked first, so an alert with both flags set reads as red.
  const TAlertEffect& alert = AlertOf(frame);
  return alert.Red() ? "red" : alert.Amber() ? "amber" : "none";
}

// Tests of the photo frame's rating on a single page. The dialogs_ member counts the warnings
// shown; the count runs on within a test unless the test sets it back to 0.
class FrameAlerts : public albumtest::FrameTest {
 protected:
  FrameAlerts() { albumtest::AddPages(Document(), {"P"}); }

  // 100 x 70 mm on the single page of 150 dots per inch, with a photo loaded.
  TBitmapShape& LoadedFrame(bool stretched, int sourceWidth, int sourceHeight) {
    TBitmapShape& frame = AddFrame(0, 20, 20, 100, 70);
    frame.SetStretchShape(stretched);
    // The size comes before the file name, because setting the name rates the new picture at once
    // with the size known then.
    frame.SetSrcDimensions(static_cast<float>(sourceWidth), static_cast<float>(sourceHeight));
    frame.SetFileName(Png("photo.png", sourceWidth, sourceHeight));
    return frame;
  }
};

TEST_F(FrameAlerts, AStretchedFrameIsRatedAgainstThePixelsItsSizeNeeds) {
  // 100 x 70 mm at 59 dots per centimetre need 590 x 413 pixels.
  struct TCase {
    const char* Name;
    int Width, Height;
    int Rating;
    const char* Icon;
    const char* Hint;
  };
  // The two thresholds lie at 0.5 and 0.7. For 400 x 300 the quotients are 0.68 and 0.73, and the
  // larger one decides. The last case has 1200 * 210 = 252000 pixels, more than the 590 * 413 =
  // 243670 needed.
  const std::vector<TCase> cases = {
      {"larger quotient 300/413 above 0.7", 400, 300, 0, "none", ""},
      {"both quotients about 0.68", 400, 280, 1, "amber", TBitmapShape::kLowResolutionHint},
      {"larger quotient 200/413 below 0.5", 250, 200, 2, "red", TBitmapShape::kBadResolutionHint},
      {"more pixels in all than needed", 1200, 210, 0, "none", ""},
  };
  for (const TCase& c : cases) {
    TBitmapShape& frame = LoadedFrame(true, c.Width, c.Height);
    // Starts at a value no quotient can have, so a call that failed to write it would show.
    float ratio = -1;
    EXPECT_EQ(frame.GetResolutionRating(ratio), c.Rating) << c.Name;
    EXPECT_FLOAT_EQ(ratio, std::max(c.Width / 590.0f, c.Height / 413.0f)) << c.Name;
    EXPECT_EQ(IconOf(frame), c.Icon) << c.Name;
    EXPECT_EQ(frame.Hint(), c.Hint) << c.Name;
  }
}

TEST_F(FrameAlerts, ZoomingACroppedFrameLowersItsRatingAndWarns) {
  TBitmapShape& frame = LoadedFrame(false, 600, 420);
  struct TCase {
    float Zoom;
    int Rating;
    int Warnings;
  };
  // The frame has the photo's proportions, so zoom 1 gives 600 / 590 = 1.02. Zoom 1.5 shows 400
  // source pixels across the width, a quotient of 0.68, and zoom 2.5 shows 240, which is 0.41. The
  // warnings add up over the cases; going back to zoom 1 adds none.
  const std::vector<TCase> cases = {{1, 0, 0}, {1.5f, 1, 1}, {2.5f, 2, 2}, {1, 0, 2}};
  for (const TCase& c : cases) {
    frame.SetZoomPercent(c.Zoom);
    float ratio = 0;
    EXPECT_EQ(frame.GetResolutionRating(ratio), c.Rating) << "zoom " << c.Zoom;
    EXPECT_EQ(IconOf(frame), c.Rating == 0 ? "none" : c.Rating == 1 ? "amber" : "red");
    EXPECT_EQ(dialogs_.LowResolution, c.Warnings) << "zoom " << c.Zoom;
  }
}

TEST_F(FrameAlerts, AStretchedFrameKeepsItsRatingWhateverTheZoom) {
  TBitmapShape& frame = LoadedFrame(true, 400, 280);
  // If the zoom counted, 0.68 / 3 = 0.23 would make the rating 2.
  frame.SetZoomPercent(3);
  float ratio = 0;
  EXPECT_EQ(frame.GetResolutionRating(ratio), 1);
}

TEST_F(FrameAlerts, NewThresholdsCountFromTheNextChange) {
  TBitmapShape& frame = LoadedFrame(true, 400, 280);
  // The quotient of 0.68 is acceptable under the new limit of 0.6, but the icon keeps the old
  // rating until the content change below rates the frame again.
  Document().SetLowResolutionRatio(0.6f);
  EXPECT_EQ(IconOf(frame), "amber");
  frame.ContentChanged(&frame);
  EXPECT_EQ(IconOf(frame), "none");
  EXPECT_EQ(frame.Hint(), "");
}

TEST_F(FrameAlerts, ThresholdsAboveOneStillAcceptEnoughPixels) {
  Document().SetBadResolutionRatio(1.05f);
  Document().SetLowResolutionRatio(1.5f);
  float ratio = 0;
  // 650 * 420 = 273000 pixels exceed the 243670 needed, so the frame passes although its quotient
  // of 1.1 is below the limit of 1.5. With 650 * 360 = 234000 the quotient decides: above 1.05,
  // below 1.5.
  EXPECT_EQ(LoadedFrame(true, 650, 420).GetResolutionRating(ratio), 0) << "more pixels than needed";
  EXPECT_EQ(LoadedFrame(true, 650, 360).GetResolutionRating(ratio), 1) << "fewer, quotient 1.1";
}

TEST_F(FrameAlerts, ABulkLoadRatesAtTheFirstPaint) {
  TBitmapShape& frame = AddFrame(0, 20, 20, 100, 70);
  frame.SetSrcDimensions(100, 70);
  Document().SetBulkUpdate(true);
  frame.SetFileName(Png("small.png", 100, 70));
  Document().SetBulkUpdate(false);
  // Ending the bulk update does not rate the frame; the paint below does. The quotient is 100 /
  // 590 = 0.17, hence red.
  EXPECT_EQ(IconOf(frame), "none");
  platform::TBitmap32 target(100, 70);
  frame.PaintDIB(target, {});
  EXPECT_EQ(IconOf(frame), "red");
  EXPECT_EQ(dialogs_.LowResolution, 0) << "no dialog for bulk work";
}

TEST_F(FrameAlerts, AFrameOffAPageOrWithoutSizeRatesAcceptable) {
  TBitmapShape loose;
  float ratio = 0.25f;
  EXPECT_EQ(loose.GetResolutionRating(ratio), 0);
  // 0.25 is exact in binary, so a plain comparison will do.
  EXPECT_EQ(ratio, 0.25f) << "nothing rated leaves the ratio alone";
}

TEST_F(FrameAlerts, SizesBeyondPixelArithmeticRaiseTheirStage) {
  TBitmapShape& frame = LoadedFrame(true, 400, 300);
  // Fits a float but is far beyond the range of an integer pixel count. LoadedFrame has already
  // rated the frame with its normal size, so the error comes from this one.
  frame.SetSrcDimensions(1e30f, 1);
  float ratio = 0;
  try {
    frame.GetResolutionRating(ratio);
    FAIL() << "no error";
  } catch (const EAlbumError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("dimreal:", 0), 0u) << e.what();
  }
}

TEST(ResolutionRating, ThresholdsIncludeTheirLimit) {
  const TResolutionRating rating(0.5f, 0.7f);
  // The larger quotient counts, here 50 / 100, and a value equal to the limit still gets the worse
  // rating. 0.51 lies between the limits and 0.71 above both. A target side of 0 gives the worst
  // rating.
  EXPECT_EQ(rating.RateRatio(50, 10, 100, 100), 2) << "0.5 is deficient";
  EXPECT_EQ(rating.RateRatio(51, 10, 100, 100), 1);
  EXPECT_EQ(rating.RateRatio(71, 10, 100, 100), 0);
  EXPECT_EQ(rating.RateRatio(71, 10, 0, 100), 2) << "no target";
}

TEST_F(FrameAlerts, APoorNewPhotoWarnsOnlyInTheEditorsOwnWork) {
  struct TCase {
    const char* Name;
    std::function<void(TDocument&, TBitmapShape&)> Arrange;
    int Warnings;
  };
  const std::vector<TCase> cases = {
      {"a poor photo", [](TDocument&, TBitmapShape&) {}, 1},
      {"alerts suppressed", [](TDocument& d, TBitmapShape&) { d.SetAlertsSuppressed(true); }, 0},
      {"design mode", [](TDocument&, TBitmapShape&) { TBitmapShape::SetDesignMode(true); }, 0},
      {"a template being applied",
       [](TDocument& d, TBitmapShape&) { d.GetPage(0)->SetApplyingTemplate(true); }, 0},
      {"a good photo", [](TDocument&, TBitmapShape& f) { f.SetSrcDimensions(2000, 2000); }, 0},
  };
  for (const TCase& c : cases) {
    TBitmapShape& frame = AddFrame(0, 20, 20, 100, 70);
    frame.SetSrcDimensions(100, 70);
    // Runs after the poor size is set, so a case can replace it, and before the file name, which
    // triggers the warning.
    c.Arrange(Document(), frame);
    dialogs_.LowResolution = 0;
    frame.SetFileName(Png("small.png", 100, 70));
    EXPECT_EQ(dialogs_.LowResolution, c.Warnings) << c.Name;
    Document().SetAlertsSuppressed(false);
    Document().GetPage(0)->SetApplyingTemplate(false);
    // Design mode is a static setting of the class: left on, it would silence the cases and tests
    // that follow.
    TBitmapShape::SetDesignMode(false);
  }
}

// A photo the editor loads into a frame is rated with its own size: enough pixels raise no
// warning, too few do.
TEST_F(FrameAlerts, APhotoLoadedIntoAFrameIsRatedWithItsOwnSize) {
  struct TCase {
    const char* Name;
    int Width, Height, Rotation;
    int Warnings;
  };
  // The frame needs 590 x 413 pixels. 840 x 1200 turned by 90 degrees counts as 1200 x 840 and is
  // enough; 200 x 140 gives a quotient of 0.34 and warns.
  const std::vector<TCase> cases = {{"enough pixels", 1200, 840, 0, 0},
                                    {"enough pixels, turned", 840, 1200, 90, 0},
                                    {"too few", 200, 140, 0, 1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmapShape& frame = AddFrame(0, 20, 20, 100, 70);
    dialogs_.LowResolution = 0;
    const std::filesystem::path photo = dir_ / (std::string(c.Name) + ".png");
    engine::SaveBitmap32ToPngFile(platform::TBitmap32(c.Width, c.Height), photo, false, 1);
    Document().LoadPhotoIntoFrame(frame, photo.string(), false, c.Rotation);
    EXPECT_EQ(dialogs_.LowResolution, c.Warnings);
  }
}

TEST_F(FrameAlerts, TheBarCodeNeverWarns) {
  TBarcodeShape& code = AddFrame<TBarcodeShape>(0, 20, 20, 100, 70);
  code.SetSrcDimensions(10, 7);
  code.SetFileName(Png("code.png", 10, 7));
  // Loading a poor picture and zooming in are the two changes that warn on a photo frame; here
  // both stay silent.
  code.SetZoomPercent(2);
  EXPECT_NE(IconOf(code), "none") << "rated like any frame";
  EXPECT_EQ(dialogs_.LowResolution, 0);
}

// Puts text and duration into one string, so that a single comparison checks both, and counts Hide
// calls even when no hint is showing.
class TRecordingBalloon : public IBalloonHint {
 public:
  void Show(const std::string& text, int /*x*/, int /*y*/, int milliseconds) override {
    Shown.push_back(text + " for " + std::to_string(milliseconds) + " ms");
  }
  void Hide() override { ++Hidden; }

  std::vector<std::string> Shown;
  int Hidden = 0;
};

TEST_F(FrameAlerts, TheHintShowsOnceOverTheIconAndHidesOffIt) {
  LoadAlertIcons();
  Document().SetViewAlert(true);
  TRecordingBalloon balloon;
  Document().SetBalloonHint(&balloon);
  TBitmapShape& frame = LoadedFrame(true, 250, 200);
  platform::TBitmap32 page(600, 300);
  engine::TdtpPaintInfo info;
  frame.PaintTo(page, {0, 0, 600, 300}, false, info);
  // The 36 x 14 icon covers 64 to 100 mm and 0 to 14 mm of the frame at one pixel per mm.
  // The client pixel nearest to a point of the frame.
  const auto moveTo = [&](float x, float y) {
    const platform::TFloatPoint client = *frame.LocalToScreen({x, y});
    frame.MouseMove({false, false, false, false, static_cast<int>(std::lround(client.X)),
                     static_cast<int>(std::lround(client.Y))});
  };
  moveTo(50, 50);
  // A move away from the icon calls Hide even though nothing was shown yet.
  EXPECT_EQ(balloon.Hidden, 1);
  moveTo(94, 5);
  moveTo(95, 6);
  EXPECT_EQ(balloon.Shown, std::vector<std::string>{std::string(TBitmapShape::kBadResolutionHint) +
                                                    " for 5000 ms"})
      << "once while the mouse stays over the icon";
  moveTo(64, 5);
  EXPECT_EQ(balloon.Hidden, 2) << "the icon's edge is outside";
  moveTo(65.5f, 12.5f);
  // Coming back onto the icon after leaving it shows the hint a second time.
  EXPECT_EQ(balloon.Shown.size(), 2u);
  // The document holds a plain pointer to this local object, so it is taken back before the
  // balloon is destroyed.
  Document().SetBalloonHint(nullptr);
}

class FoldAlert : public albumtest::FrameTest {
 protected:
  FoldAlert() {
    albumtest::AddPages(Document(), {"DC", "EE", "P"});
    Document().SetTemplateVersion(5);
  }
};

TEST_F(FoldAlert, ANewPhotoAcrossTheFoldOfASpreadWarnsStrictly) {
  // The spreads are 600 x 300 mm: the fold runs down the middle at 300 mm.
  struct TCase {
    const char* Name;
    int Page;
    float Left;
    int Warnings;
  };
  // Frames are 100 mm wide. From 200 the right edge lies exactly on the fold at 300 and does not
  // count; from 201 it ends at 301 and does. A frame starting at 300 touches the fold from the
  // other side.
  const std::vector<TCase> cases = {
      {"on the left half", 1, 150, 0},
      {"touching the fold from the left", 1, 200, 0},
      {"across the fold", 1, 201, 1},
      {"touching the fold from the right", 1, 300, 0},
      {"across the fold of a cover", 0, 250, 0},
      {"across the middle of a single page", 2, 250, 0},
  };
  for (const TCase& c : cases) {
    Document().SetCurrentPage(c.Page);
    TBitmapShape& frame = AddFrame(c.Page, c.Left, 50, 100, 50);
    dialogs_.Fold = 0;
    frame.SetFileName(Png("photo.png", 400, 200));
    EXPECT_EQ(dialogs_.Fold, c.Warnings) << c.Name;
  }
}

TEST_F(FoldAlert, TheAlbumsSwitchCountsFromVersionFive) {
  Document().SetCurrentPage(1);
  // The frame runs from 250 to 350 and so crosses the fold; the switch alone keeps the dialog
  // away.
  Document().Alerts().Middle = false;
  TBitmapShape& frame = AddFrame(1, 250, 50, 100, 50);
  frame.SetFileName(Png("photo.png", 400, 200));
  EXPECT_EQ(dialogs_.Fold, 0);
  Document().SetTemplateVersion(4);
  // A different file, so that the frame gets a new picture and the check runs again under the
  // older version.
  frame.SetFileName(Png("other.png", 400, 200));
  EXPECT_EQ(dialogs_.Fold, 0) << "an older album of 3 pages has no fold alert";
}

}  // namespace
}  // namespace album
