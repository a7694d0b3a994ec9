// The save reminder's dialog speaks the user's language from the installation's language file.
#include "editor/ui/window/frm_alerta_grava.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "../../foundation/installation_fixture.h"
#include "../../foundation/ui/ui_test_app.h"
#include "foundation/settings/data_module.h"

namespace {

// Each test gets its own installation folder for the language file, and a scripted runner answers
// the dialog in place of a user.
class FrmAlertaGrava : public ::testing::Test {
 protected:
  FrmAlertaGrava() { foundation::App(); }
  // The data module is one object for the whole process, so the language must be put back to 1 or
  // later tests would run in the language chosen here.
  ~FrmAlertaGrava() override { foundation::TDataModule1::GetInstance().LangIndex = 1; }

  // The dialog's texts while it shows, and its answer.
  QStringList ShownTexts(bool saveNow) {
    QStringList texts;
    // The answer has to be in place before AskSaveNow opens the dialog, which then runs it. The
    // texts are gathered inside it, while the dialog is up, and its result must come back as the
    // same yes or no.
    dialogs_.AnswerDialog([&](QDialog& dialog) {
      texts << dialog.windowTitle() << foundation::Child<QLabel>(dialog, "Label1")->text()
            << foundation::Child<QCheckBox>(dialog, "NoMostrar")->text()
            << foundation::Child<QPushButton>(dialog, "GuardarAhora")->text();
      return int(saveNow ? QDialog::Accepted : QDialog::Rejected);
    });
    EXPECT_EQ(editor::TFrmAlertaGrava::GetInstance().AskSaveNow(), saveNow);
    return texts;
  }

  foundation::TestInstallation installation_;
  foundation::TScriptedDialogRunner dialogs_;
};

TEST_F(FrmAlertaGrava, EachShowingTakesTheLanguageOfTheDataModule) {
  // Each line holds a control's name followed by its text in each language, separated by tabs.
  // LangIndex counts those texts from 1, so for GuardarAhora index 1 gives "Guardar ahora" and
  // index 2 gives "Desa ara".
  testsupport::WriteFileBytes(installation_.Bin() / "../recursos/lang.sil",
                              "[TFrmAlertaGrava]\n"
                              "Caption\tInformación\tInformació\n"
                              "Label1\tHace 15 minutos\tFa 15 minuts que no deses el projecte\n"
                              "NoMostrar\tNo volver a mostrar advertencia\tNo tornis a mostrar\n"
                              "GuardarAhora\tGuardar ahora\tDesa ara\n");
  foundation::TDataModule1::GetInstance().LangIndex = 2;
  EXPECT_EQ(ShownTexts(true), (QStringList{"Informació", "Fa 15 minuts que no deses el projecte",
                                           "No tornis a mostrar", "Desa ara"}));
  // The same dialog object is shown again, so its texts must be taken anew at each showing and not
  // just when it is created.
  foundation::TDataModule1::GetInstance().LangIndex = 1;
  EXPECT_EQ(ShownTexts(false), (QStringList{QString::fromUtf8("Información"), "Hace 15 minutos",
                                            "No volver a mostrar advertencia", "Guardar ahora"}));
}

}  // namespace
