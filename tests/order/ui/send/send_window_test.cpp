/*
 * Runs the send window against a lab server, from the choice of channel through login or
 * registration to the sent order, the basket question and the payment page. The dialog's answer is
 * a lambda that clicks through the pages while ShowSendDialog is on the stack; questions raised
 * meanwhile take the next queued answers. Work done in the background reports through the queued
 * dispatcher, so a test has to run it until the awaited state is reached. The hooks SendJob,
 * OpenUrl and PaymentViewFactory replace the editor, the desktop browser and the embedded browser.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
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

// The window is declared after the dispatcher, the installation and the scripted dialogs, so it is
// destroyed before them and can still use them while it goes.
class SendWindowTest : public ::testing::Test {
 protected:
  SendWindowTest() {
    foundation::App();
    // Made here and not in a member initializer, because the application object has to exist
    // before the window.
    window_ =
        std::make_unique<TfrmSendAlbum>(installation_.ConnectFile(), installation_.UserData());
    // By default the hook only counts how often an order was asked for; the empty optional means
    // that there is nothing to send. Tests that really send replace it.
    window_->SendJob = [this] {
      ++sendActions_;
      return std::optional<TSendJob>();
    };
    window_->InitializeSend(true, {});
    // The preparation finishes through the dispatcher, and the tests take a prepared model for
    // granted, so the constructor waits for it, for 20 seconds at most.
    EXPECT_TRUE(
        dispatcher_.ProcessUntil([&] { return window_->Model().Prepared(); }, milliseconds(20000)));
    window_->Model().SetOrder("ALB2020", "ALB2020-24");
  }

  template <class T>
  static T* Child(QWidget& window, const char* name) {
    // The search covers the whole window, so children on pages that are not showing are found too.
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  static QString CurrentPage(QWidget& window) {
    return Child<QStackedWidget>(window, "Pager")->currentWidget()->objectName();
  }
  // A web-page order of one page from the files it writes in the folder, its desktop copy in
  // the folder's "Escritorio", which is not there yet.
  static TSendJob WebJob(const std::filesystem::path& work) {
    // Each file is 500 times the first letter of its name, "aaa..." for album.def and "FFF..." for
    // FONTS.DAT, which keeps their contents apart.
    for (const char* name : {"album.def", "thumbs.zip", "FONTS.DAT", "page.jpg"})
      testsupport::WriteFileBytes(work / name, std::string(500, name[0]));
    TSendJob job;
    // The first entry, send.nvb3, is the package the send will write, so it is not created above;
    // the other three have to exist already. page.jpg is missing from the list because it comes in
    // through Export.
    job.Files = {work / "send.nvb3", work / "album.def", work / "thumbs.zip", work / "FONTS.DAT"};
    job.DesktopCopy = work / "Escritorio" / "pedido.nvb3";
    job.Language = "es";
    // Reports 100 at once, so the preview step counts as done without any rendering.
    job.WebPreview = [](const std::function<void(int)>& progress) { progress(100); };
    // work is captured by value, since the job is run after this function has returned.
    job.Export = [work](const persist::TProductionHeader&,
                        const persist::TProductionEvents& events) {
      bool cancel = false;
      std::string extension;
      events.OnImageStored((work / "page.jpg").string(), "foto.jpg", 1, 1, cancel, extension);
      // cancel may be set during the call above, and the export then has to report that it was not
      // completed.
      return !cancel;
    };
    return job;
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
    // Without this lock the page could be left with neither "registered" nor "new customer"
    // chosen.
    EXPECT_FALSE(Child<QPushButton>(dialog, "BNextTria")->isEnabled()) << "no radio chosen";
    Child<QRadioButton>(dialog, "chkRegistrat")->click();
    Child<QPushButton>(dialog, "BNextTria")->click();
    EXPECT_EQ(CurrentPage(dialog), "pnrecupera");
    EXPECT_FALSE(Child<QLineEdit>(dialog, "EEmail")->isEnabled()) << "the form's e-mail is kept";
    // Two names that are easily mixed up: the login reads EMail, while the registration test fills
    // in EEmail.
    Child<QLineEdit>(dialog, "EMail")->setText("lucia.martin@example.com");
    Child<QLineEdit>(dialog, "EPassword")->setText("Pilar2024");
    Child<QPushButton>(dialog, "BNextLogin")->click();
    // The login reaches the send page directly, without a further click, and that is also where
    // the one counted request for the order comes from.
    EXPECT_EQ(CurrentPage(dialog), "pnenviar");
    dialog.reject();
    return dialog.result();
  });
  // Leaving the window with no order sent gives 2.
  EXPECT_EQ(window_->ShowSendDialog(true, true, true, false, {}), 2);
  EXPECT_EQ(sendActions_, 1);
  // 101 is the id the lab server returns for this customer, so the login went through the service
  // and was not merely accepted by the window.
  EXPECT_EQ(window_->Model().ClientId(), 101);
  EXPECT_TRUE(dialogs_.ShownMessages.empty());
}

TEST_F(SendWindowTest, RegistrationFormTellsTheFirstMissingAnswer) {
  // Queued ahead of the dialog's answer, but used only while that answer is running, when the form
  // complains.
  dialogs_.AnswerMessage(QMessageBox::Ok);
  dialogs_.AnswerDialog([](QDialog& dialog) {
    Child<QPushButton>(dialog, "BNext")->click();
    Child<QRadioButton>(dialog, "chkNou")->click();
    Child<QPushButton>(dialog, "BNextTria")->click();
    EXPECT_EQ(CurrentPage(dialog), "pnregistra");
    EXPECT_TRUE(Child<QPushButton>(dialog, "BVerCondiciones")->isVisibleTo(&dialog));
    // Both e-mail fields agree and the conditions are accepted, so these checks pass and the
    // unanswered question about news is the first thing to be told.
    Child<QLineEdit>(dialog, "EEmail")->setText("ana@foto.es");
    Child<QLineEdit>(dialog, "EEmail2")->setText("ana@foto.es");
    Child<QCheckBox>(dialog, "CHKCondiciones")->setChecked(true);
    Child<QPushButton>(dialog, "BNextReg")->click();
    // The page has not changed: a refused form stays open with its entries, to be completed.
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

// The web channel's three lines: what "Generar pedido" writes, the page that follows, and what
// to do there with the desktop's file.
TEST_F(SendWindowTest, WebChannelShowsItsInstructions) {
  dialogs_.AnswerDialog([](QDialog& dialog) {
    Child<QRadioButton>(dialog, "CBEnvioWeb")->click();
    Child<QPushButton>(dialog, "BNext")->click();
    // The web channel needs no login, so "BNext" goes straight to the send page and skips the page
    // that asks whether the customer is registered.
    EXPECT_EQ(CurrentPage(dialog), "pnenviar");
    EXPECT_TRUE(Child<QWidget>(dialog, "PEnvioWeb")->isVisibleTo(&dialog));
    // Both channels share the send page, and only the panel of the chosen one may show.
    EXPECT_FALSE(Child<QWidget>(dialog, "PClientObtingut")->isVisibleTo(&dialog));
    const QString file = QStringLiteral("\"pedido.nvb3\"");
    for (const char* line : {"LWeb1", "LWeb3"}) {
      EXPECT_TRUE(Child<QLabel>(dialog, line)->isVisibleTo(&dialog)) << line;
      EXPECT_TRUE(Child<QLabel>(dialog, line)->text().contains(file))
          << line << ": " << Child<QLabel>(dialog, line)->text().toStdString();
    }
    EXPECT_TRUE(Child<QLabel>(dialog, "LWeb1")->text().startsWith(QStringLiteral("1- ")));
    EXPECT_TRUE(Child<QLabel>(dialog, "LWeb2")->text().startsWith(QStringLiteral("2- ")));
    EXPECT_TRUE(Child<QLabel>(dialog, "LWeb3")->text().startsWith(QStringLiteral("3- ")));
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
    // Emits the signal of the Enter key in the password field, which has to log in just as the
    // button does.
    Child<QLineEdit>(dialog, "EPassword")->returnPressed();
    dialog.reject();
    return dialog.result();
  });
  window_->ShowSendDialog(true, true, true, false, {});
  ASSERT_EQ(dialogs_.ShownMessages.size(), 1u);
  // The first line is the window's own sentence, the second the reason given by the service,
  // joined by "\r\n".
  EXPECT_EQ(dialogs_.ShownMessages[0].Text,
            QStringLiteral("No se han recuperado sus datos.\r\nSu dirección de E-mail o password "
                           "son incorrectos."));
}

// Records the addresses the payment page was asked to load.
class FakePaymentView : public IPaymentView {
 public:
  // The window owns the view, so the addresses are kept in a vector of the test, which must
  // outlive the view's last Navigate.
  explicit FakePaymentView(std::vector<std::string>& loaded) : FLoaded(loaded) {}
  QWidget* Widget() override { return &FWidget; }
  void Navigate(const std::string& url) override {
    FLoaded.push_back(url);
    // The failure is reported before Navigate returns, so the window has to cope with the error
    // while it is still opening the page.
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
    // The vector serves both rounds, and the count below has to be that of this round alone.
    loaded.clear();
    bool shown = false;
    // This answer belongs to the send window. OrderConfirmed then opens the basket from inside it,
    // which takes the second answer; queued the other way round, each would reach the wrong
    // dialog.
    dialogs_.AnswerDialog([&](QDialog& dialog) {
      TSendAlbum& model = window_->Model();
      model.LoginMail = "lucia.martin@example.com";
      model.LoginPassword = "Pilar2024";
      // Logs in through the model and so skips the pages, which other tests cover.
      EXPECT_TRUE(model.Login());
      window_->OrderConfirmed(false, "es", "");
      // Taken while the window is still up, before the reject below closes it.
      shown = window_->PaymentPageShown();
      // "Continue" has already closed the window, whereas "pay" leaves it open on the payment page
      // and needs closing. The result is 1 in both cases, so closing the payment page does not
      // undo the order.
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
    // An ASSERT, because loaded[0] is read next and would not exist if nothing had been loaded.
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
    // Has to be set before the view is handed over, since Navigate looks at it during the call.
    view->Fails = true;
    return view;
  };
  // Answers the notice about the page that cannot be shown; it comes up while the basket's "pay"
  // is being carried out.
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
  // Still 1, the result of a confirmed order, although the payment page failed.
  EXPECT_EQ(window_->ShowSendDialog(true, true, true, false, {}), 1);
  ASSERT_EQ(loaded.size(), 1u);
  ASSERT_FALSE(dialogs_.ShownMessages.empty());
  EXPECT_TRUE(dialogs_.ShownMessages.back().Text.startsWith("Imposible mostrar la página web"));
}

// The web-page channel through the window: "Generar pedido" writes the package, puts it on the
// desktop, tells the customer and opens the upload page; the editor stays open.
TEST_F(SendWindowTest, WebPageOrderEndsOnTheDesktopAndTheUploadPage) {
  testsupport::TempDir work;
  // A user who has no desktop folder yet: WebJob names one that is not there.
  const std::filesystem::path desktop = work.path() / "Escritorio";
  std::string opened;
  // Keeps the test from starting a real browser and records the address instead.
  window_->OpenUrl = [&](const std::string& url) { opened = url; };
  window_->SendJob = [&] { return std::optional<TSendJob>(WebJob(work.path())); };
  dialogs_.AnswerMessage(QMessageBox::Ok);
  QString generated;
  dialogs_.AnswerDialog([&](QDialog& dialog) {
    Child<QRadioButton>(dialog, "CBEnvioWeb")->click();
    Child<QPushButton>(dialog, "BNext")->click();
    EXPECT_EQ(CurrentPage(dialog), "pnenviar");
    Child<QPushButton>(dialog, "BtnSendWeb")->click();
    EXPECT_TRUE(
        dispatcher_.ProcessUntil([&] { return dialog.result() == 2; }, milliseconds(20000)));
    // Read before the dialog is left, because the next showing empties the label.
    generated = Child<QLabel>(dialog, "GProgresWeb")->text();
    return dialog.result();
  });
  // A mere cancel gives 2 as well, so the result alone does not show that an order was made; the
  // file on the desktop and the opened address do.
  EXPECT_EQ(window_->ShowSendDialog(true, true, true, false, {}), 2);
  EXPECT_EQ(generated, "Fichero generado.");
  EXPECT_TRUE(std::filesystem::exists(desktop / "pedido.nvb3"));
  EXPECT_NE(opened.find("copies=1"), std::string::npos) << opened;
  ASSERT_FALSE(dialogs_.ShownMessages.empty());
  EXPECT_TRUE(dialogs_.ShownMessages.back().Text.startsWith("Su pedido ha sido guardado"))
      << dialogs_.ShownMessages.back().Text.toStdString();

  // The next order's send page starts clean: nothing of this one's gauges or speed.
  dialogs_.AnswerDialog([&](QDialog& dialog) {
    Child<QRadioButton>(dialog, "CBEnvioWeb")->click();
    Child<QPushButton>(dialog, "BNext")->click();
    for (const char* gauge : {"GProgres", "GProgres2", "GProgresWeb", "GProgresWeb2", "LVelocidad"})
      EXPECT_TRUE(Child<QLabel>(dialog, gauge)->text().isEmpty()) << gauge;
    for (const char* bar : {"GProgresBar", "GProgresWebBar", "GProgresWeb2Bar"})
      EXPECT_EQ(Child<QProgressBar>(dialog, bar)->value(), 0) << bar;
    // The start button must be back in place of the cancel button, or the second order could not
    // be started.
    EXPECT_TRUE(Child<QPushButton>(dialog, "BtnSendWeb")->isVisibleTo(&dialog));
    EXPECT_TRUE(Child<QPushButton>(dialog, "BtnSendWeb")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(dialog, "BCancelWeb")->isVisibleTo(&dialog));
    dialog.reject();
    return dialog.result();
  });
  window_->ShowSendDialog(true, true, true, false, {});
}

// "Su pedido está siendo enviado..." is said only while an order is on its way.
TEST_F(SendWindowTest, TheSendingNoticeShowsOnlyWhileTheOrderGoes) {
  testsupport::TempDir work;
  bool duringExport = false;
  window_->OpenUrl = [](const std::string&) {};
  window_->SendJob = [&] {
    TSendJob job = WebJob(work.path());
    // The capture is initialized before the assignment takes place, so write holds WebJob's export
    // and not this wrapper, which would otherwise call itself.
    job.Export = [&, write = job.Export](const persist::TProductionHeader& header,
                                         const persist::TProductionEvents& events) {
      // The notice is the direct channel's panel's; its own visibility is what counts here.
      duringExport = !Child<QLabel>(*window_, "LEnviando")->isHidden();
      return write(header, events);
    };
    return std::optional<TSendJob>(job);
  };
  dialogs_.AnswerMessage(QMessageBox::Ok);
  dialogs_.AnswerDialog([&](QDialog& dialog) {
    EXPECT_TRUE(Child<QLabel>(dialog, "LEnviando")->isHidden()) << "before";
    Child<QRadioButton>(dialog, "CBEnvioWeb")->click();
    Child<QPushButton>(dialog, "BNext")->click();
    Child<QPushButton>(dialog, "BtnSendWeb")->click();
    EXPECT_TRUE(
        dispatcher_.ProcessUntil([&] { return dialog.result() == 2; }, milliseconds(20000)));
    // Checked after the result is set, so the notice must be gone by the time the window reports
    // the order as finished.
    EXPECT_TRUE(Child<QLabel>(dialog, "LEnviando")->isHidden()) << "after";
    return dialog.result();
  });
  window_->ShowSendDialog(true, true, true, false, {});
  EXPECT_TRUE(duringExport);
}

// Where the embedded browser cannot run, the basket question still comes, and "pay" opens the
// payment page in the desktop's browser; one that cannot open it is told.
TEST_F(SendWindowTest, WithoutAnEmbeddedBrowserThePaymentPageOpensOnTheDesktop) {
  // No PaymentViewFactory is set here, so the payment address goes through OpenUrl: once it opens,
  // once it throws.
  for (const bool opens : {true, false}) {
    SCOPED_TRACE(opens);
    std::vector<std::string> opened;
    window_->OpenUrl = [&](const std::string& url) {
      // An exception is how the hook says that the desktop could not open the address, and its
      // text contains the whole address.
      if (!opens) throw std::runtime_error("Cannot open " + url);
      opened.push_back(url);
    };
    // The runner collects messages over both rounds, so the first one's would spoil the counts of
    // the second.
    dialogs_.ShownMessages.clear();
    // Queued only for the round that shows a message; in the other it would be left over.
    if (!opens) dialogs_.AnswerMessage(QMessageBox::Ok);
    dialogs_.AnswerDialog([&](QDialog& dialog) {
      window_->Model().LoginMail = "lucia.martin@example.com";
      window_->Model().LoginPassword = "Pilar2024";
      EXPECT_TRUE(window_->Model().Login());
      window_->OrderConfirmed(false, "es", "");
      if (dialog.isVisible()) dialog.reject();
      return dialog.result();
    });
    bool asked = false;
    dialogs_.AnswerDialog([&](QDialog& basket) {
      asked = true;
      Child<QRadioButton>(basket, "RBPagar")->click();
      Child<QPushButton>(basket, "BAceptar")->click();
      return basket.result();
    });
    EXPECT_EQ(window_->ShowSendDialog(true, true, true, false, {}), 1);
    // Without this flag a basket that was skipped could go unnoticed, as the order ends with 1
    // either way.
    EXPECT_TRUE(asked) << "the basket question";
    if (opens) {
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_EQ(opened[0], window_->Model().PaymentUrl("es", ""));
      EXPECT_TRUE(dialogs_.ShownMessages.empty());
    } else {
      ASSERT_EQ(dialogs_.ShownMessages.size(), 1u);
      EXPECT_TRUE(dialogs_.ShownMessages[0].Text.startsWith("Imposible mostrar la página web"));
      // The customer's password was given to the model for the login and must not turn up in a
      // message on the screen.
      EXPECT_FALSE(dialogs_.ShownMessages[0].Text.contains("Pilar2024"));
    }
  }
}

// A web-page order whose upload page the desktop cannot open tells the address to open by
// hand; the package is on the desktop all the same.
TEST_F(SendWindowTest, AnUploadPageThatCannotBeOpenedIsTold) {
  testsupport::TempDir work;
  window_->SendJob = [&] { return std::optional<TSendJob>(WebJob(work.path())); };
  window_->OpenUrl = [](const std::string& url) { throw std::runtime_error("Cannot open " + url); };
  // Two messages are expected: first that the order was saved, then that the upload page could not
  // be opened.
  dialogs_.AnswerMessage(QMessageBox::Ok);
  dialogs_.AnswerMessage(QMessageBox::Ok);
  dialogs_.AnswerDialog([&](QDialog& dialog) {
    Child<QRadioButton>(dialog, "CBEnvioWeb")->click();
    Child<QPushButton>(dialog, "BNext")->click();
    Child<QPushButton>(dialog, "BtnSendWeb")->click();
    EXPECT_TRUE(
        dispatcher_.ProcessUntil([&] { return dialog.result() == 2; }, milliseconds(20000)));
    return dialog.result();
  });
  window_->ShowSendDialog(true, true, true, false, {});
  // The copy to the desktop does not depend on the browser, so the file has to be there in spite
  // of the failure.
  EXPECT_TRUE(std::filesystem::exists(work.path() / "Escritorio" / "pedido.nvb3"));
  ASSERT_EQ(dialogs_.ShownMessages.size(), 2u);
  // The expected start ends in "http", which makes sure that an address follows on a line of its
  // own, whatever its scheme.
  EXPECT_TRUE(dialogs_.ShownMessages[1].Text.startsWith(
      QStringLiteral("No se pudo abrir la página web del envío:\r\nhttp")))
      << dialogs_.ShownMessages[1].Text.toStdString();
}

// "Siguiente" is at the same place on every page: a second click where the channel page had it
// lands on the login page's "Siguiente", never on "He olvidado mi contraseña".
TEST_F(SendWindowTest, SiguienteIsAtTheSamePlaceOnEveryPage) {
  dialogs_.AnswerDialog([&](QDialog& dialog) {
    // Positions mean something only after the layout has run, so the dialog is really shown and
    // its pending events are handled before anything is measured.
    dialog.show();
    QCoreApplication::processEvents();
    QPushButton* channelNext = Child<QPushButton>(dialog, "BNext");
    // The middle of the button in the dialog's coordinates, so that it can be compared across
    // pages with different parent widgets.
    const QPoint place = channelNext->mapTo(&dialog, channelNext->rect().center());
    channelNext->click();
    Child<QRadioButton>(dialog, "chkRegistrat")->click();
    QPushButton* choiceNext = Child<QPushButton>(dialog, "BNextTria");
    // The page has just changed; childAt looks at the current geometry, so the new page has to be
    // laid out first.
    QCoreApplication::processEvents();
    // childAt gives the visible widget at that point, the one a real second click would hit.
    EXPECT_EQ(dialog.childAt(place), choiceNext);
    choiceNext->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(CurrentPage(dialog), "pnrecupera");
    EXPECT_EQ(dialog.childAt(place), Child<QPushButton>(dialog, "BNextLogin"));
    QPushButton* forgot = Child<QPushButton>(dialog, "BForgot");
    // Compares the rectangle itself, so an overlap would be noticed even if the other button lay
    // on top.
    EXPECT_FALSE(QRect(forgot->mapTo(&dialog, QPoint(0, 0)), forgot->size()).contains(place));
    dialog.reject();
    return dialog.result();
  });
  window_->ShowSendDialog(true, true, true, false, {});
}

}  // namespace
}  // namespace order
