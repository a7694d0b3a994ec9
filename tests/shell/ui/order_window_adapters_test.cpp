/*
 * Drives the order window adapters from the caller's side and checks what crosses them in both
 * directions. Modal windows are answered by a scripted runner, so each answer is queued before the
 * call that opens its window, and the values come back through the adapter's result and out
 * parameter. The payment view needs no dialog: its factory is handed a recording browser, and the
 * test follows an address going in and an error coming out.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "../../foundation/installation_fixture.h"
#include "../../foundation/ui/ui_test_app.h"
#include "foundation/ui/scripted_dialog_runner.h"
#include "order/ui/frm_burn.h"
#include "order/ui/send/frm_burn_ftp.h"
#include "shell/ui/order/burn_window_adapter.h"
#include "shell/ui/order/channel_chooser_adapter.h"
#include "shell/ui/order/payment_view_adapter.h"
#include "sources/ui/web_engine_browser.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace shell {
namespace {

using foundation::Child;

class OrderWindowAdaptersTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the application starts after the installation
  // and the runner but still ahead of the first widget a test makes.
  OrderWindowAdaptersTest() { foundation::App(); }

  foundation::TestInstallation installation_;
  foundation::TScriptedDialogRunner dialogs_;
};

// Each of the chooser's answers reaches the controller with its channel.
TEST_F(OrderWindowAdaptersTest, TheChannelChooserAnswersWithTheControllersChannels) {
  TChannelChooserAdapter chooser(order::GetFrmBurnFtp);
  struct TCase {
    const char* Name;
    const char* Button;  // nullptr: the window is closed
    int Result;
    int Channel;
  };
  const TCase cases[] = {
      {"burn", "BGrabar", 1, kChannelBurn},
      {"internet", "BEnviarInternet", 1, kChannelInternet},
      {"closed", nullptr, IChannelChooser::kCancelled, kChannelBatch},
  };
  for (const TCase& each : cases) {
    dialogs_.AnswerDialog([&each](QDialog& dialog) {
      if (each.Button)
        Child<QPushButton>(dialog, each.Button)->click();
      else
        dialog.reject();
      return dialog.result();
    });
    // Starting from kChannelBatch, which neither button yields, lets the closed case show that a
    // cancelled choice leaves the caller with the channel it came with.
    int channel = kChannelBatch;
    EXPECT_EQ(chooser.ChooseSendMode(true, true, true, channel), each.Result) << each.Name;
    EXPECT_EQ(channel, each.Channel) << each.Name;
  }
}

// The burn window gets the controller's project and customer file and keeps the editor open.
TEST_F(OrderWindowAdaptersTest, TheBurnWindowShowsTheCustomerFileAndKeepsTheEditor) {
  testsupport::TempDir dir;
  const std::filesystem::path project = dir.path() / "viaje.nvc2";
  const std::filesystem::path customer = dir.path() / "temp.burn";
  testsupport::WriteFileBytes(project, "project");
  testsupport::WriteFileBytes(customer, "[CLIENT]\nNAME=Ana\nCITY=Huesca\n");
  TBurnWindowAdapter burn(order::GetFrmBurn);
  QString city;
  dialogs_.AnswerDialog([&](QDialog& window) {
    // The field is read while the window is open, because the reference is only good for the
    // length of this callback.
    city = Child<QLineEdit>(window, "ECity")->text();
    // Ends the window without pressing anything, so the adapter must report something other than
    // kBurnt.
    return 0;
  });
  EXPECT_NE(burn.ShowBurnDialog(project, customer, false), IBurnWindow::kBurnt);
  EXPECT_EQ(city, "Huesca");
}

// A browser that records what it was asked.
class TRecordingBrowser : public sources::IEmbeddedBrowser {
 public:
  explicit TRecordingBrowser(std::vector<QString>& visited) : FVisited(visited) {}
  QWidget* Widget() override { return &FWidget; }
  void Navigate(const QString& address) override { FVisited.push_back(address); }

 private:
  std::vector<QString>& FVisited;
  QWidget FWidget;
};

TEST_F(OrderWindowAdaptersTest, ThePaymentViewNavigatesTheBrowserAndHearsItsErrors) {
  std::vector<QString> visited;
  // A plain pointer kept beside the view, which takes over the browser; it is good only as long as
  // the view lives.
  sources::IEmbeddedBrowser* made = nullptr;
  const auto factory = TPaymentViewAdapter::Factory([&](QWidget*) {
    auto browser = std::make_unique<TRecordingBrowser>(visited);
    made = browser.get();
    return browser;
  });
  std::unique_ptr<order::IPaymentView> view = factory();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(view->Widget(), made->Widget());
  const std::string url = "https://127.0.0.1/pay/?eml=ana%40example.com&pwd=a%2bb";
  view->Navigate(url);
  EXPECT_EQ(visited, std::vector<QString>{QString::fromStdString(url)});
  int errors = 0;
  // The handler is set on the view but the error is raised on the browser, so the count reaches 1
  // only if the adapter passes it on.
  view->OnNavigationError = [&] { ++errors; };
  made->OnNavigationError();
  EXPECT_EQ(errors, 1);
}

// Where Qt WebEngine cannot run (here the offscreen platform) the send window has no payment
// page to show and ends after the basket.
TEST_F(OrderWindowAdaptersTest, NoPaymentViewWhereTheWebEngineCannotRun) {
  // A platform able to run the engine would make the next check meaningless, so the test stops
  // here instead.
  ASSERT_FALSE(sources::TWebEngineBrowser::Runs());
  EXPECT_FALSE(TPaymentViewAdapter::WebEngineFactory());
}

}  // namespace
}  // namespace shell
