/*
 * Runs the progress window, the alerts, their translations and the scripted dialog runner without
 * a user at the screen. A test queues an answer as a callback, the runner calls it in place of
 * waiting for input while the dialog is up, and the callback's return value becomes the modal
 * result. The alert switch and the language index live in singletons, so the fixtures set them
 * back for the next test.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTabWidget>
#include <cstdlib>

#include "../installation_fixture.h"
#include "foundation/settings/app_folders.h"
#include "foundation/settings/data_module.h"
#include "foundation/settings/dirs_and_files_config.h"
#include "foundation/ui/form_alert_plec.h"
#include "foundation/ui/frame_exception_dlg.h"
#include "foundation/ui/frm_alert_marges.h"
#include "foundation/ui/frm_exception_dlg.h"
#include "foundation/ui/frm_progress_bar_he.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/scripted_dialog_runner.h"
#include "support/files.h"
#include "ui_test_app.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(ProgressWindow, PositionWrapsModuloTheMaximum) {
  App();
  TFRMProgressBarHE window;
  window.SetMax(100);
  // The position is kept modulo the maximum: 100 of 100 gives 0 and 150 gives 50, so a caller that
  // counts past the end starts the bar again.
  window.SetPosition(100);
  EXPECT_EQ(window.GetPosition(), 0);
  window.SetPosition(150);
  EXPECT_EQ(window.GetPosition(), 50);
  // With a maximum of 0 the modulo would divide by zero; the window must answer 0 instead.
  window.SetMax(0);
  window.SetPosition(0);
  EXPECT_EQ(window.GetPosition(), 0);
}

TEST(ProgressWindow, PumpsMessagesAtMostOnceEveryThreeSeconds) {
  App();
  TFRMProgressBarHE window;
  // A clock moved by hand, which the window reads through the lambda, so the three seconds pass
  // without waiting.
  auto now = std::chrono::steady_clock::time_point(100s);
  window.Clock = [&] { return now; };
  int pumps = 0;
  window.ProcessMessages = [&] { ++pumps; };
  window.SetMax(1000);
  window.show();
  // Adds 500 times 1 ms. The 2500 ms after the loop make it exactly 3000 ms since the window was
  // shown, which is enough for the first pump.
  for (int i = 0; i < 500; ++i) {
    now += 1ms;
    window.SetPosition(i);
  }
  EXPECT_EQ(pumps, 0) << "shown less than 3 s ago";
  now += 2500ms;
  window.SetPosition(1);
  EXPECT_EQ(pumps, 1);
  // Another 100 times 20 ms is 2000 ms since that pump, still short of the three seconds.
  for (int i = 0; i < 100; ++i) {
    now += 20ms;
    window.SetPosition(i);
  }
  EXPECT_EQ(pumps, 1);
  window.hide();
  now += 10s;
  window.SetPosition(2);
  EXPECT_EQ(pumps, 1) << "no pumping while hidden";
}

TEST(ProgressWindow, CancelSwitchShowsTheButtonAndNarrowsTheBar) {
  App();
  // The function hands out one shared window and its argument switches the cancel button, so later
  // calls change the window held here.
  TFRMProgressBarHE& window = GetProgressBarHE(true);
  EXPECT_EQ(&window, &GetProgressBarHE(true));
  window.show();
  EXPECT_TRUE(window.BCancel->isVisible());
  EXPECT_TRUE(window.LTime2->isVisible());
  // The bar gives up 289 - 193 = 96 pixels of width while the button is shown.
  EXPECT_EQ(window.ProgressBar2->width(), 193);
  GetProgressBarHE(false);
  EXPECT_FALSE(window.BCancel->isVisible());
  EXPECT_EQ(window.ProgressBar2->width(), 289);
  GetProgressBarHE(true);
  window.BCancel->click();
  EXPECT_FALSE(window.isVisible());
}

// The bar's filled part in the skin's green, the rest white; the title drawn in dark pixels.
TEST(ProgressWindow, PaintsTheBarAndTheTitle) {
  App();
  TFRMProgressBarHE window;
  window.SetCancelable(false);
  window.SetTitle(QStringLiteral("Leyendo plantillas (3 de 10)"));
  window.SetMax(100);
  window.show();
  window.SetPosition(50);
  const QImage image = window.grab().toImage();
  const QRect bar(window.ProgressBar2->mapTo(&window, QPoint(0, 0)), window.ProgressBar2->size());
  // At 50 of 100 the filled part ends in the middle; samples at a quarter and at three quarters of
  // the width stay well clear of that edge.
  const QColor filled = image.pixelColor(bar.left() + bar.width() / 4, bar.center().y());
  const QColor empty = image.pixelColor(bar.left() + bar.width() * 3 / 4, bar.center().y());
  EXPECT_GT(filled.green(), filled.red() + 40) << filled.name().toStdString();
  EXPECT_EQ(empty, QColor(Qt::white)) << empty.name().toStdString();
  const QRect title(window.Ltitulo->mapTo(&window, QPoint(0, 0)), window.Ltitulo->size());
  // Counts pixels whose brightest colour channel is below 128. A low threshold of 20 proves that
  // text was drawn without depending on the font.
  int dark = 0;
  for (int y = title.top(); y <= title.bottom(); ++y)
    for (int x = title.left(); x <= title.right(); ++x)
      dark += image.pixelColor(x, y).value() < 128;
  EXPECT_GT(dark, 20);
  // Under a real X server (PB_SCREENSHOT names a file), the whole screen is kept for a look.
  if (const char* file = std::getenv("PB_SCREENSHOT")) {
    window.move(20, 20);
    // Lets the move and the repaint be handled before the screen is grabbed.
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(file));
  }
}

// The alerts with the per-user switch of this run's profile folder.
class AlertTest : public ::testing::Test {
 protected:
  // Switched on before and after, so a test that turns the alerts off does not affect the next
  // one.
  AlertTest() { TDirsAndFilesConfig::GetInstance().SetAlertsEnabled(true); }
  ~AlertTest() override { TDirsAndFilesConfig::GetInstance().SetAlertsEnabled(true); }

  // First member, because Qt needs the application object before a widget is created.
  QApplication& app_ = App();
  TestInstallation installation_;
  TScriptedDialogRunner dialogs_;
};

TEST_F(AlertTest, ShowsModallyAndARequestWhileVisibleReturnsAtOnce) {
  TFormAlertPlec alert;
  // Neither Accepted (1) nor Rejected (0), so the check below also proves that the callback ran.
  int inner = -1;
  dialogs_.AnswerDialog([&](QDialog& dialog) {
    EXPECT_TRUE(dialog.isVisible());
    // A second request from inside the first. It must come back as Rejected without opening
    // anything, which the single entry in ShownDialogs confirms.
    inner = alert.ShowModal();
    alert.Bok()->click();
    return dialog.result();
  });
  EXPECT_EQ(alert.ShowModal(), QDialog::Accepted);
  EXPECT_EQ(inner, QDialog::Rejected);
  EXPECT_EQ(dialogs_.ShownDialogs, std::vector<QString>{"FormAlertPlec"});
  EXPECT_EQ(alert.height(), 431);
}

TEST_F(AlertTest, TickLastsForTheRunOnly) {
  TFrmAlertMarges alert;
  dialogs_.AnswerDialog([&](QDialog&) {
    // The tick is read from the window itself. The second ShowAlert returns Accepted with no
    // dialog; as just one answer is queued, another dialog would raise.
    alert.mostrarAdverntencia->setChecked(true);
    alert.BOk()->click();
    return alert.result();
  });
  EXPECT_EQ(alert.ShowAlert(), QDialog::Accepted);
  EXPECT_EQ(alert.ShowAlert(), QDialog::Accepted);
  EXPECT_EQ(dialogs_.ShownDialogs.size(), 1u);
  EXPECT_EQ(alert.height(), 416);
  // A new run makes a new window, whose box is not ticked.
  TFrmAlertMarges restarted;
  dialogs_.AnswerDialog([](QDialog&) { return int(QDialog::Accepted); });
  EXPECT_EQ(restarted.ShowAlert(), QDialog::Accepted);
  EXPECT_EQ(dialogs_.ShownDialogs.size(), 2u);
}

TEST_F(AlertTest, SwitchedOffBothReturnOkWithoutShowing) {
  // No answer is queued in this test, so a dialog that opened in spite of the switch would raise
  // EUnexpectedDialog.
  TDirsAndFilesConfig::GetInstance().SetAlertsEnabled(false);
  TFormAlertPlec fold;
  TFrmAlertMarges margin;
  EXPECT_EQ(fold.ShowModal(), QDialog::Accepted);
  EXPECT_EQ(margin.ShowAlert(), QDialog::Accepted);
  EXPECT_TRUE(dialogs_.ShownDialogs.empty());
}

TEST_F(AlertTest, PicturesComeFromTheInstallationOrAreBlackSquares) {
  // Nothing has been written to the picture folder yet, so the label holds the 100 x 100 black
  // replacement.
  const QImage missing = TFormAlertPlec().ima->pixmap().toImage();
  EXPECT_EQ(missing.size(), QSize(100, 100));
  EXPECT_EQ(missing.pixelColor(50, 50), QColor(Qt::black));
  const fs::path folder = installation_.Bin() / "../recursos/maquetador";
  fs::create_directories(folder);
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(QColor(250, 250, 250));
  ASSERT_TRUE(picture.save(QString::fromStdString((folder / "alert2.jpg").string()), "JPG"));
  // One picture is good and one is damaged: the first must appear in its own size of 40 x 30, the
  // second must give the same black square as a missing file.
  testsupport::WriteFileBytes(folder / "alert1.jpg", "not a picture");
  const QImage shown = TFrmAlertMarges().ima->pixmap().toImage();
  EXPECT_EQ(shown.size(), QSize(40, 30));
  // A bound in place of the exact 250, because JPEG does not keep pixel values exactly.
  EXPECT_GT(shown.pixelColor(20, 15).value(), 240);
  EXPECT_EQ(TFormAlertPlec().ima->pixmap().size(), QSize(100, 100)) << "damaged file";
}

// A window translated from the language file of the test installation.
class TranslationTest : public AlertTest {
 protected:
  // Index 2 picks the second text after the key in a row of the language file, the Catalan one;
  // index 1 is the Spanish one.
  TranslationTest() { TDataModule1::GetInstance().LangIndex = 2; }
  ~TranslationTest() override { TDataModule1::GetInstance().LangIndex = 1; }
  void WriteLangFile() {
    // A row holds a key and its texts, split by tabs, under a section named after the window
    // class. Some controls are left out on purpose, so that a test can see them keep their Spanish
    // text.
    testsupport::WriteFileBytes(installation_.Bin() / "../recursos/lang.sil",
                                "[TFrmAlertMarges]\n"
                                "AdvOfficePage1\tInformación\tInformació\tInformação\n"
                                "BOk\tAceptar\tAcceptar\tAceitar\n"
                                "mostrarAdverntencia\tNo volver a mostrar\tNo tornis a mostrar\n"
                                "[TFrmExceptionDlg]\nCaption\tAtención\tAtenció\n");
  }
  // Reads the text from inside the callback, while the alert is shown, because the translation is
  // applied on showing and not on construction.
  QString ShownCheckBoxText(TFrmAlertMarges& alert) {
    QString shown;
    dialogs_.AnswerDialog([&](QDialog&) {
      shown = alert.mostrarAdverntencia->text();
      return int(QDialog::Accepted);
    });
    alert.ShowAlert();
    return shown;
  }
};

TEST_F(TranslationTest, WindowShowsTheCatalanTextsOfTheLanguageFile) {
  WriteLangFile();
  TFrmAlertMarges alert;
  EXPECT_EQ(ShownCheckBoxText(alert), "No tornis a mostrar");
  EXPECT_EQ(alert.BOk()->text(), "Acceptar");
  EXPECT_EQ(alert.AdvOfficePager1->tabText(0), "Informació");
  EXPECT_EQ(alert.Label3->text().left(12), "No es aconse") << "no Catalan text in the file";
  // The translator has the language already: showing again switches nothing.
  alert.mostrarAdverntencia->setText("changed");
  EXPECT_EQ(ShownCheckBoxText(alert), "changed");
}

TEST_F(TranslationTest, MissingLanguageFileLeavesTheSpanishTexts) {
  TFrmAlertMarges alert;
  EXPECT_EQ(ShownCheckBoxText(alert), "No volver a mostrar");
  EXPECT_EQ(alert.BOk()->text(), "Aceptar");
}

TEST_F(TranslationTest, ExceptionNoticeFollowsTheLanguage) {
  WriteLangFile();
  TFrmExceptionDlg notice;
  // Still Spanish although the language is already Catalan: the title changes when the notice is
  // run, as the check after ExecModal shows.
  EXPECT_EQ(notice.windowTitle(), "Atención");
  dialogs_.AnswerDialog([&](QDialog& dialog) {
    notice.FrameExceptionDlg1->BClose->click();
    return dialog.result();
  });
  EXPECT_EQ(DialogRunner().ExecModal(notice), QDialog::Accepted);
  EXPECT_EQ(notice.windowTitle(), "Atenció");
  EXPECT_TRUE(notice.FrameExceptionDlg1->LPagar->text().startsWith("Se ha producido"));
}

TEST(ScriptedDialogs, UnexpectedDialogsAndMessagesRaise) {
  App();
  TScriptedDialogRunner dialogs;
  QDialog dialog;
  dialog.setObjectName("Surprise");
  // With no answer queued, the runner raises instead of waiting for a user who is not there.
  EXPECT_THROW(DialogRunner().ExecModal(dialog), EUnexpectedDialog);
  EXPECT_THROW(DialogRunner().MessageDlg("?", TMsgDlgType::mtError, QMessageBox::Ok),
               EUnexpectedDialog);
  // One queued button answers one message, and the runner keeps the message's text for the check
  // below.
  dialogs.AnswerMessage(QMessageBox::Yes);
  EXPECT_EQ(DialogRunner().MessageDlg("¿Seguro?", TMsgDlgType::mtConfirmation,
                                      QMessageBox::Yes | QMessageBox::No),
            QMessageBox::Yes);
  EXPECT_EQ(dialogs.ShownMessages.back().Text, "¿Seguro?");
}

}  // namespace
}  // namespace foundation
