#pragma once

#include <QDialog>
#include <string>

#include "shell/login/prof_login.h"

class QCheckBox;
class QLineEdit;

namespace foundation {
class TLinkedTranslator;
}

namespace shell {

// "Registro profesional": the professional distributor's login, shown once by the start page.
// The result of the run is read through TProfLogin's accessors.
class TWNDLogProf : public QDialog {
  Q_OBJECT

 public:
  explicit TWNDLogProf(TProfLogin login);
  // With the installation's connect.cfg and "user.data".
  static TWNDLogProf* ForInstallation();

  // The remembered login, then the window modally: QDialog::Accepted after a successful login,
  // QDialog::Rejected for "Cancelar".
  int Execute(const std::string& distributorId);

  void btnsendClick();
  void JvXPButton1Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void LoadLogin();
  void Tell(const QString& text);

  TProfLogin FLogin;
  QLineEdit* FCode;
  QLineEdit* FUser;
  QLineEdit* FPassword;
  QCheckBox* FRemember;
  foundation::TLinkedTranslator* FTexts;
};

}  // namespace shell
