#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "shell/login/customer_login.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QTimer;

namespace foundation {
class TJvXPButton;
class TLinkedTranslator;
}  // namespace foundation

namespace shell {

// The first window of the program and its main window for the whole run: the installation's
// picture and, for the shop customers' edition, the login panel. Shrunk to nothing once start-up
// has moved on, it stays alive as the main window.
class TSplash : public QWidget {
  Q_OBJECT

 public:
  explicit TSplash(TCustomerLogin login);
  // With the installation's connect.cfg and "user.data".
  static TSplash* ForInstallation();

  // The main routine's login way: the panel below the picture with the remembered login.
  void ShowLoginPanel();
  // Shrinks the window to zero size; with close, the close timer then ends the program.
  void HideSplash(bool close);

  // A confirmed customer logged in: the controller starts with this window (set by the main
  // routine; the customer-logged-in flag is set there).
  std::function<void(const std::string& customerId)> OnCustomerLoggedIn;

  // Whether the picture was missing (IDS_9 was shown and the program asked to end).
  bool PictureMissing() const { return FPictureMissing; }
  TCustomerLogin& Login() { return FLogin; }

  // Handlers of the panel's buttons and the close timer.
  void btnModifClick();
  void BReminderClick();
  void JvXPButton2Click();
  void JvXPButton1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  // The main window: closing it ends the program, also while it was never shown.
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  void BuildPanel();
  void Tell(const QString& text);
  QString MessageText(TSplashMessage message) const;

  TCustomerLogin FLogin;
  bool FPictureMissing = false;
  QLabel* FPicture;
  QLabel* FVersion;
  QWidget* FPanel;
  QLineEdit* FMail;
  QLineEdit* FPassword;
  QCheckBox* FRemember;
  QTimer* FCloseTimer;
  foundation::TLinkedTranslator* FTexts;
};

}  // namespace shell
