// A held zoom button against the real low-resolution alert of the album's frame.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <filesystem>

#include "../../album/shapes/frame_test_support.h"
#include "editor/properties/photo_framing.h"
#include "editor/properties/property_frame_model.h"
#include "editor/ui/window/form_alert_low_res.h"
#include "editor/ui/window/qt_alert_dialogs.h"
#include "foundation/settings/dirs_and_files_config.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/scripted_dialog_runner.h"
#include "foundation/ui/ui_test_app.h"
#include "platform/manual_timer.h"

namespace editor {
namespace {

// Ignores what the model sends it, so the model and the framing run without a real property frame;
// the tab it reports is fixed.
class TNoView : public IPropertyFrameView {
 public:
  void ShowFrame() override {}
  void ForgetMemoGradient() override {}
  TPropertyTab ActiveTab() const override { return TPropertyTab::Encuadre; }
  void ShowLayout(const TPropertyLayout&) override {}
  void ShowBitmapValues(const TBitmapValues&) override {}
  void ShowFormaColors(platform::TColor, platform::TColor) override {}
  void ShowPanel(TShapeKind, engine::TdtpShape&) override {}
  void ShowCommonValues(const TCommonValues&) override {}
  void ShowPosition(const TShapePosition&) override {}
};

class LowResolutionRepeatTest : public albumtest::FrameTest {
 protected:
  LowResolutionRepeatTest() {
    const auto& config = foundation::TDirsAndFilesConfig::GetInstance();
    std::filesystem::create_directories(config.UserFile().parent_path());
    config.SetAlertsEnabled(true);
    albumtest::AddPages(Document(), {"P"});
    Document().SetAlertDialogs(&alerts);
    model.SetDocument(&Document());
    framing.SetLowResolutionAlert(&alert);
    // 100 x 70 mm need 590 x 413 pixels: the photo's rating falls at a zoom of 1.5.
    album::TBitmapShape& frame = AddFrame(0, 20, 20, 100, 70);
    frame.SetSrcDimensions(600, 420);
    frame.SetFileName(Png("photo.png", 600, 420));
    frame.SetEmpty(false);
    model.SetShape(&frame);
    photo = &frame;
  }
  // The alert lives for the run: each test starts it afresh.
  ~LowResolutionRepeatTest() override {
    // The document belongs to the base fixture and outlives alerts, so it must let go of that
    // member before the member is destroyed.
    Document().SetAlertDialogs(nullptr);
    alert.mostrarAdverntencia->setChecked(false);
    alert.SetShown(false);
  }
  // Holds "Ampliar imagen" for the time, then releases it.
  void HoldZoomIn(int ms) {
    framing.Press(TFramingStep::ZoomIn);
    // The manual timers fire the repeats inside this call, without real waiting, so an alert
    // raised by a repeat is opened and answered before it returns.
    timers.Advance(ms);
    framing.Release();
  }
  void AnswerAlert(bool tick) {
    // This only queues the answer, which runs when the alert opens, so it must come before the
    // hold. The tick is captured by value because this method has returned by then.
    dialogs.AnswerDialog([this, tick](QDialog& shown) {
      EXPECT_EQ(&shown, &alert) << "the program's one alert window";
      alert.mostrarAdverntencia->setChecked(tick);
      alert.btnAceptar->click();
      return alert.result();
    });
  }

  QApplication& app_ = foundation::App();
  foundation::TScriptedDialogRunner dialogs;
  TQtAlertDialogs alerts;
  TFormAlertLowRes& alert = TFormAlertLowRes::GetInstance();
  // Must stay ahead of framing, which takes a timer from it during construction.
  platform::TManualTimers timers;
  TNoView view;
  TPropertyFrameModel model{view, [](const std::string&) {}};
  TPhotoFraming framing{model, timers.NewTimer()};
  album::TBitmapShape* photo = nullptr;
};

// Ten seconds leave time for 20 steps: one on the press, one after 1000 ms and 18 more at 500 ms
// intervals. The alert cuts them short.
TEST_F(LowResolutionRepeatTest, TheAlertEndsTheHoldOnce) {
  AnswerAlert(false);
  HoldZoomIn(10000);
  EXPECT_EQ(dialogs.ShownDialogs, std::vector<QString>{"FormAlertLowRes"});
  EXPECT_NEAR(photo->Zoom(), 1.5f, 1e-4) << "stopped at the step that showed it";
  EXPECT_EQ(framing.Step(), TFramingStep::None);
}

// Even when ticked, the alert ends the first hold at 1.5. The second lasts 3000 ms and steps on
// the press, then at 1000, 1500, 2000, 2500 and 3000 ms: six steps of 0.1, up to 2.1.
TEST_F(LowResolutionRepeatTest, TickedAwayTheHoldGoesOn) {
  AnswerAlert(true);
  HoldZoomIn(10000);
  HoldZoomIn(1000 + 4 * 500);
  EXPECT_EQ(dialogs.ShownDialogs.size(), 1u) << "silent for the rest of the run";
  EXPECT_NEAR(photo->Zoom(), 1.5f + 0.6f, 1e-4) << "one step on the press and five repeats";
}

}  // namespace
}  // namespace editor
