// The text-size advice and the low-resolution alert.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <filesystem>

#include "editor/ui/window/form_alert_low_res.h"
#include "editor/ui/window/form_msg_size.h"
#include "foundation/settings/dirs_and_files_config.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/scripted_dialog_runner.h"
#include "foundation/ui/ui_test_app.h"
#include "installation_fixture.h"

namespace editor {
namespace {

using foundation::TDirsAndFilesConfig;

// The alerts setting is shared by the whole process, so the fixture turns it on before each test
// and again afterwards, whatever the test left behind. The folder of the user file is created
// before the setting is touched.
class AlertWindowsTest : public ::testing::Test {
 protected:
  AlertWindowsTest() {
    std::filesystem::create_directories(
        TDirsAndFilesConfig::GetInstance().UserFile().parent_path());
    TDirsAndFilesConfig::GetInstance().SetAlertsEnabled(true);
  }
  ~AlertWindowsTest() override { TDirsAndFilesConfig::GetInstance().SetAlertsEnabled(true); }

  // Comes first because members are built in this order and Qt widgets need an application to
  // exist.
  QApplication& app_ = foundation::App();
  foundation::TestInstallation installation_;
  foundation::TScriptedDialogRunner dialogs_;
};

TEST_F(AlertWindowsTest, LowResolutionAlertSetsItsShownFlag) {
  TFormAlertLowRes alert;
  EXPECT_FALSE(alert.Shown());
  EXPECT_EQ(alert.windowTitle(), QString::fromUtf8("Atención..."));
  // -1 is no dialog result, so a nested call that never ran would show.
  int inner = -1;
  // This function plays the user while ShowModal is running. It calls ShowModal a second time from
  // inside, which returns Rejected at once as the alert is already up, and then closes the alert
  // with its button.
  dialogs_.AnswerDialog([&](QDialog& dialog) {
    EXPECT_TRUE(alert.Shown()) << "set while on screen";
    inner = alert.ShowModal();
    alert.btnAceptar->click();
    return dialog.result();
  });
  EXPECT_EQ(alert.ShowModal(), QDialog::Accepted);
  EXPECT_EQ(inner, QDialog::Rejected) << "no second modal loop";
  EXPECT_TRUE(alert.Shown()) << "and after, until cleared";
  EXPECT_EQ(alert.height(), TFormAlertLowRes::kShownHeight);
  EXPECT_EQ(dialogs_.ShownDialogs, std::vector<QString>{"FormAlertLowRes"});
  alert.SetShown(false);
  EXPECT_FALSE(alert.Shown());
}

TEST_F(AlertWindowsTest, SilencedAlertReturnsOkWithoutShowing) {
  struct TCase {
    const char* Name;
    bool AlertsOn, Ticked;
  };
  for (const TCase& c : {TCase{"alerts off", false, false}, TCase{"ticked", true, true}}) {
    TDirsAndFilesConfig::GetInstance().SetAlertsEnabled(c.AlertsOn);
    TFormAlertLowRes alert;
    alert.mostrarAdverntencia->setChecked(c.Ticked);
    // Set beforehand to prove that a silenced call clears the flag. It also returns Accepted, the
    // same result as a click on the button.
    alert.SetShown(true);
    EXPECT_EQ(alert.ShowModal(), QDialog::Accepted) << c.Name;
    EXPECT_FALSE(alert.Shown()) << c.Name;
  }
  EXPECT_TRUE(dialogs_.ShownDialogs.empty());
}

TEST_F(AlertWindowsTest, TickingTheAlertSilencesItForTheRun) {
  // There is one instance for the run, so the tick survives from one ShowModal to the next: the
  // first call shows the dialog, the second returns without it.
  TFormAlertLowRes& alert = TFormAlertLowRes::GetInstance();
  EXPECT_EQ(&TFormAlertLowRes::GetInstance(), &alert);
  dialogs_.AnswerDialog([&](QDialog&) {
    alert.mostrarAdverntencia->setChecked(true);
    alert.btnAceptar->click();
    return alert.result();
  });
  alert.ShowModal();
  EXPECT_EQ(alert.ShowModal(), QDialog::Accepted);
  EXPECT_FALSE(alert.Shown());
  EXPECT_EQ(dialogs_.ShownDialogs.size(), 1u);
  // The instance outlives this test, so the tick is removed for whoever uses it next.
  alert.mostrarAdverntencia->setChecked(false);
}

TEST_F(AlertWindowsTest, LegendShowsTheTwoMarks) {
  TFormAlertLowRes alert;
  EXPECT_EQ(alert.imaJusta->size(), QSize(21, 21));
  EXPECT_TRUE(
      alert.Label2->text().startsWith(QString::fromUtf8("la resolución de la imagen es justa")));
  EXPECT_TRUE(alert.Label3->text().endsWith(QString::fromUtf8("será deficiente")));
  EXPECT_TRUE(alert.Label1->text().contains(QStringLiteral("hayas \"acercado\") hasta")));
}

TEST_F(AlertWindowsTest, AdviceShowsWithoutBlockingAndOnlyOnce) {
  TFormMsgSize advice;
  advice.ShowAdvice();
  EXPECT_TRUE(advice.isVisible());
  EXPECT_TRUE(dialogs_.ShownDialogs.empty()) << "not modal";
  // An unusual position serves as a marker: a second call that placed the window anew would move
  // it away from 3, 4.
  advice.move(3, 4);
  advice.ShowAdvice();
  EXPECT_EQ(advice.pos(), QPoint(3, 4)) << "the open advice is left as it is";
  advice.btnAceptar->click();
  EXPECT_FALSE(advice.isVisible());
  EXPECT_EQ(advice.size(), QSize(423, 394));
}

TEST_F(AlertWindowsTest, SilencedAdviceStaysHidden) {
  // Either condition is enough by itself: the first form is ticked while alerts are on, the second
  // is unticked while they are off.
  TFormMsgSize ticked;
  ticked.mostrarAdverntencia->setChecked(true);
  ticked.ShowAdvice();
  EXPECT_FALSE(ticked.isVisible());
  TDirsAndFilesConfig::GetInstance().SetAlertsEnabled(false);
  TFormMsgSize off;
  off.ShowAdvice();
  EXPECT_FALSE(off.isVisible());
}

}  // namespace
}  // namespace editor
