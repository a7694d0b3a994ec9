/*
 * Tests the photo framing controller on a shape loaded in the property model, through its single
 * commands and through the pan and zoom buttons that repeat while held. Time is simulated: Press
 * makes the first step at once, timers.Advance drives the repeats, and Release ends the hold. The
 * fixture counts steps through the ProcessMessages hook and can act in the middle of one through
 * OnTick. Results are read from the shape and from the captions in the document's undo list, where
 * a whole hold must leave a single entry.
 */
#include "editor/properties/photo_framing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "album/interaction/alert_dialogs.h"
#include "album/shapes/clipart_shape.h"
#include "edited_shape_fixture.h"
#include "editor/properties/low_resolution_alert.h"
#include "platform/manual_timer.h"

namespace editor {
namespace {

// A plain flag written from both sides: a test raises it during a step, and the controller is
// expected to lower it again once it has ended the hold.
class TFakeAlert : public ILowResolutionAlert {
 public:
  bool Shown() const override { return FShown; }
  void SetShown(bool shown) override { FShown = shown; }

 private:
  bool FShown = false;
};

class PhotoFramingTest : public editortest::EditedShapeTest {
 protected:
  PhotoFramingTest() {
    framing.SetLowResolutionAlert(&alert);
    // The hook runs once for a pan or zoom step, the one made by the press included, so ticks
    // counts steps. OnTick is tested first because calling an empty std::function throws.
    framing.ProcessMessages = [this] {
      ++ticks;
      if (OnTick) OnTick();
    };
  }
  // Where the window starts inside the scaled picture, in its pixels.
  int WindowLeft(const album::TBitmapShape& frame) const {
    // InitX is scaled by AmpProp and rounded to whole pixels, so pan steps can be compared
    // exactly.
    return static_cast<int>(std::lround(frame.InitX() * frame.AmpProp()));
  }

  // Must stay declared before framing: members are built in declaration order, and framing's
  // initializer already asks timers for its timer.
  platform::TManualTimers timers;
  TPhotoFraming framing{model, timers.NewTimer()};
  TFakeAlert alert;
  int ticks = 0;
  std::function<void()> OnTick;
};

TEST_F(PhotoFramingTest, EachCommandIsOneUndoStep) {
  struct TCase {
    const char* Name;
    std::function<void(TPhotoFraming&)> Command;
    const char* Caption;
    const char* History;
  };
  const std::vector<TCase> cases = {
      {"rotate left", [](TPhotoFraming& f) { f.RotateLeft(); }, "Rotar izquierda", "0@"},
      {"rotate right", [](TPhotoFraming& f) { f.RotateRight(); }, "Rotar derecha", "1@"},
      {"mirror", [](TPhotoFraming& f) { f.MirrorHorizontal(); }, "Espejo horizontal", "3@"},
      {"flip", [](TPhotoFraming& f) { f.MirrorVertical(); }, "Espejo vertical", "2@"},
  };
  for (const TCase& c : cases) {
    album::TBitmapShape& frame = EditPhoto(160, 60);
    c.Command(framing);
    // Compared with a list of exactly one caption, so a command that recorded its parts separately
    // would fail here.
    EXPECT_EQ(UndoSteps(), std::vector<std::string>{c.Caption}) << c.Name;
    EXPECT_EQ(frame.RotateHistoricText(), c.History) << c.Name;
    Document().Undo();
    EXPECT_EQ(frame.RotateHistoricText(), "") << c.Name << ": undone in one step";
  }
}

TEST_F(PhotoFramingTest, CaptionsComeFromTheTranslation) {
  framing.SetCaptionText([](const TFrameCaption& c) { return std::string(c.Key) + "!"; });
  EditPhoto(160, 60);
  framing.RotateLeft();
  EXPECT_EQ(UndoSteps(), std::vector<std::string>{"IDS_69!"});
}

TEST_F(PhotoFramingTest, ResetZoomOnlyWhenZoomed) {
  album::TBitmapShape& frame = EditPhoto(160, 60);
  framing.ResetZoom();
  EXPECT_TRUE(UndoSteps().empty()) << "at factor 1 nothing is recorded";
  frame.SetZoomPercent(1.5f);
  // Empties the list, so the caption checked below can only come from ResetZoom.
  Document().ClearUndo();
  framing.ResetZoom();
  EXPECT_EQ(frame.Zoom(), 1.0f);
  EXPECT_EQ(UndoSteps(), std::vector<std::string>{"Reset Zoom"});
}

TEST_F(PhotoFramingTest, MirroringTwiceRestores) {
  album::TClipartShape& clipart = Edit<album::TClipartShape>();
  framing.MirrorHorizontal();
  EXPECT_TRUE(clipart.Mirrored());
  framing.MirrorVertical();
  EXPECT_TRUE(clipart.Flipped());
  framing.MirrorHorizontal();
  framing.MirrorVertical();
  EXPECT_FALSE(clipart.Mirrored());
  EXPECT_FALSE(clipart.Flipped());
  EXPECT_EQ(clipart.RotateHistoricText(), "") << "a clipart flips as a shape";

  album::TBitmapShape& photo = EditPhoto(160, 60);
  // The photo starts with the history "1@". Two equal mirrors must cancel out and leave just that,
  // not append "3@" twice.
  photo.RotateStep(1);
  framing.MirrorHorizontal();
  framing.MirrorHorizontal();
  EXPECT_EQ(photo.RotateHistoricText(), "1@");
}

TEST_F(PhotoFramingTest, FitKeepsTheCentreAndTheLongerSide) {
  struct TCase {
    float SourceWidth, SourceHeight;
    float Left, Top, Width, Height;
  };
  // The frame starts as 100 x 100 at (10, 20). For a 3000 x 2000 source the width stays 100 and
  // the height becomes 100 * 2000 / 3000 = 66.67. The 33.33 lost is split evenly, so the top moves
  // down by 16.67, which is the 50 / 3 in the table. A square source changes no number, yet still
  // records its undo step.
  const std::vector<TCase> cases = {
      {3000, 2000, 10, 20 + 50 / 3.0f, 100, 200 / 3.0f},
      {2000, 3000, 10 + 50 / 3.0f, 20, 200 / 3.0f, 100},
      {1000, 1000, 10, 20, 100, 100},
  };
  for (const TCase& c : cases) {
    album::TBitmapShape& frame = EditPhoto(160, 60, 100, 100);
    frame.SetSrcDimensions(c.SourceWidth, c.SourceHeight);
    framing.FitToPhoto();
    const std::string name = std::to_string(c.SourceWidth) + "x" + std::to_string(c.SourceHeight);
    EXPECT_NEAR(frame.DocLeft(), c.Left, 1e-3) << name;
    EXPECT_NEAR(frame.DocTop(), c.Top, 1e-3) << name;
    EXPECT_NEAR(frame.DocWidth(), c.Width, 1e-3) << name;
    EXPECT_NEAR(frame.DocHeight(), c.Height, 1e-3) << name;
    EXPECT_EQ(UndoSteps(), std::vector<std::string>{"Ajustar a la foto"}) << name;
    // Without this the next case would also see the caption of this one.
    Document().ClearUndo();
  }
}

TEST_F(PhotoFramingTest, FitWithoutTheSourceSizeChangesNothing) {
  // One missing side is enough to leave no usable proportion, so the fit must neither move the
  // frame nor record a step.
  for (const auto& [w, h] : std::vector<std::pair<float, float>>{{0, 0}, {3000, 0}, {0, 2000}}) {
    album::TBitmapShape& frame = EditPhoto(160, 60, 100, 100);
    frame.SetSrcDimensions(w, h);
    framing.FitToPhoto();
    EXPECT_EQ(PositionOf(frame), (TShapePosition{10, 20, 100, 100, 0})) << w << "x" << h;
    EXPECT_TRUE(UndoSteps().empty()) << w << "x" << h;
  }
}

TEST_F(PhotoFramingTest, FitOnACoverStopsAtItsMargins) {
  albumtest::AddPages(Document(), {"SC"});
  album::TPage& cover = *Document().GetPage(1);
  Document().SetCurrentPage(1);
  auto made = std::make_unique<album::TBitmapShape>();
  album::TBitmapShape& frame = *made;
  cover.AddShape(std::move(made));
  frame.SetDocBounds(10, 20, 100, 100);
  frame.SetSrcDimensions(3000, 2000);
  cover.SetIsDefaultPage(false);
  // The frame's left edge at 10 already lies outside a margin of 15. The expected result is the
  // untouched position: the fit is dropped as a whole, not clamped to the margin.
  cover.SetMarginLeft(15);
  model.SetShape(&frame);
  const TShapePosition before = PositionOf(frame);
  framing.FitToPhoto();
  EXPECT_EQ(PositionOf(frame), before);
}

TEST_F(PhotoFramingTest, AShortClickMovesOnceInOneStep) {
  album::TBitmapShape& frame = EditPhoto(160, 60);
  framing.Press(TFramingStep::PanRight);
  const int moved = WindowLeft(frame);
  EXPECT_GT(moved, 0);
  framing.Release();
  // Five seconds would hold many repeats, so an unchanged window shows that the release stopped
  // the timer.
  timers.Advance(5000);
  EXPECT_EQ(WindowLeft(frame), moved);
  EXPECT_EQ(framing.Step(), TFramingStep::None);
  EXPECT_EQ(UndoSteps(), std::vector<std::string>{"Encuadrar"});
}

TEST_F(PhotoFramingTest, HoldingRepeatsAfterOneSecondThenEveryHalf) {
  EditPhoto(1600, 60);
  framing.Press(TFramingStep::PanRight);
  EXPECT_EQ(ticks, 1) << "the press moves at once";
  timers.Advance(999);
  EXPECT_EQ(ticks, 1);
  timers.Advance(1);
  EXPECT_EQ(ticks, 2);
  timers.Advance(499);
  EXPECT_EQ(ticks, 2);
  timers.Advance(1);
  EXPECT_EQ(ticks, 3);
  // Counted from the press, steps fall at 0, 1000 and 1500 ms, and this second adds those at 2000
  // and 2500, which makes five.
  timers.Advance(1000);
  EXPECT_EQ(ticks, 5);
  framing.Release();
  timers.Advance(2000);
  EXPECT_EQ(ticks, 5);
  EXPECT_EQ(UndoSteps(), std::vector<std::string>{"Encuadrar"}) << "the hold is one step";
}

TEST_F(PhotoFramingTest, PanStepIsAFractionOfTheFrameOnScreen) {
  struct TCase {
    const char* Name;
    double PixelsPerMm;
    bool Ctrl;
  };
  // 40 mm at 4 pixels a millimetre is 160 pixels on screen, at a quarter of a pixel 10.
  const std::vector<TCase> cases = {{"normal", 4, false}, {"ctrl", 4, true}, {"tiny", 0.25, true}};
  for (const TCase& c : cases) {
    album::TBitmapShape& frame = EditPhoto(1600, 60, 40, 30, c.PixelsPerMm);
    framing.CtrlDown = [&] { return c.Ctrl; };
    const int screen = frame.GetDeviceWidth();
    // A step is 5% of the frame's width on screen, or 1% with Ctrl, and at least one pixel. On 160
    // pixels that gives 8, or 1.6 rounded to 2. On 10 pixels with Ctrl, 0.1 rounds to 0 and the
    // minimum of 1 applies, without which the button would do nothing.
    const int expected =
        std::max(1, static_cast<int>(std::lround(screen * (c.Ctrl ? 0.01 : 0.05))));
    framing.Press(TFramingStep::PanRight);
    framing.Release();
    EXPECT_EQ(WindowLeft(frame), expected) << c.Name << " on " << screen << " pixels";
    framing.Press(TFramingStep::PanLeft);
    framing.Release();
    EXPECT_EQ(WindowLeft(frame), 0) << c.Name;
  }
}

TEST_F(PhotoFramingTest, ZoomButtonsStepByATenth) {
  album::TBitmapShape& frame = EditPhoto(160, 60);
  framing.Press(TFramingStep::ZoomIn);
  // The press zooms from 1.0 to 1.1, and the first repeat after one second makes it 1.2.
  timers.Advance(1000);
  framing.Release();
  EXPECT_FLOAT_EQ(frame.Zoom(), 1.2f);
  framing.Press(TFramingStep::ZoomOut);
  framing.Release();
  EXPECT_FLOAT_EQ(frame.Zoom(), 1.1f);
  EXPECT_EQ(UndoSteps(), (std::vector<std::string>{"Zoom mas", "Zoom menos"}));
}

TEST_F(PhotoFramingTest, TheLowResolutionAlertEndsTheRepetition) {
  album::TBitmapShape& frame = EditPhoto(160, 60);
  OnTick = [this] {
    // Raises the alert inside the second step, the first repeat. The controller must notice it
    // after ProcessMessages in that same step: it keeps the zoom of 1.2, stops the timer and
    // closes the undo group without waiting for Release.
    if (ticks == 2) alert.SetShown(true);
  };
  framing.Press(TFramingStep::ZoomIn);
  timers.Advance(1000);
  EXPECT_EQ(framing.Step(), TFramingStep::None);
  EXPECT_FALSE(alert.Shown()) << "cleared for the next step";
  EXPECT_FALSE(framing.Timer().Enabled());
  timers.Advance(3000);
  EXPECT_EQ(ticks, 2);
  // The hold has already ended by itself, so the later Release must not close or record the group
  // a second time.
  const int recorded = Document().GetUndoCount();
  framing.Release();
  EXPECT_EQ(Document().GetUndoCount(), recorded) << "the release records nothing more";
  EXPECT_FLOAT_EQ(frame.Zoom(), 1.2f);
  EXPECT_EQ(UndoSteps(), std::vector<std::string>{"Zoom mas"});
  Document().Undo();
  EXPECT_FLOAT_EQ(frame.Zoom(), 1.0f) << "the group was closed";
}

TEST_F(PhotoFramingTest, OnlyOneStepRunsAtATime) {
  album::TBitmapShape& frame = EditPhoto(160, 60);
  framing.Press(TFramingStep::ZoomIn);
  // A press during a running hold is ignored, and so is the second Release below: the zoom stays
  // at the single step to 1.1.
  framing.Press(TFramingStep::ZoomOut);
  EXPECT_EQ(framing.Step(), TFramingStep::ZoomIn);
  framing.Release();
  framing.Release();
  EXPECT_FLOAT_EQ(frame.Zoom(), 1.1f);
  EXPECT_EQ(UndoSteps(), std::vector<std::string>{"Zoom mas"});
}

// The album's alert raising inside the zoom.
class TFailingDialogs : public album::IAlertDialogs {
 public:
  void ShowLowResolution() override { throw std::runtime_error("no alert"); }
  void ShowFold() override {}
  void ShowMargins() override {}
};

TEST_F(PhotoFramingTest, AFailingZoomClosesItsStepAndEmptiesTheEditor) {
  // 100 x 70 mm need 590 x 413 pixels: the zoom of 1.5 makes the photo too poor.
  album::TBitmapShape& frame = EditPhoto(600, 420, 100, 70);
  frame.SetSrcDimensions(600, 420);
  TFailingDialogs failing;
  Document().SetAlertDialogs(&failing);
  framing.Press(TFramingStep::ZoomIn);
  // The press gives 1.1 and the repeats at 1000, 1500, 2000 and 2500 ms lead to 1.5, where the
  // dialog throws. The exception must not escape from Advance. The controller ends the hold,
  // closes the group and unloads the shape.
  timers.Advance(10000);
  EXPECT_EQ(framing.Step(), TFramingStep::None);
  EXPECT_EQ(model.GetShape(), nullptr);
  EXPECT_FALSE(framing.Timer().Enabled());
  // The zoom is a sum of float tenths, so it is compared as a rounded number of tenths.
  const int zoomedTo = static_cast<int>(std::lround(frame.Zoom() * 10));
  EXPECT_EQ(zoomedTo, 15);
  // The dialogs object is local to this test while the document belongs to the fixture, so the
  // pointer is taken back before the object dies. It also keeps the undo away from the throwing
  // dialog.
  Document().SetAlertDialogs(nullptr);
  Document().Undo();
  EXPECT_EQ(frame.Zoom(), 1.0f) << "the group was closed";
}

}  // namespace
}  // namespace editor
