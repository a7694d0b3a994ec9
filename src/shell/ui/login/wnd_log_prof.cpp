/*
 * Collects a code, a user and a password, hands them to FLogin and turns its outcome into either a
 * message or the end of the modal run. Execute fills the fields from the remembered login and sets
 * the distributor before the window opens, so the login behind "Aceptar" already has both. A
 * failed attempt leaves the window open with what was typed; a successful one or "Cancelar" ends
 * it. The texts come from FTexts, which starts with the Spanish defaults given in the constructor
 * and is told to follow the user's language each time the window is shown.
 */
#include "shell/ui/login/wnd_log_prof.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "foundation/settings/connect_settings.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/named_control.h"
#include "packages/package.h"
#include "platform/unhandled.h"

namespace shell {

TWNDLogProf::TWNDLogProf(TProfLogin login)
    : QDialog(nullptr, Qt::FramelessWindowHint),
      FLogin(std::move(login)),
      FCode(new QLineEdit),
      FUser(new QLineEdit),
      FPassword(new QLineEdit),
      FRemember(new QCheckBox(QStringLiteral("Recordar datos para la próxima sesión"))),
      FTexts(new foundation::TLinkedTranslator(
          *this, "TWNDLogProf",
          {
              {"IDS_0", "No se han recuperado sus datos."},
              {"IDS_1", "Error de conexión con el servidor."},
              {"IDS_2", "El código de tienda es incorrecto. Reinstale la aplicación."},
              {"IDS_3", "Su dirección de E-mail o password son incorrectos."},
              {"IDS_4", "El servidor se encuentra inoperativo."},
              {"IDS_5", "Registro de profesional de "},
              {"ConnectionError", "Ha ocurrido un error de conexión con los servicios web"},
              {"RememberFailed", "No se han podido recordar los datos para la próxima sesión."},
          })) {
  setObjectName(QStringLiteral("WNDLogProf"));
  setWindowTitle(QStringLiteral("Registro profesional"));
  setFixedSize(334, 255);
  FCode->setObjectName(QStringLiteral("EProfCode"));
  FUser->setObjectName(QStringLiteral("EUser"));
  FPassword->setObjectName(QStringLiteral("EPassword"));
  FPassword->setEchoMode(QLineEdit::Password);
  FRemember->setObjectName(QStringLiteral("CBRecordar"));

  auto* pager = new QTabWidget(this);
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheet1"));
  pager->addTab(page, FTexts->Text("IDS_5") +
                          QString::fromStdString(packages::TPackage::GetApplicationName()));
  // The edits and the check box were created without a parent. Adding them to this grid makes them
  // children of the page, so they are destroyed with the window.
  auto* grid = new QGridLayout(page);
  grid->addWidget(new QLabel(QStringLiteral("Código de profesional:")), 0, 0);
  grid->addWidget(FCode, 0, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Usuario:")), 1, 0);
  grid->addWidget(FUser, 1, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Contraseña:")), 2, 0);
  grid->addWidget(FPassword, 2, 1, 1, 2);
  grid->addWidget(FRemember, 3, 0, 1, 3);
  auto* accept = foundation::NamedControl(new foundation::TJvXPButton(page), "btnsend");
  accept->setText(QStringLiteral("Aceptar"));
  auto* cancel = foundation::NamedControl(new foundation::TJvXPButton(page), "JvXPButton1");
  cancel->setText(QStringLiteral("Cancelar"));
  grid->addWidget(cancel, 4, 1);
  grid->addWidget(accept, 4, 2);
  connect(accept, &QAbstractButton::clicked, this,
          [this] { platform::RunGuarded("TWNDLogProf.btnsendClick", [&] { btnsendClick(); }); });
  connect(cancel, &QAbstractButton::clicked, this, [this] { JvXPButton1Click(); });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pager);
  // Runs once per window, ahead of the LoadLogin and Login calls that Execute and the button make
  // on the same FLogin.
  FLogin.Prepare();
}

TWNDLogProf* TWNDLogProf::ForInstallation() {
  // The window has no parent to delete it, so the caller has to take care of the returned pointer.
  return new TWNDLogProf(TProfLogin(foundation::TConnectSettings::DefaultFile(),
                                    foundation::TUserData::ForInstallation()));
}

int TWNDLogProf::Execute(const std::string& distributorId) {
  LoadLogin();
  FLogin.SetDistributorId(distributorId);
  return foundation::DialogRunner().ExecModal(*this);
}

void TWNDLogProf::LoadLogin() {
  const TProfLoginFields fields = FLogin.LoadLogin();
  // The code is optional: when none is remembered the field keeps the text it has, while user,
  // password and check box are overwritten on every run.
  if (fields.ProfCode) FCode->setText(QString::fromStdString(*fields.ProfCode));
  FUser->setText(QString::fromStdString(fields.User));
  FPassword->setText(QString::fromStdString(fields.Password));
  FRemember->setChecked(fields.Remember);
}

void TWNDLogProf::showEvent(QShowEvent* event) {
  platform::RunGuarded("TWNDLogProf.FormShow", [&] { FTexts->FollowUserLanguage(); });
  FCode->setFocus();
  QDialog::showEvent(event);
}

void TWNDLogProf::btnsendClick() {
  // Override cursors form a stack, so this one is taken off again before the outcome is handled;
  // otherwise the message boxes below would appear under the wait cursor.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const TProfLoginOutcome outcome =
      FLogin.Login(FCode->text().toStdString(), FUser->text().toStdString(),
                   FPassword->text().toStdString(), FRemember->isChecked());
  QApplication::restoreOverrideCursor();
  // Only LoggedIn reaches done(). The other two cases return with the window still modal, so the
  // user can correct the fields and press the button again.
  switch (outcome.Status) {
    case TProfLoginStatus::ConnectionError:
      Tell(FTexts->Text("ConnectionError"));
      return;
    case TProfLoginStatus::Rejected:
      // The wording depends on the ClientId that came back with the rejection. The lambda lets
      // RejectionText look up texts by key without knowing the translator.
      Tell(QString::fromStdString(TProfLogin::RejectionText(
          outcome.ClientId,
          [this](std::string_view key) { return FTexts->Text(key).toStdString(); })));
      return;
    case TProfLoginStatus::LoggedIn:
      // Failing to remember the data does not undo the login: the user is told, and the window
      // still ends as Accepted.
      if (outcome.RememberFailed) Tell(FTexts->Text("RememberFailed"));
      done(QDialog::Accepted);
      return;
  }
}

void TWNDLogProf::JvXPButton1Click() { done(QDialog::Rejected); }

void TWNDLogProf::Tell(const QString& text) {
  foundation::DialogRunner().MessageDlg(text, foundation::TMsgDlgType::mtError, QMessageBox::Ok,
                                        this);
}

}  // namespace shell
