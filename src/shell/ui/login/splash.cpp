/*
 * Shows the splash picture and, when ShowLoginPanel is called, a customer login below it. The
 * button handlers pass the field contents to FLogin and show the messages it returns, translated
 * through FTexts. A completed login comes back through the OnLoggedIn callback, which informs the
 * owner and then shrinks the window to nothing. The window is shrunk and not closed there because
 * closing it quits the application.
 */
#include "shell/ui/login/splash.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <filesystem>

#include "foundation/settings/connect_settings.h"
#include "foundation/settings/settings.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/named_control.h"
#include "foundation/util/util.h"
#include "platform/unhandled.h"
#include "shell/ui/login/splash_picture.h"

namespace shell {

namespace {

// The height the window gains below the picture when the login panel shows.
constexpr int kPanelHeight = 176;
constexpr const char* kCustomerEdition = "QUIRN";

// The keys returned here have to exist in the text table that the constructor gives to FTexts; a
// new message needs an entry in both places.
const char* KeyOf(TSplashMessage message) {
  switch (message) {
    case TSplashMessage::EmptyMail:
      return "IDS_15";
    case TSplashMessage::EmptyPassword:
      return "IDS_7";
    case TSplashMessage::CheckFailed:
      return "IDS_17";
    case TSplashMessage::WrongData:
      return "IDS_18";
    case TSplashMessage::NotConfirmed:
      return "IDS_22";
    case TSplashMessage::RememberFailed:
      return "RememberFailed";
    case TSplashMessage::ReminderNeedsMail:
      return "IDS_0";
    case TSplashMessage::ReminderSent:
      return "IDS_3";
    case TSplashMessage::MailNotRegistered:
      return "IDS_1";
    case TSplashMessage::ReminderFailed:
      return "IDS_2";
    case TSplashMessage::NoRegistrationPage:
      return "NoRegistrationPage";
  }
  // Reached only by a value outside the enumeration; it reads as a failed check.
  return "IDS_17";
}

foundation::TJvXPButton* Button(QWidget* parent, const char* name, const QString& text) {
  auto* button = foundation::NamedControl(new foundation::TJvXPButton(parent), name);
  button->setText(text);
  return button;
}

// The hourglass while the links page is fetched.
class TWaitCursor {
 public:
  // The destructor restores the cursor, so it also comes back when fetching the page throws.
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// FTexts has to be ready before the body runs, as FormCreate may already show a text from it.
// Besides the keys of KeyOf, the table holds IDS_9 for a missing picture.
TSplash::TSplash(TCustomerLogin login)
    : QWidget(nullptr, Qt::FramelessWindowHint),
      FLogin(std::move(login)),
      FPicture(new QLabel(this)),
      FVersion(new QLabel(this)),
      FPanel(new QWidget(this)),
      FMail(new QLineEdit(FPanel)),
      FPassword(new QLineEdit(FPanel)),
      FRemember(new QCheckBox(QStringLiteral("Recordar datos para la próxima sesión"), FPanel)),
      FCloseTimer(new QTimer(this)),
      FTexts(new foundation::TLinkedTranslator(
          *this, "TSplash",
          // The texts for code, in the window's own language.
          {
              {"IDS_0", "Introduce tu E-mail:"},
              {"IDS_1", "Tu dirección de E-mail no está registrada como cliente."},
              {"IDS_2", "No hemos podido enviarte un E-mail con tus datos"},
              {"IDS_3", "Te hemos enviado un E-mail recondándote tus datos"},
              {"IDS_7", "El campo \"Contraseña\" está vacio"},
              {"IDS_9",
               "Error en el instalador. Obtenga una nueva copia del instalador y reinstale la "
               "aplicación"},
              {"IDS_15", "El campo \"E-mail\" está vacio"},
              {"IDS_17", "Error al comprobar el registro"},
              {"IDS_18", "Los datos no son correctos."},
              {"IDS_22",
               "Debes finalizar préviamente el preregistro através del E-mail que te hemos "
               "enviado."},
              {"NoRegistrationPage", "En estos momentos no podemos abrir la página de registro"},
              {"RememberFailed", "No se han podido recordar los datos para la próxima sesión."},
          })) {
  setObjectName(QStringLiteral("Splash"));
  setAutoFillBackground(true);
  setPalette(QPalette(Qt::white));
  resize(616, 418);
  FPicture->setObjectName(QStringLiteral("Image1"));
  FVersion->setObjectName(QStringLiteral("lblVersion"));
  FCloseTimer->setObjectName(QStringLiteral("CloseTimer"));
  FCloseTimer->setInterval(1000);
  // HideSplash(true) starts this timer, so the window closes about a second later, and closeEvent
  // then quits the application.
  connect(FCloseTimer, &QTimer::timeout, this, [this] { close(); });
  // The owner's handler runs while the window still has its size; the window shrinks afterwards.
  // Passing false leaves the close timer alone, so the program keeps running after the login.
  FLogin.OnLoggedIn = [this](const std::string& customerId) {
    if (OnCustomerLoggedIn) OnCustomerLoggedIn(customerId);
    HideSplash(false);
  };
  // BuildPanel comes first: its layout moves the version label into the panel, and FormCreate then
  // fills and hides the label and the panel.
  BuildPanel();
  FormCreate();
}

// The window has no parent, so whoever receives the pointer owns it.
TSplash* TSplash::ForInstallation() {
  return new TSplash(TCustomerLogin(foundation::TConnectSettings::DefaultFile(),
                                    foundation::TUserData::ForInstallation()));
}

void TSplash::BuildPanel() {
  FPanel->setObjectName(QStringLiteral("PLogin"));
  FMail->setObjectName(QStringLiteral("EMail"));
  FPassword->setObjectName(QStringLiteral("EPassword"));
  FPassword->setEchoMode(QLineEdit::Password);
  FRemember->setObjectName(QStringLiteral("CBRecordar"));
  auto* grid = new QGridLayout(FPanel);
  // This label is created without a parent; adding it to the panel's layout gives it one, and with
  // it an owner.
  auto* intro = new QLabel(QStringLiteral("Debes registrarte para acceder a la aplicación:"));
  intro->setObjectName(QStringLiteral("LIntro"));
  grid->addWidget(intro, 0, 0, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("E-mail:")), 1, 0);
  grid->addWidget(FMail, 1, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Contraseña:")), 2, 0);
  grid->addWidget(FPassword, 2, 1, 1, 3);
  grid->addWidget(FRemember, 3, 1, 1, 3);
  // Creates one button in row 4 and connects it to a member function. The click lambda keeps the
  // name as a bare pointer, so the name has to be a string literal or otherwise outlive the
  // button.
  const auto add = [&](const char* name, const char* text, int column, void (TSplash::*click)()) {
    auto* button = Button(FPanel, name, QString::fromUtf8(text));
    grid->addWidget(button, 4, column);
    connect(button, &QAbstractButton::clicked, this,
            [this, name, click] { platform::RunGuarded(name, [&] { (this->*click)(); }); });
    return button;
  };
  add("BReminder", "He olvidado la contraseña", 0, &TSplash::BReminderClick);
  add("JvXPButton2", "Nuevo registro", 1, &TSplash::JvXPButton2Click);
  add("JvXPButton1", "Cancelar", 2, &TSplash::JvXPButton1Click);
  QAbstractButton* accept = add("btnModif", "Aceptar", 3, &TSplash::btnModifClick);
  // Return in either field logs in, as a dialog's default button would.
  for (QLineEdit* field : {FMail, FPassword})
    connect(field, &QLineEdit::returnPressed, accept, &QAbstractButton::click);
  // The version at the bottom left, on a row of its own below the buttons.
  grid->addWidget(FVersion, 5, 0, 1, 4);
}

void TSplash::FormCreate() {
  FVersion->setText(QString::fromStdString("v." + foundation::GetAppFileVersion()));
  FVersion->hide();
  const std::filesystem::path picture = TSplashPicture::File();
  std::error_code error;
  // With the error_code overload an unreadable path counts as a missing picture and does not
  // throw.
  if (!std::filesystem::is_regular_file(picture, error)) {
    FPictureMissing = true;
    Tell(FTexts->Text("IDS_9"));
    // The quit is queued because the event loop may not be running yet while the window is
    // constructed, and a direct call would then have no effect.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return;
  }
  // In other editions the panel is fixed at no height. Qt bounds a widget's geometry by its size
  // limits, so the panel stays flat even if ShowLoginPanel places it.
  if (foundation::TConnectSettings::Read(FLogin.ConnectFile()).ProductId != kCustomerEdition)
    FPanel->setFixedHeight(0);
  FPanel->hide();
  const QPixmap image = QPixmap::fromImage(TSplashPicture::Take());
  FPicture->setPixmap(image);
  FPicture->setGeometry(0, 0, image.width(), image.height());
  // The window takes the picture's size in place of the constructor's 616x418.
  setFixedSize(FPicture->size());
  QCoreApplication::processEvents();
}

void TSplash::showEvent(QShowEvent* event) {
  // The texts are brought to the user's language before the window is painted, and again each time
  // it is shown.
  platform::RunGuarded("TSplash.FormShow", [&] { FTexts->FollowUserLanguage(); });
  QWidget::showEvent(event);
}

// Closing ends the whole program, whether the user or the close timer does it.
void TSplash::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  QCoreApplication::quit();
}

// Enlarges the window below the picture and fills the login fields from the remembered data.
void TSplash::ShowLoginPanel() {
  // The panel needs at least 616 pixels. A picture 500 wide gives a window of 616 and is centred
  // at x = 58.
  const int width = std::max(FPicture->width(), 616);
  setFixedSize(width, FPicture->height() + kPanelHeight);
  FPicture->move((width - FPicture->width()) / 2, 0);
  FPanel->setGeometry(0, FPicture->height(), width, kPanelHeight);
  FVersion->show();
  FLogin.Prepare();
  const TRememberedLogin remembered = FLogin.LoadLogin();
  FMail->setText(QString::fromStdString(remembered.Mail));
  FPassword->setText(QString::fromStdString(remembered.Password));
  FRemember->setChecked(remembered.Remember);
  // Shown last, so the fields appear already filled.
  FPanel->show();
}

// Makes the window vanish by size, as a real close would quit the application. With close set,
// that quit follows through the timer.
void TSplash::HideSplash(bool close) {
  setMinimumSize(0, 0);
  setFixedSize(0, 0);
  if (close) FCloseTimer->start();
}

// Login can return several messages, and each is shown in a dialog of its own, in order; an empty
// list shows nothing. The reaction to a completed login is in the callback set by the constructor.
void TSplash::btnModifClick() {
  for (TSplashMessage message : FLogin.Login(
           FMail->text().toStdString(), FPassword->text().toStdString(), FRemember->isChecked()))
    Tell(MessageText(message));
}

void TSplash::BReminderClick() {
  Tell(MessageText(FLogin.RemindPassword(FMail->text().toStdString())));
}

void TSplash::JvXPButton2Click() {
  std::string page;
  {
    // The inner block ends the wait cursor before the browser or the message dialog opens.
    TWaitCursor wait;
    page = FLogin.RegistrationPage();
  }
  try {
    // An empty address and a browser that fails to open both fall through to the same message
    // below.
    if (!page.empty()) {
      foundation::TUtil::OpenInInternetExplorer(page);
      return;
    }
  } catch (const std::exception&) {
    // A desktop without a browser for the page: told below like a page that is not known.
  }
  Tell(MessageText(TSplashMessage::NoRegistrationPage));
}

// Cancelling the login ends the program, as there is no way past the panel without it.
void TSplash::JvXPButton1Click() { QCoreApplication::quit(); }

void TSplash::Tell(const QString& text) {
  foundation::DialogRunner().MessageDlg(text, foundation::TMsgDlgType::mtInformation,
                                        QMessageBox::Ok, this);
}

QString TSplash::MessageText(TSplashMessage message) const { return FTexts->Text(KeyOf(message)); }

}  // namespace shell
