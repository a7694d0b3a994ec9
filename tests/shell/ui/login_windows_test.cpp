/*
 * Exercises the customer splash and the professional login dialog through their widgets, with
 * fields filled, buttons clicked and messages answered by a scripted runner. The splash takes its
 * size from a picture in the installation, so most cases write that picture first, build the
 * splash and then open its login panel. A customer login reports through a callback, while a
 * professional one leaves its result in static state that has to be cleared.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include "../../foundation/ui/ui_test_app.h"
#include "../login/login_fixture.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/scripted_dialog_runner.h"
#include "foundation/util/util.h"
#include "foundation/util/web_browser.h"
#include "shell/ui/login/splash.h"
#include "shell/ui/login/wnd_log_prof.h"

namespace shell {
namespace {

using foundation::Child;

class LoginWindowsTest : public ::testing::Test {
 protected:
  LoginWindowsTest() { foundation::App(); }

  // Must run before Splash(), which looks for the picture as it is built. Its 300 x 200 pixels are
  // the size the bare splash is expected to take. The assertion ends only this helper, not the
  // calling test.
  void WritePicture() const {
    std::filesystem::create_directories(installation_.Bin() / ".." / "recursos");
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(
        QString::fromStdString((installation_.Bin() / ".." / "recursos" / "intro.jpg").string())));
  }
  // Builds a new splash on each call, with its own login object over the fixture's installation.
  std::unique_ptr<TSplash> Splash() {
    return std::make_unique<TSplash>(
        TCustomerLogin(installation_.ConnectFile(), installation_.UserData()));
  }
  QStringList Messages() const { return foundation::MessageTexts(dialogs_); }

  LoginInstallation installation_;
  foundation::TScriptedDialogRunner dialogs_;
};

TEST_F(LoginWindowsTest, SplashWithoutItsPictureTellsTheInstallerIsBroken) {
  // Queued before the splash exists, because the message comes up during its construction.
  dialogs_.AnswerMessage(QMessageBox::Ok);
  const auto splash = Splash();
  EXPECT_TRUE(splash->PictureMissing());
  EXPECT_EQ(Messages(), QStringList{QStringLiteral(
                            "Error en el instalador. Obtenga una nueva copia del instalador y "
                            "reinstale la aplicación")});
}

TEST_F(LoginWindowsTest, SplashShowsOnlyThePictureUntilTheLoginPanelIsAsked) {
  WritePicture();
  const auto splash = Splash();
  EXPECT_EQ(splash->size(), QSize(300, 200));
  splash->ShowLoginPanel();
  // The panel widens the window beyond the picture's 300 pixels.
  EXPECT_EQ(splash->width(), 616);
  EXPECT_GT(splash->height(), 200);
  // The splash itself was never shown, so isVisible() would be false. isVisibleTo() tells whether
  // the label would appear once the splash does.
  EXPECT_TRUE(Child<QWidget>(*splash, "lblVersion")->isVisibleTo(splash.get()));
}

// What a click on any part of each button reaches: the button, never the version label.
TEST_F(LoginWindowsTest, TheVersionLabelCoversNoButtonOfTheLoginPanel) {
  WritePicture();
  const auto splash = Splash();
  splash->ShowLoginPanel();
  splash->show();
  // Lets pending show and layout events run, so that the positions measured below are final.
  QCoreApplication::processEvents();
  const QLabel* version = Child<QLabel>(*splash, "lblVersion");
  EXPECT_TRUE(version->isVisible());
  EXPECT_FALSE(version->text().isEmpty());
  // Widgets report positions relative to their own parent. Mapping both to the splash gives
  // rectangles that can be compared even when the parents differ.
  const auto inSplash = [&](const QWidget* widget) {
    return QRect(widget->mapTo(splash.get(), QPoint(0, 0)), widget->size());
  };
  EXPECT_TRUE(splash->rect().contains(inSplash(version))) << "inside the window";
  for (const char* name : {"BReminder", "JvXPButton2", "JvXPButton1", "btnModif"}) {
    QWidget* button = Child<QWidget>(*splash, name);
    EXPECT_FALSE(inSplash(button).intersects(inSplash(version))) << name;
    // childAt() returns the topmost visible child at a point, so a label lying over the button's
    // centre would be returned in its place.
    EXPECT_EQ(splash->childAt(inSplash(button).center()), button) << name;
  }
}

// "Nuevo registro" whose page the desktop cannot open says so instead of nothing.
TEST_F(LoginWindowsTest, ARegistrationPageThatCannotBeOpenedIsTold) {
  // Plays a desktop that refuses to open the page: it notes the address and returns false.
  struct TRefusingBrowser : foundation::IWebBrowser {
    bool OpenUrl(const std::string& url) override {
      asked.push_back(url);
      return false;
    }
    std::vector<std::string> asked;
  } browser;
  // The program keeps a pointer to this local object, so it must be reset before the test returns.
  // A fatal check added between the two calls would leave the pointer set after the object is
  // gone.
  foundation::TUtil::SetWebBrowser(&browser);
  WritePicture();
  const auto splash = Splash();
  splash->ShowLoginPanel();
  dialogs_.AnswerMessage(QMessageBox::Ok);
  Child<foundation::TJvXPButton>(*splash, "JvXPButton2")->click();
  foundation::TUtil::SetWebBrowser(nullptr);
  // The browser was really asked, and once, so the message comes from its refusal.
  EXPECT_EQ(browser.asked.size(), 1u);
  EXPECT_EQ(
      Messages(),
      QStringList{QStringLiteral("En estos momentos no podemos abrir la página de registro")});
}

TEST_F(LoginWindowsTest, SplashLoginStartsTheControllerAndShrinks) {
  WritePicture();
  const auto splash = Splash();
  std::string started;
  splash->OnCustomerLoggedIn = [&](const std::string& id) { started = id; };
  splash->ShowLoginPanel();
  dialogs_.AnswerMessage(QMessageBox::Ok);
  // The first click is made with no mail entered. It must produce the message and leave the panel
  // usable for the second click.
  Child<foundation::TJvXPButton>(*splash, "btnModif")->click();
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("El campo \"E-mail\" está vacio")});
  Child<QLineEdit>(*splash, "EMail")->setText(QStringLiteral("lucia.martin@example.com"));
  Child<QLineEdit>(*splash, "EPassword")->setText(QStringLiteral("Pilar2024"));
  Child<foundation::TJvXPButton>(*splash, "btnModif")->click();
  EXPECT_EQ(started, "101");
  // After a successful login the splash shrinks to nothing.
  EXPECT_EQ(splash->size(), QSize(0, 0));
}

// The keyboard's way: the mail and the password typed, Return logs in without a click.
TEST_F(LoginWindowsTest, ReturnInThePasswordLogsIn) {
  WritePicture();
  const auto splash = Splash();
  std::string started;
  splash->OnCustomerLoggedIn = [&](const std::string& id) { started = id; };
  splash->ShowLoginPanel();
  splash->show();
  QCoreApplication::processEvents();
  // Sends only the key press, straight to the field, so focus does not matter. A line edit inserts
  // the event's text, which is why letters can use key 0; Return is recognised by its key code and
  // needs no text.
  const auto type = [](QWidget& field, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&field, &press);
  };
  auto* mail = Child<QLineEdit>(*splash, "EMail");
  auto* password = Child<QLineEdit>(*splash, "EPassword");
  // Typed letters are added to what a field already holds, so both start empty.
  mail->clear();
  password->clear();
  for (const QChar letter : QStringLiteral("lucia.martin@example.com")) type(*mail, 0, letter);
  for (const QChar letter : QStringLiteral("Pilar2024")) type(*password, 0, letter);
  type(*password, Qt::Key_Return);
  EXPECT_EQ(Messages(), QStringList{});
  EXPECT_EQ(started, "101");
}

TEST_F(LoginWindowsTest, ProfessionalLoginClosesOnlyOnSuccess) {
  TWNDLogProf window(TProfLogin(installation_.ConnectFile(), installation_.UserData()));
  dialogs_.AnswerMessage(QMessageBox::Ok);
  // The runner calls this when Execute() opens the dialog. The wrong password comes first and must
  // leave the dialog unaccepted, so the right one can be tried in the same dialog; its result is
  // what Execute() returns.
  dialogs_.AnswerDialog([&](QDialog& dialog) {
    Child<QLineEdit>(dialog, "EProfCode")->setText(QStringLiteral("PRO1"));
    Child<QLineEdit>(dialog, "EUser")->setText(QStringLiteral("estudio.luz"));
    Child<QLineEdit>(dialog, "EPassword")->setText(QStringLiteral("mal"));
    Child<foundation::TJvXPButton>(dialog, "btnsend")->click();
    EXPECT_FALSE(dialog.result() == QDialog::Accepted);
    Child<QLineEdit>(dialog, "EPassword")->setText(QStringLiteral("Luz-4411"));
    Child<foundation::TJvXPButton>(dialog, "btnsend")->click();
    return dialog.result();
  });
  EXPECT_EQ(window.Execute("2051"), QDialog::Accepted);
  // One message for two attempts: the failed one speaks and the successful one does not.
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("No se han recuperado sus datos.Su dirección "
                                                   "de E-mail o password son incorrectos.")});
  EXPECT_EQ(TProfLogin::GetClientId(), 301);
  // The client id is static and would otherwise still be set for later tests in the same process.
  TProfLogin::ClearResult();
}

}  // namespace
}  // namespace shell
