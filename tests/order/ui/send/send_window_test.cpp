#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include "../../../foundation/ui/ui_test_app.h"
#include "foundation/ui/scripted_dialog_runner.h"
#include "order/ui/send/frm_carrito.h"
#include "order/ui/send/frm_send_album.h"
#include "platform/queued_dispatcher.h"
#include "send/send_fixture.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace order {
namespace {

using std::chrono::milliseconds;

class SendWindowTest : public ::testing::Test {
 protected:
  SendWindowTest() {
    foundation::App();
    window_ =
        std::make_unique<TfrmSendAlbum>(installation_.ConnectFile(), installation_.UserData());
    window_->SendJob = [this] {
      ++sendActions_;
      return std::optional<TSendJob>();
    };
    window_->InitializeSend(true, {});
    EXPECT_TRUE(
        dispatcher_.ProcessUntil([&] { return window_->Model().Prepared(); }, milliseconds(20000)));
    window_->Model().SetOrder("ALB2020", "ALB2020-24");
  }

  template <class T>
  static T* Child(QWidget& window, const char* name) {
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  static QString CurrentPage(QWidget& window) {
    return Child<QStackedWidget>(window, "Pager")->currentWidget()->objectName();
  }

  platform::TQueuedDispatcher dispatcher_;
  platform::TScopedDispatcher scope_{dispatcher_};
  SendInstallation installation_;
  foundation::TScriptedDialogRunner dialogs_;
  std::unique_ptr<TfrmSendAlbum> window_;
  int sendActions_ = 0;
};

TEST_F(SendWindowTest, RegisteredCustomerLogsInThroughThePages) {
  dialogs_.AnswerDialog([](QDialog& dialog) {
    EXPECT_EQ(CurrentPage(dialog), "pnftpweb");
    EXPECT_EQ(dialog.height(), TfrmSendAlbum::kHeight);
    Child<QPushButton>(dialog, "BNext")->click();
    EXPECT_EQ(CurrentPage(dialog), "pntria");
    EXPECT_FALSE(Child<QPushButton>(dialog, "BNextTria")->isEnabled()) << "no radio chosen";
    Child<QRadioButton>(dialog, "chkRegistrat")->click();
    Child<QPushButton>(dialog, "BNextTria")->click();
    EXPECT_EQ(CurrentPage(dialog), "pnrecupera");
    EXPECT_FALSE(Child<QLineEdit>(dialog, "EEmail")->isEnabled()) << "the form's e-mail is kept";
    Child<QLineEdit>(dialog, "EMail")->setText("lucia.martin@example.com");
    Child<QLineEdit>(dialog, "EPassword")->setText("Pilar2024");
    Child<QPushButton>(dialog, "BNextLogin")->click();
    EXPECT_EQ(CurrentPage(dialog), "pnenviar");
    dialog.reject();
    return dialog.result();
  });
  EXPECT_EQ(window_->ShowSendDialog(true, true, true, false, {}), 2);
  EXPECT_EQ(sendActions_, 1);
  EXPECT_EQ(window_->Model().ClientId(), 101);
  EXPECT_TRUE(dialogs_.ShownMessages.empty());
}

TEST_F(SendWindowTest, RegistrationFormTellsTheFirstMissingAnswer) {
  dialogs_.AnswerMessage(QMessageBox::Ok);
  dialogs_.AnswerDialog([](QDialog& dialog) {
    Child<QPushButton>(dialog, "BNext")->click();
    Child<QRadioButton>(dialog, "chkNou")->click();
    Child<QPushButton>(dialog, "BNextTria")->click();
    EXPECT_EQ(CurrentPage(dialog), "pnregistra");
    EXPECT_TRUE(Child<QPushButton>(dialog, "BVerCondiciones")->isVisibleTo(&dialog));
    Child<QLineEdit>(dialog, "EEmail")->setText("ana@foto.es");
    Child<QLineEdit>(dialog, "EEmail2")->setText("ana@foto.es");
    Child<QCheckBox>(dialog, "CHKCondiciones")->setChecked(true);
    Child<QPushButton>(dialog, "BNextReg")->click();
    EXPECT_EQ(CurrentPage(dialog), "pnregistra");
    dialog.reject();
    return dialog.result();
  });
  window_->ShowSendDialog(true, true, true, false, {});
  ASSERT_EQ(dialogs_.ShownMessages.size(), 1u);
  EXPECT_EQ(dialogs_.ShownMessages[0].Text,
            QStringLiteral("Debe marcar si desea recibir información de nuestras novedades"));
  EXPECT_EQ(sendActions_, 0);
}

TEST_F(SendWindowTest, WebChannelShowsItsInstructions) {
  dialogs_.AnswerDialog([](QDialog& dialog) {
    Child<QRadioButton>(dialog, "CBEnvioWeb")->click();
    Child<QPushButton>(dialog, "BNext")->click();
    EXPECT_EQ(CurrentPage(dialog), "pnenviar");
    EXPECT_TRUE(Child<QWidget>(dialog, "PEnvioWeb")->isVisibleTo(&dialog));
    EXPECT_FALSE(Child<QWidget>(dialog, "PClientObtingut")->isVisibleTo(&dialog));
    dialog.reject();
    return dialog.result();
  });
  window_->ShowSendDialog(true, true, true, false, {});
  EXPECT_EQ(sendActions_, 0);
}

TEST_F(SendWindowTest, ServiceReasonFollowsOnTheNextLine) {
  dialogs_.AnswerMessage(QMessageBox::Ok);
  dialogs_.AnswerDialog([](QDialog& dialog) {
    Child<QPushButton>(dialog, "BNext")->click();
    Child<QRadioButton>(dialog, "chkRegistrat")->click();
    Child<QPushButton>(dialog, "BNextTria")->click();
    Child<QLineEdit>(dialog, "EMail")->setText("lucia.martin@example.com");
    Child<QLineEdit>(dialog, "EPassword")->setText("otra");
    Child<QLineEdit>(dialog, "EPassword")->returnPressed();
    dialog.reject();
    return dialog.result();
  });
  window_->ShowSendDialog(true, true, true, false, {});
  ASSERT_EQ(dialogs_.ShownMessages.size(), 1u);
  EXPECT_EQ(dialogs_.ShownMessages[0].Text,
            QStringLiteral("No se han recuperado sus datos.\r\nSu dirección de E-mail o password "
                           "son incorrectos."));
}

// Records the addresses the payment page was asked to load.
class FakePaymentView : public IPaymentView {
 public:
  explicit FakePaymentView(std::vector<std::string>& loaded) : FLoaded(loaded) {}
  QWidget* Widget() override { return &FWidget; }
  void Navigate(const std::string& url) override {
    FLoaded.push_back(url);
    if (Fails) OnNavigationError();
  }
  bool Fails = false;

 private:
  QWidget FWidget;
  std::vector<std::string>& FLoaded;
};

// A confirmed order of a distributor with a customer area asks the basket question: "pay" opens
// the customer area in the window, "continue" closes it without loading the page; both end the
// order with result 1.
TEST_F(SendWindowTest, ConfirmedOrderOffersTheBasket) {
  std::vector<std::string> loaded;
  window_->PaymentViewFactory = [&] { return std::make_unique<FakePaymentView>(loaded); };
  const struct {
    const char* choice;
    bool paymentShown;
  } cases[] = {{"RBPagar", true}, {"RBSeguir", false}};
  for (const auto& c : cases) {
    loaded.clear();
    bool shown = false;
    dialogs_.AnswerDialog([&](QDialog& dialog) {
      TSendAlbum& model = window_->Model();
      model.LoginMail = "lucia.martin@example.com";
      model.LoginPassword = "Pilar2024";
      EXPECT_TRUE(model.Login());
      window_->OrderConfirmed(false, "es", "");
      shown = window_->PaymentPageShown();
      if (dialog.isVisible()) dialog.reject();
      return dialog.result();
    });
    dialogs_.AnswerDialog([&](QDialog& basket) {
      EXPECT_EQ(basket.windowTitle(), "Información");
      Child<QRadioButton>(basket, c.choice)->click();
      Child<QPushButton>(basket, "BAceptar")->click();
      return basket.result();
    });
    EXPECT_EQ(window_->ShowSendDialog(true, true, true, false, {}), 1) << c.choice;
    EXPECT_EQ(shown, c.paymentShown) << c.choice;
    ASSERT_EQ(loaded.size(), c.paymentShown ? 1u : 0u) << c.choice;
    if (c.paymentShown) {
      EXPECT_EQ(loaded[0], window_->Model().PaymentUrl("es", ""));
      // Under the installation's one scheme: the test's stand-in serves plain HTTP.
      EXPECT_TRUE(loaded[0].starts_with("http://" + installation_.Lab().HostPort() + "/pay/"))
          << loaded[0];
    }
  }
}

// A payment page that cannot be loaded tells the customer the order goes on by e-mail; the
// order still counts as done.
TEST_F(SendWindowTest, PaymentPageThatCannotLoadSaysSo) {
  std::vector<std::string> loaded;
  window_->PaymentViewFactory = [&] {
    auto view = std::make_unique<FakePaymentView>(loaded);
    view->Fails = true;
    return view;
  };
  dialogs_.AnswerMessage(QMessageBox::Ok);
  dialogs_.AnswerDialog([&](QDialog& dialog) {
    window_->OrderConfirmed(false, "es", "");
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
  });
  dialogs_.AnswerDialog([&](QDialog& basket) {
    Child<QRadioButton>(basket, "RBPagar")->click();
    Child<QPushButton>(basket, "BAceptar")->click();
    return basket.result();
  });
  EXPECT_EQ(window_->ShowSendDialog(true, true, true, false, {}), 1);
  ASSERT_EQ(loaded.size(), 1u);
  ASSERT_FALSE(dialogs_.ShownMessages.empty());
  EXPECT_TRUE(dialogs_.ShownMessages.back().Text.startsWith("Imposible mostrar la página web"));
}

// The web-page channel through the window: "Generar pedido" writes the package, puts it on the
// desktop, tells the customer and opens the upload page; the editor stays open.
TEST_F(SendWindowTest, WebPageOrderEndsOnTheDesktopAndTheUploadPage) {
  testsupport::TempDir work;
  const std::filesystem::path desktop = work.path() / "Escritorio";
  std::filesystem::create_directories(desktop);
  for (const char* name : {"album.def", "thumbs.zip", "FONTS.DAT", "page.jpg"})
    testsupport::WriteFileBytes(work.path() / name, std::string(500, name[0]));
  std::string opened;
  window_->OpenUrl = [&](const std::string& url) { opened = url; };
  window_->SendJob = [&] {
    TSendJob job;
    job.Files = {work.path() / "send.nvb3", work.path() / "album.def", work.path() / "thumbs.zip",
                 work.path() / "FONTS.DAT"};
    job.DesktopCopy = desktop / "pedido.nvb3";
    job.Language = "es";
    job.WebPreview = [](const std::function<void(int)>& progress) { progress(100); };
    job.Export = [&](const persist::TProductionHeader&, const persist::TProductionEvents& events) {
      bool cancel = false;
      std::string extension;
      events.OnImageStored((work.path() / "page.jpg").string(), "foto.jpg", 1, 1, cancel,
                           extension);
      return !cancel;
    };
    return std::optional<TSendJob>(job);
  };
  dialogs_.AnswerMessage(QMessageBox::Ok);
  QString generated;
  dialogs_.AnswerDialog([&](QDialog& dialog) {
    Child<QRadioButton>(dialog, "CBEnvioWeb")->click();
    Child<QPushButton>(dialog, "BNext")->click();
    EXPECT_EQ(CurrentPage(dialog), "pnenviar");
    Child<QPushButton>(dialog, "BtnSendWeb")->click();
    EXPECT_TRUE(
        dispatcher_.ProcessUntil([&] { return dialog.result() == 2; }, milliseconds(20000)));
    generated = Child<QLabel>(dialog, "GProgresWeb")->text();
    return dialog.result();
  });
  EXPECT_EQ(window_->ShowSendDialog(true, true, true, false, {}), 2);
  EXPECT_EQ(generated, "Fichero generado.");
  EXPECT_TRUE(std::filesystem::exists(desktop / "pedido.nvb3"));
  EXPECT_NE(opened.find("copies=1"), std::string::npos) << opened;
  ASSERT_FALSE(dialogs_.ShownMessages.empty());
  EXPECT_TRUE(dialogs_.ShownMessages.back().Text.startsWith("Su pedido ha sido guardado"))
      << dialogs_.ShownMessages.back().Text.toStdString();
}

}  // namespace
}  // namespace order
