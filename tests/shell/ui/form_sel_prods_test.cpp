// The product selection window offscreen, on the lab stand-in's catalogue and FTP side.
#include "shell/ui/selection/form_sel_prods.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>

#include "../../foundation/ui/ui_test_app.h"
#include "foundation/settings/app_folders.h"
#include "foundation/ui/frm_progress_bar_he.h"
#include "foundation/ui/jv_xp_button.h"
#include "platform/manual_timer.h"
#include "platform/queued_dispatcher.h"
#include "platform/timer.h"
#include "shell/browser/catalogue_session.h"
#include "shell/ui/selection/browser_view.h"
#include "shell/ui/selection/form_msg.h"
#include "shell/ui/selection/frm_prod_options.h"
#include "shell_fixture.h"
#include "support/labsim_ftp.h"
#include "support/ui/window_picture.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using foundation::Child;

// Builds the whole selection window against a local lab server, with time and queued work under
// the test's control. Timers move only through timers_.Advance(), and work posted to dispatcher_
// runs when the test pumps it. Declaration order matters: the server needs the installation, and
// the timer factory and dispatcher must be installed before the catalogue and window are made.
class FormSelProdsTest : public ::testing::Test {
 protected:
  FormSelProdsTest()
      : previousBin_(foundation::TAppFolders::ExecutableDir()),
        timersScope_(timers_),
        dispatcherScope_(dispatcher_) {
    foundation::App();
    // Set before the window is built, because this folder is process-wide state. The earlier value
    // was saved in previousBin_ and is put back by the destructor.
    foundation::TAppFolders::SetExecutableDir(installation_.Bin());
    window_ = std::make_unique<TFormSelProds>(catalogue_);
    // The comma expression counts the question and then answers it with 0, so tests can tell
    // whether it was asked at all.
    window_->ChooseComposition = [this] { return ++compositionQuestions_, 0; };
    window_->OnSelectionDone = [this](int code, bool) { done_.push_back(code); };
    const std::string base = lab_.Server().BaseUrl();
    TFBrowser& browser = catalogue_.Browser();
    // The servers must be known before LoadCatalog() can fetch anything, and the catalogue must be
    // loaded before ShowCatalog() has products to show.
    browser.ProbeServers({base}, {base + "/dbinterface.asmx"}, {base + "/addressmanager.asmx"});
    bool fromCache = false;
    browser.LoadCatalog("2051", {}, false, fromCache, false);
    // The first category is the chosen one, and the tests rely on the order: button 0 is "Álbumes"
    // and button 1 is "Calendarios".
    window_->ShowCatalog("Álbumes",
                         {{"Álbumes", "", true, false, ""}, {"Calendarios", "", false, false, ""}});
  }
  // The window goes first, while the catalogue, dispatcher and timers it works with still exist.
  // The timer factory is then cleared before timers_ is destroyed, since the factory is a plain
  // pointer to that member.
  ~FormSelProdsTest() override {
    window_.reset();
    // The progress window is reached through a global accessor and outlives the fixture, so it is
    // hidden for the next test.
    foundation::GetProgressBarHE(true).hide();
    platform::SetTimerFactory(nullptr);
    foundation::TAppFolders::SetExecutableDir(previousBin_);
  }

  // Asks for the frame on each call, because choosing another category can change which one is
  // shown. Throwing on null makes the test fail with a message instead of dereferencing it.
  TFrmProdOptions& Frame() {
    TFrmProdOptions* frame = window_->Browser().ShownFrame();
    if (frame == nullptr) throw std::runtime_error("no options frame shown");
    return *frame;
  }
  template <class T>
  T* InFrame(const char* name) {
    return Child<T>(Frame(), name);
  }
  // Presses "Siguiente", answers the download notice and waits for the end.
  void Next(const std::function<void()>& whileRunning = {}) {
    // The answer has to be queued before the click, since the notice can open during it. Returning
    // 1 accepts the download.
    dialogs_.AnswerDialog([](QDialog& notice) {
      EXPECT_EQ(notice.objectName(), "FormMsg");
      EXPECT_EQ(notice.height(), TFormMsg::kHeight);
      return 1;
    });
    window_->Browser().btnnext->click();
    // Manual timers do not run by themselves, so time is moved on by 100 ms to fire whatever the
    // click scheduled.
    timers_.Advance(100);
    // Runs before the dispatcher is pumped, so the callback sees the download before its queued
    // completion has been handled.
    if (whileRunning) whileRunning();
    // The browser view is disabled while a download runs, so its becoming enabled again marks the
    // end, whether by success, failure or cancelling. The 30 seconds are a limit, not a delay.
    EXPECT_TRUE(dispatcher_.ProcessUntil([&] { return window_->Browser().isEnabled(); },
                                         std::chrono::seconds(30)));
  }
  // The ".." is kept on purpose of comparison: path equality compares the spelling, not the place
  // on disk, so this must be written the way the window builds it.
  fs::path Templates() const { return installation_.Bin() / ".." / ".templates" / "albumes"; }

  ShellInstallation installation_;
  fs::path previousBin_;
  testsupport::LabsimFtp lab_{installation_.Lab()};
  platform::TManualTimers timers_;
  // Installs the factory during member initialisation, ahead of the members declared below. It has
  // no destructor; the fixture's destructor removes the factory.
  struct TTimerScope {
    explicit TTimerScope(platform::TManualTimers& t) { platform::SetTimerFactory(&t); }
  } timersScope_;
  platform::TQueuedDispatcher dispatcher_;
  platform::TScopedDispatcher dispatcherScope_;
  foundation::TScriptedDialogRunner dialogs_;
  TCatalogueSession catalogue_{installation_.Bin() / "connect.cfg"};
  // Held by pointer so that it can be built in the constructor body, after the executable folder
  // is set, and released first in the destructor.
  std::unique_ptr<TFormSelProds> window_;
  int compositionQuestions_ = 0;
  std::vector<int> done_;
};

TEST_F(FormSelProdsTest, ShowsTheFirstProductOfTheChosenCategoryWithItsOptions) {
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("Crear un nuevo álbum"));
  EXPECT_EQ(window_->Browser().SelectedAlbum()->ProductId, "ALB2020");
  const QList<foundation::TJvXPButton*> buttons =
      window_->findChildren<foundation::TJvXPButton*>("TJvxpButtonCat");
  // Fatal, because the lines below index both buttons.
  ASSERT_EQ(buttons.size(), 2);
  EXPECT_FALSE(buttons[0]->isEnabled()) << "the chosen category";
  EXPECT_TRUE(buttons[1]->isEnabled());
  EXPECT_EQ(buttons[1]->x(), 156);
  EXPECT_EQ(Child<QScrollArea>(*window_, "ScrollBox1")->height(), 44) << "two buttons fit";

  EXPECT_EQ(InFrame<QLineEdit>("EPreu")->text(), QStringLiteral("30,13 €"));
  // isHidden() reads the widget's own hidden state, so the result does not depend on whether its
  // parents are on screen.
  EXPECT_FALSE(InFrame<QComboBox>("CBpag")->isHidden());
  EXPECT_TRUE(InFrame<QLabel>("lcbpag")->isHidden());
  EXPECT_TRUE(InFrame<QComboBox>("CBTapas")->isHidden()) << "one cover: a label";
  EXPECT_EQ(InFrame<QLabel>("lcbtapas")->text(), QStringLiteral("Dura"));
  EXPECT_EQ(InFrame<QLabel>("EAncho")->text(), QStringLiteral("20,00"));
  EXPECT_EQ(InFrame<QLabel>("lestat")->text(), QStringLiteral("Pendiente de descargar"));
  EXPECT_TRUE(InFrame<QWidget>("pcolor")->isHidden()) << "the album hides its colours";
  EXPECT_TRUE(InFrame<QWidget>("PTapasEx")->isHidden()) << "not the professional distributor";
  EXPECT_EQ(window_->Browser().LInstrucciones->text(),
            QStringLiteral("Selecciona un producto de ") +
                QString::fromStdString(foundation::TAppFolders::GetApplicationName()) +
                QStringLiteral(" y pulsa \"Siguiente\" para continuar"));

  QComboBox* pages = InFrame<QComboBox>("CBpag");
  pages->setCurrentIndex(1);
  // setCurrentIndex() does not emit activated(), which Qt reserves for a choice made by the user,
  // so the signal is sent by hand to make the frame react.
  emit pages->activated(1);
  EXPECT_EQ(InFrame<QComboBox>("CBAcabInt")->currentText(), QStringLiteral("Brillo"));
  EXPECT_EQ(InFrame<QLineEdit>("EPreu")->text(), QStringLiteral("42,23 €"));
  // The new page count must change the chosen variant too, not just the texts: price and product
  // code move together, from 30,13 € to 42,23 € and to the -40 code.
  EXPECT_EQ(window_->Browser().SelectedAlbum()->ChosenVariant->ProductCode, "ALB2020-40");
}

TEST_F(FormSelProdsTest, NextDownloadsTheTemplateAndHandsTheProductOn) {
  lab_.AddTemplate("alb2020.nvt2", std::string(20000, 'T'));
  // Returns once the download has ended, so the file and the callback's code can be checked
  // directly.
  Next();
  EXPECT_EQ(compositionQuestions_, 1) << "an album is a book";
  EXPECT_EQ(done_, std::vector<int>{0});
  EXPECT_EQ(window_->TemplateFile(), Templates() / "alb2020.nvt2");
  EXPECT_TRUE(fs::exists(window_->TemplateFile()));
  EXPECT_EQ(window_->ChosenProductId(), "ALB2020");
  EXPECT_EQ(window_->ChosenProductCode(), "ALB2020-24");
  EXPECT_EQ(InFrame<QLabel>("lestat")->text(), QStringLiteral("Disponible"));
  EXPECT_TRUE(foundation::MessageTexts(dialogs_).isEmpty());
}

TEST_F(FormSelProdsTest, CancellingTheDownloadSaysItWasCancelled) {
  // 4 << 20 is 4,194,304 bytes, against 20,000 in the successful case, so that the transfer is
  // still running when the cancel button is clicked.
  lab_.AddTemplate("alb2020.nvt2", std::string(4 << 20, 'T'));
  dialogs_.AnswerMessage(QMessageBox::Ok);
  Next([] { foundation::GetProgressBarHE(true).BCancel->click(); });
  EXPECT_EQ(foundation::MessageTexts(dialogs_),
            QStringList{QStringLiteral("La descarga del producto ha sido cancelada")});
  EXPECT_TRUE(done_.empty());
  // A cancelled transfer must not leave a partial file under the template's final name, where it
  // could pass for a finished one.
  EXPECT_FALSE(fs::exists(Templates() / "alb2020.nvt2"));
}

TEST_F(FormSelProdsTest, AFailedDownloadSaysItCouldNotBeHad) {
  dialogs_.AnswerMessage(QMessageBox::Ok);
  Next();  // the stand-in has no such template
  EXPECT_EQ(foundation::MessageTexts(dialogs_),
            QStringList{QStringLiteral("Imposible descargar el producto. Reintentelo de nuevo o "
                                       "póngase en contacto con su distribuidor")});
  // OnSelectionDone must stay silent on failure, and the view must be usable again so that the
  // user can retry.
  EXPECT_TRUE(done_.empty());
  EXPECT_TRUE(window_->Browser().isEnabled());
}

TEST_F(FormSelProdsTest, ClosingTheWindowStopsARunningDownloadFirst) {
  lab_.AddTemplate("alb2020.nvt2", std::string(4 << 20, 'T'));
  dialogs_.AnswerMessage(QMessageBox::Ok);
  // close() waits for the download from inside the test, when nobody else is pumping the
  // dispatcher. This hook lets the window run the queued work it is waiting for.
  window_->ProcessMessages = [this] { dispatcher_.ProcessPending(); };
  Next([this] {
    EXPECT_TRUE(catalogue_.Browser().Downloading());
    window_->close();
    EXPECT_FALSE(catalogue_.Browser().Downloading()) << "waited for its end";
    EXPECT_FALSE(window_->isVisible());
  });
  EXPECT_FALSE(fs::exists(Templates() / "alb2020.nvt2"));
}

// "Anterior" leaves the window: nothing stays behind the start page that closing would end
// the program with.
TEST_F(FormSelProdsTest, AnteriorLeadsBackAndLeavesTheWindow) {
  ASSERT_TRUE(window_->isVisible());
  window_->Browser().btnback->click();
  // Code 1 means going back; a finished selection reports 0.
  EXPECT_EQ(done_, std::vector<int>{1});
  EXPECT_FALSE(window_->isVisible());
}

// The window's own title bar names it, in letters of the bar's height, beside its marks.
TEST_F(FormSelProdsTest, TheTitleBarShowsTheWindowsCaption) {
  const QLabel* title = Child<QLabel>(*window_, "titol");
  EXPECT_EQ(title->text(), QStringLiteral("Crear un nuevo álbum"));
  EXPECT_TRUE(title->isVisible());
  // A label lower than its font's line height would cut the letters.
  EXPECT_GE(title->height(), title->fontMetrics().height());
}

TEST_F(FormSelProdsTest, TheOtherCategoryShowsItsOwnProducts) {
  window_->findChildren<foundation::TJvXPButton*>("TJvxpButtonCat")[1]->click();
  EXPECT_EQ(window_->Browser().SelectedAlbum()->ProductId, "CALA4");
  // findChild() searches all levels, so comparing the parent's name shows that the label found
  // sits directly in the panel.
  EXPECT_EQ(InFrame<QWidget>("potros")->findChild<QLabel*>()->parentWidget()->objectName(),
            "potros");
  EXPECT_EQ(InFrame<QLabel>("lcbotros")->text(), QStringLiteral("Blanca"));
  // Clicked directly and not through Next(), because the question counter can be read without
  // waiting for a download.
  window_->Browser().btnnext->click();
  EXPECT_EQ(compositionQuestions_, 0) << "a calendar is not a book";
}

// Under Xvfb (its own CTest entry, which sets PB_SCREENSHOT_DIR) the window's picture is kept
// beside the test output and compared with its reference; elsewhere it checks that the window
// draws something.
TEST_F(FormSelProdsTest, APictureOfTheWindow) {
  window_->resize(1024, 660);
  QCoreApplication::processEvents();
  const QImage picture = window_->grab().toImage();
  // Fatal, so that both pixels read below lie inside the picture.
  ASSERT_EQ(picture.size(), QSize(1024, 660));
  EXPECT_NE(picture.pixel(5, 5), picture.pixel(512, 640)) << "not one plain colour";
  if (std::getenv("PB_SCREENSHOT_DIR") != nullptr)
    testsupport::ExpectLikeReference(*window_, "form_sel_prods");
}

}  // namespace
}  // namespace shell
