/*
 * Exercises the start page as its controller uses it: made from a set of service callbacks, given
 * its server data and categories, then prepared with Initialize before each showing. The fixture
 * replaces the outside world with recorders and switches, so a click on the page ends as an entry
 * in a list, a counter or a message text. Mail is the exception, since it really travels to the
 * simulated server and is read back from its journal. Switches behind callbacks can be flipped
 * while a page lives, whereas the edition and the installation's files must be set before the page
 * is made.
 */
#include "shell/ui/start/frm_new_open.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "../../foundation/ui/ui_test_app.h"
#include "../shell_fixture.h"
#include "foundation/lang/translated_windows.h"
#include "foundation/settings/data_module.h"
#include "foundation/settings/dirs_and_files_config.h"
#include "foundation/settings/user_data.h"
#include "foundation/ui/scripted_dialog_runner.h"
#include "shell/ui/start/but_cat.h"
#include "shell/ui/start/web_panel.h"
#include "shell/ui/start/wnd_mail.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/test_certificate.h"

namespace shell {
namespace {

using foundation::Child;

// The distributor's page without a browser engine: the addresses it was sent to.
class RecordingWebPanel : public IWebPanel {
 public:
  // The widget belongs to its Qt parent, so the panel never deletes it. The addresses go to a list
  // owned by the fixture, which remains after the page and its panel are gone.
  RecordingWebPanel(QWidget* parent, std::vector<std::string>& visited)
      : FWidget(new QWidget(parent)), FVisited(visited) {}
  QWidget* Widget() override { return FWidget; }
  void Navigate(const QString& url) override { FVisited.push_back(url.toStdString()); }

 private:
  QWidget* FWidget;
  std::vector<std::string>& FVisited;
};

// Formed in 64 bits because multiples of it are used: 8 times 2^30 is 2^33, which no longer fits
// in 32 bits.
const uint64_t kGiB = uint64_t{1} << 30;

class StartPageTest : public ::testing::Test {
 protected:
  StartPageTest() {
    foundation::App();
    // The language index lives in a process-wide instance and some tests change it, so every test
    // starts again from 1, which the page's texts and addresses show as "es".
    foundation::TDataModule1::GetInstance().LangIndex = 1;
    // The address ends in "id=" because the page appends the rest: the distributor 2051 gives
    // "inicio?id=2051", followed by the language and the customer.
    testsupport::WriteFileBytes(installation_.Bin() / ".." / "recursos" / "style.txt",
                                "[URL]\r\nURL1=http://lab.example/inicio?id=\r\n[EMAIL]\r\n"
                                "EMAIL1=ideas@lab.example\r\n");
  }

  // The callbacks capture the fixture and read its fields when called, so a test may change
  // online_ or freeBytes_ under a living page. EditionCode is filled in here, once, so edition_
  // has to be set before the page is made.
  TStartPageServices Services() {
    TStartPageServices services;
    services.ExecutableDir = installation_.Bin();
    services.ProfileDir = installation_.Bin();
    services.ApplicationName = "photobook";
    services.EditionCode = edition_;
    services.ServerOnline = [this] { return online_; };
    services.CustomerLoggedIn = [this] { return loggedIn_; };
    services.Translate = [](const std::string& language, const std::string& name) {
      return name + " (" + language + ")";
    };
    // Records whether the check was to be skipped and reports that no manual could be opened.
    services.OpenManual = [this](bool skipCheck) {
      manualAsked_.push_back(skipCheck);
      return false;
    };
    services.MakeWebPanel = [this](QWidget* parent) {
      return std::make_unique<RecordingWebPanel>(parent, visited_);
    };
    services.OpenUrl = [this](const std::string& url) {
      // The exception text carries the full address, so a page that displayed it would give away
      // anything inside that address.
      if (refuseUrls_) throw std::runtime_error("Cannot open " + url);
      opened_.push_back(url);
    };
    services.ProfessionalLogin = [this](const std::string& distributorId) {
      professionalLogins_.push_back(distributorId);
      return professionalAccepts_;
    };
    services.FreeBytes = [this] { return freeBytes_; };
    services.Quit = [this] { ++quits_; };
    return services;
  }
  // Makes a page ready for Initialize. The constructor can already ask for a professional login
  // and end the program, so quits_ may have moved by the time this returns.
  std::unique_ptr<TFrmNewOpen> Page() {
    auto page = std::make_unique<TFrmNewOpen>(Services());
    page->SetServiceData({lab_.HostPort()}, "/dbinterface.asmx", "2051", "c9");
    page->SetCategories(categories_);
    page->OnChoice = [this](int code, const std::string& name) {
      choices_.emplace_back(code, name);
    };
    return page;
  }
  QStringList Messages() const { return foundation::MessageTexts(dialogs_); }
  std::filesystem::path Resources() const { return installation_.Bin() / ".." / "recursos"; }
  // A language file carrying every translated window in Catalan, and in Portuguese when asked,
  // with the start page's "Abrir proyecto guardado" among its texts.
  void WriteLanguageFile(bool portuguese, const std::string& startPage = "") const {
    // Columns are separated by tabs: the text's name, Spanish, Catalan and, if asked for,
    // Portuguese. Without Portuguese the row simply ends one column earlier, which is how a
    // language is made missing.
    std::string text;
    for (const std::string_view window : foundation::TranslatedWindows()) {
      text += "[" + std::string(window) + "]\nCaption\tTítulo\tTítol" +
              (portuguese ? "\tTítulo" : "") + "\n";
      // The extra rows must follow directly after the start page's own heading, or they would
      // belong to another window.
      if (window == "TFrmNewOpen") text += startPage;
    }
    testsupport::WriteFileBytes(Resources() / "lang.sil", text);
  }
  // The arguments of each sendMail the lab took.
  std::vector<nlohmann::json> Sent() const {
    // The journal also holds the lab's other operations, so only sendMail entries are kept, in the
    // order they arrived.
    std::vector<nlohmann::json> sent;
    for (const nlohmann::json& entry : lab_.Journal())
      if (entry.value("operation", "") == "sendMail") sent.push_back(entry["args"]);
    return sent;
  }
  // Answers the mail window with these fields and "Enviar".
  void AnswerMail(const TMailFields& fields) {
    // The fields are captured by value: the answer runs when the mail window opens, long after the
    // caller's temporary is gone.
    dialogs_.AnswerDialog([fields](QDialog& dialog) {
      Child<QLineEdit>(dialog, "EName")->setText(QString::fromStdString(fields.Name));
      Child<QLineEdit>(dialog, "EPhone")->setText(QString::fromStdString(fields.Phone));
      Child<QLineEdit>(dialog, "EMail")->setText(QString::fromStdString(fields.Mail));
      Child<QPlainTextEdit>(dialog, "MComment")
          ->setPlainText(QString::fromStdString(fields.Comment));
      Child<QPushButton>(dialog, "BSend")->click();
      return dialog.result();
    });
  }
  // Reads the installation and the journal folder, so both must already be constructed when this
  // is called.
  testsupport::LabsimOptions Options() const {
    testsupport::LabsimOptions options = installation_.Lab();
    options.journal = journal_ / "journal.jsonl";
    return options;
  }

  // The order of these members matters: lab_ is initialized through Options(), which uses
  // installation_ and journal_, and on destruction the lab goes before the folders it works with.
  ShellInstallation installation_;
  testsupport::TempDir journal_;
  testsupport::LabsimServer lab_{Options()};
  foundation::TScriptedDialogRunner dialogs_;
  // The first category leads to a choice inside the program, the second to a link; the tests press
  // them as ButCat0 and ButCat1.
  TCategoryList categories_{{"Álbumes", "", true, false, ""},
                            {"Tienda", "", false, true, "http://lab.example/app?x=1"}};
  std::string edition_;
  bool online_ = true, loggedIn_ = false, refuseUrls_ = false;
  // Eight gibibytes, well above the warning's limit, so the warning stays out of the tests that
  // are not about it. An empty value stands for free space that is not known.
  std::optional<uint64_t> freeBytes_ = kGiB * 8;
  std::vector<std::string> visited_, opened_;
  std::vector<bool> manualAsked_;
  std::vector<std::pair<int, std::string>> choices_;
  std::vector<std::string> professionalLogins_;
  bool professionalAccepts_ = true;
  int quits_ = 0;
};

TEST_F(StartPageTest, OnlineThePageShowsTheDistributorsPageAndEachShowingReloadsIt) {
  const auto page = Page();
  page->Initialize(false);
  // A second showing of the same page; the distributor's address must therefore be visited twice,
  // identically.
  page->Initialize(false);
  EXPECT_EQ(visited_,
            std::vector<std::string>(2, "http://lab.example/inicio?id=2051&idm=es&cln=c9"));
  // The page itself is never shown here, so isVisible would be false for every child. isVisibleTo
  // asks whether the child would appear if the page did.
  EXPECT_TRUE(Child<QWidget>(*page, "PWeb")->isVisibleTo(page.get()));
  EXPECT_FALSE(Child<QWidget>(*page, "ImgLogo")->isVisibleTo(page.get()));
  EXPECT_TRUE(Child<QPushButton>(*page, "L2")->isEnabled());
  // The state is 2 while the page waits; the tests below see it become 1 after a category and 0
  // after BOpen.
  EXPECT_EQ(page->CloseState(), 2);
  EXPECT_EQ(quits_, 0);
}

TEST_F(StartPageTest, OfflineTheLogoShowsAndTheMailboxesAreOff) {
  online_ = false;
  const auto page = Page();
  page->Initialize(false);
  EXPECT_TRUE(visited_.empty());
  EXPECT_FALSE(Child<QWidget>(*page, "PWeb")->isVisibleTo(page.get()));
  EXPECT_FALSE(Child<QWidget>(*page, "ImgLogo")->isVisibleTo(page.get()))
      << "the installation has no logo";
  for (const char* button : {"L2", "L3"}) {
    EXPECT_FALSE(Child<QPushButton>(*page, button)->isEnabled()) << button;
    // The mailboxes are disabled offline but keep their place, unlike in batch mode, where they
    // are hidden.
    EXPECT_TRUE(Child<QPushButton>(*page, button)->isVisibleTo(page.get())) << button;
  }
}

// Offline, the logo takes 70 % of the main area beside the navigation pane, centred there: it
// never covers the categories.
TEST_F(StartPageTest, TheLogoIsFittedRightAlignedIntoSeventyPercentOfTheMainArea) {
  online_ = false;
  const std::filesystem::path folder = installation_.Bin() / ".." / "recursos" / "principal";
  std::filesystem::create_directories(folder);
  // Half as wide as it is high, so that fitting it into a wide area leaves an empty strip whose
  // side can be checked.
  QImage logo(100, 200, QImage::Format_RGB32);
  logo.fill(Qt::darkBlue);
  ASSERT_TRUE(logo.save(QString::fromStdString((folder / "logo.png").string())));
  const auto page = Page();
  page->resize(1000, 640);
  // As the controller does it: prepared, then shown; the first layout fits the logo.
  page->Initialize(false);
  page->show();
  QCoreApplication::processEvents();
  const QWidget* area = Child<QWidget>(*page, "PMain");
  const QLabel* shown = Child<QLabel>(*page, "ImgLogo");
  // Brings positions into the page's coordinates, since the label, the area and the category pane
  // may have different parents.
  const auto inPage = [&](const QWidget* widget) {
    return QRect(widget->mapTo(page.get(), QPoint(0, 0)), widget->size());
  };
  // The label measures 70 % of the area in each direction, rounded to whole pixels; an area of 700
  // by 600 would give 490 by 420.
  const QSize box(int(std::lround(area->width() * 0.7)), int(std::lround(area->height() * 0.7)));
  EXPECT_EQ(shown->size(), box);
  EXPECT_EQ(inPage(shown).center(), inPage(area).center());
  EXPECT_FALSE(inPage(shown).intersects(inPage(Child<QWidget>(*page, "SBCategories"))));
  const QImage picture = shown->pixmap().toImage();
  ASSERT_EQ(picture.size(), box);
  // The logo fills the box's height and is half as wide, so both values are half that height. In a
  // box 420 high, the row is 210 and the picture takes the rightmost 210 columns.
  const int y = box.height() / 2, wide = box.height() / 2;
  EXPECT_EQ(qAlpha(picture.pixel(0, y)), 0) << "left of the picture: transparent";
  EXPECT_EQ(picture.pixel(box.width() - 1, y), QColor(Qt::darkBlue).rgb()) << "ends at the right";
  EXPECT_EQ(picture.pixel(box.width() - wide, y), QColor(Qt::darkBlue).rgb()) << "half as wide";
  // Two columns left of the expected edge and not one, which leaves a pixel for rounding in the
  // scaling.
  EXPECT_EQ(qAlpha(picture.pixel(box.width() - wide - 2, y)), 0);
  page->hide();
}

TEST_F(StartPageTest, ALogoThatCannotBeDecodedEndsTheProgram) {
  const std::filesystem::path folder = installation_.Bin() / ".." / "recursos" / "principal";
  std::filesystem::create_directories(folder);
  // The file has a picture's name but no picture's content, so it is found and then fails to
  // decode. That is treated differently from a missing logo, which just leaves the space empty.
  testsupport::WriteFileBytes(folder / "logo.jpg", "not a picture");
  const auto page = Page();
  dialogs_.AnswerMessage(QMessageBox::Ok);
  page->Initialize(false);
  EXPECT_EQ(Messages(), QStringList{QStringLiteral(
                            "La instalación del programa parece dañada.\r\nInstale de nuevo la "
                            "aplicación")});
  EXPECT_EQ(quits_, 1);
}

TEST_F(StartPageTest, TheBatchModeHidesTheMailboxes) {
  const auto page = Page();
  page->Initialize(true);
  for (const char* button : {"L2", "L3"})
    EXPECT_FALSE(Child<QPushButton>(*page, button)->isVisibleTo(page.get())) << button;
}

TEST_F(StartPageTest, TheLowDiskWarningShowsBelowOneGibibyteAtEachShowing) {
  const auto page = Page();
  QLabel* info = Child<QLabel>(*page, "LInfo");
  // The limit is strict: exactly 1073741824 bytes gives no warning and one byte less does. An
  // unknown amount gives none either. Quiet and warned cases alternate, so the warning must also
  // disappear again on the same page.
  const std::pair<std::optional<uint64_t>, bool> cases[] = {
      {kGiB, false}, {kGiB - 1024, true}, {std::nullopt, false}, {kGiB - 1, true}};
  for (const auto& [bytes, warned] : cases) {
    freeBytes_ = bytes;
    page->Initialize(false);
    // value_or(0) serves only the failure message; an unknown amount is printed as 0.
    EXPECT_EQ(info->isVisibleTo(page.get()), warned) << bytes.value_or(0);
    EXPECT_EQ(
        info->text().startsWith(QStringLiteral("El espacio libre de su disco duro es muy bajo.")),
        warned);
  }
}

TEST_F(StartPageTest, CategoryButtonsAreTranslatedAndLeadToTheirChoiceOrLink) {
  const auto page = Page();
  page->Initialize(false);
  ASSERT_EQ(page->CategoryButtons().size(), 2u);
  QPushButton* album = Child<QPushButton>(*page, "ButCat0");
  EXPECT_EQ(album->text(), QStringLiteral("Álbumes (es)"));
  EXPECT_EQ(album->geometry(), QRect(107, 21, 170, 38));
  // The second button starts 80 pixels below the first, whose top is at 21.
  EXPECT_EQ(Child<QPushButton>(*page, "ButCat1")->geometry().top(), 101);
  album->click();
  EXPECT_EQ(choices_, (std::vector<std::pair<int, std::string>>{{1, "Álbumes"}}));
  EXPECT_EQ(page->CloseState(), 1);
  Child<QPushButton>(*page, "ButCat1")->click();
  EXPECT_EQ(opened_, std::vector<std::string>{"http://lab.example/app?x=1"})
      << "without a professional the link is the category's URL";
  Child<QPushButton>(*page, "BOpen")->click();
  // BOpen reports itself as choice 0 with an empty name, through the same callback as the
  // categories.
  EXPECT_EQ(choices_.back(), (std::pair<int, std::string>{0, ""}));
  EXPECT_EQ(page->CloseState(), 0);
  page->SetLanguage(2);
  // The pointer taken before the switch is still used here, so the existing button is relabelled
  // and not replaced by a new one.
  EXPECT_EQ(album->text(), QStringLiteral("Álbumes (ca)"));
}

TEST_F(StartPageTest, TheProfessionalDistributorLogsInAtCreationAndLinksCarryTheToken) {
  const std::filesystem::path connect = installation_.Bin() / "connect.cfg";
  std::string text = testsupport::ReadFileBytes(connect);
  // The 11 characters replaced are exactly "idDiST=2051". The file has to be changed before the
  // page is made, because the login is asked for in the constructor.
  text.replace(text.find("idDiST=2051"), 11, "idDiST=MAZEK");
  testsupport::WriteFileBytes(connect, text);
  const auto page = Page();
  // The id comes from connect.cfg: at the time of the login, SetServiceData has not yet passed its
  // own "2051".
  EXPECT_EQ(professionalLogins_, std::vector<std::string>{"MAZEK"});
  EXPECT_EQ(quits_, 0);
  Child<QPushButton>(*page, "ButCat1")->click();
  ASSERT_EQ(opened_.size(), 1u);
  // Only the two ends of the address are compared, leaving the token's value between them open.
  EXPECT_TRUE(opened_[0].starts_with("http://lab.example/app?x=1&TOKEN=")) << opened_[0];
  EXPECT_TRUE(opened_[0].ends_with("&idm=es")) << opened_[0];
  professionalAccepts_ = false;
  // A second page is needed because the login is asked for once, at creation.
  const auto cancelled = Page();
  EXPECT_EQ(quits_, 1) << "a cancelled professional login ends the program";
}

TEST_F(StartPageTest, ALanguageButtonSwitchesThePageAndTheCategories) {
  // Written before the page is made, since the page offers only languages that this file carries.
  WriteLanguageFile(true,
                    "BOpen\tAbrir proyecto guardado\tObrir projecte desat\tAbrir projeto "
                    "guardado\n");
  edition_ = "QUIRN";
  const auto page = Page();
  page->Initialize(false);
  page->ShowAndRaise();
  Child<QPushButton>(*page, "BCat")->click();
  EXPECT_EQ(foundation::TDataModule1::GetInstance().LangIndex, 2);
  EXPECT_EQ(Child<QPushButton>(*page, "BOpen")->text(), QStringLiteral("Obrir projecte desat"));
  EXPECT_EQ(Child<QPushButton>(*page, "ButCat0")->text(), QStringLiteral("Álbumes (ca)"));
  // Goes straight from Catalan to Portuguese, so the texts must be found again from a page that no
  // longer shows the Spanish ones.
  Child<QPushButton>(*page, "BPt")->click();
  EXPECT_EQ(Child<QPushButton>(*page, "BOpen")->text(), QStringLiteral("Abrir projeto guardado"));
  EXPECT_EQ(Child<QPushButton>(*page, "ButCat0")->text(), QStringLiteral("Álbumes (pt)"));
  page->hide();
}

TEST_F(StartPageTest, TheHelpSwitchTurnsTheInformationalAlertsOffAndOn) {
  const foundation::TDirsAndFilesConfig& config = foundation::TDirsAndFilesConfig::GetInstance();
  std::filesystem::create_directories(config.UserFile().parent_path());
  config.SetAlertsEnabled(true);
  const auto page = Page();
  QCheckBox* box = Child<QCheckBox>(*page, "CBNoMoreDipi");
  // The box works in reverse: unchecked means the alerts are on, and ticking it turns them off.
  EXPECT_FALSE(box->isChecked());
  box->click();
  EXPECT_FALSE(config.GetAlertsEnabled());
  // The temporary page lives until the end of this statement, long enough for its box to be read.
  EXPECT_TRUE(Page()->findChild<QCheckBox*>(QStringLiteral("CBNoMoreDipi"))->isChecked())
      << "a new page shows the switch as it is";
  box->click();
  EXPECT_TRUE(config.GetAlertsEnabled());
}

TEST_F(StartPageTest, ClicksWhileTheHourglassShowsDoNothing) {
  const auto page = Page();
  page->Initialize(false);
  // The override cursor belongs to the whole application. It must be taken off again, or the
  // clicks of later tests would be ignored too.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Child<QPushButton>(*page, "ButCat0")->click();
  Child<QPushButton>(*page, "ButCat1")->click();
  Child<QPushButton>(*page, "BOpen")->click();
  QApplication::restoreOverrideCursor();
  EXPECT_TRUE(choices_.empty());
  EXPECT_TRUE(opened_.empty());
  // An ignored click also leaves the waiting state alone, so the page can still be used once the
  // cursor is back.
  EXPECT_EQ(page->CloseState(), 2);
}

TEST_F(StartPageTest, ClosingEndsTheProgramOnlyWhileThePageWaits) {
  const auto page = Page();
  page->Initialize(false);
  page->show();
  page->close();
  EXPECT_EQ(quits_, 1);
  // Preparing the page again returns it to waiting, so the case that follows starts from the same
  // state as the first.
  page->Initialize(false);
  page->show();
  Child<QPushButton>(*page, "BOpen")->click();
  // BOpen has settled a choice, so closing now is only the page going away and the count stays at
  // 1.
  page->close();
  EXPECT_EQ(quits_, 1);
}

TEST_F(StartPageTest, WithoutDistributorOrServerTheProgramEnds) {
  const auto page = Page();
  // Replaces the data set by Page() with an empty server list. The distributor is still given, so
  // the missing server alone ends the program.
  page->SetServiceData({}, "/dbinterface.asmx", "2051", "");
  dialogs_.AnswerMessage(QMessageBox::Ok);
  page->Initialize(false);
  EXPECT_EQ(Messages(), QStringList{QStringLiteral(
                            "Los datos del programa no son correctos.\r\nPor favor, reinstale la "
                            "aplicación.")});
  EXPECT_EQ(quits_, 1);
}

// With a language file that carries every translated window in Catalan and Portuguese.
TEST_F(StartPageTest, TheLanguageButtonsFollowTheEdition) {
  WriteLanguageFile(true);
  for (const char* edition : {"QUIRN", "TOVEL", ""}) {
    edition_ = edition;
    // A new page for each edition, because the edition is fixed when the services are put
    // together.
    const auto page = Page();
    // One edition has all the languages and the other only Spanish and Catalan; with an empty
    // edition none of the buttons appears.
    const bool quirn = edition_ == "QUIRN", both = quirn || edition_ == "TOVEL";
    EXPECT_EQ(Child<QPushButton>(*page, "BEsp")->isVisibleTo(page.get()), both) << edition;
    EXPECT_EQ(Child<QPushButton>(*page, "BCat")->isVisibleTo(page.get()), both) << edition;
    EXPECT_EQ(Child<QPushButton>(*page, "BPt")->isVisibleTo(page.get()), quirn) << edition;
    EXPECT_EQ(Child<QPushButton>(*page, "BMemvia")->isVisibleTo(page.get()), quirn) << edition;
  }
}

// Only a language the installation's file has for every window is offered: the sample's file,
// which carries a few windows only, offers none; with Catalan alone, Spanish and Catalan.
TEST_F(StartPageTest, OnlyTheLanguagesTheInstallationHasAreOffered) {
  edition_ = "QUIRN";
  // Makes a fresh page for every question, as the language file changes between the groups of
  // checks below.
  const auto shown = [&](const char* button) {
    const auto page = Page();
    return Child<QPushButton>(*page, button)->isVisibleTo(page.get());
  };
  std::filesystem::copy_file(
      std::filesystem::path(PB_SOURCE_DIR) / "resources" / "recursos" / "lang.sil",
      Resources() / "lang.sil");
  for (const char* button : {"BEsp", "BCat", "BPt"}) EXPECT_FALSE(shown(button)) << button;
  WriteLanguageFile(false);
  EXPECT_TRUE(shown("BEsp"));
  EXPECT_TRUE(shown("BCat"));
  EXPECT_FALSE(shown("BPt"));
  // Without the file even Spanish is not offered: there would be nothing to switch to.
  std::filesystem::remove(Resources() / "lang.sil");
  for (const char* button : {"BEsp", "BCat", "BPt"}) EXPECT_FALSE(shown(button)) << button;
}

TEST_F(StartPageTest, TheManualThatIsNotThereIsTold) {
  const auto page = Page();
  // Prepared in batch mode, which is what turns the flag passed to OpenManual into true.
  page->Initialize(true);
  dialogs_.AnswerMessage(QMessageBox::Ok);
  Child<QPushButton>(*page, "L1")->click();
  EXPECT_EQ(manualAsked_, std::vector<bool>{true}) << "the batch mode skips the check";
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("El manual no está disponible")});
}

TEST_F(StartPageTest, TheCustomerAreaCarriesTheLoginOnlyAfterALoginAndNeverShowsIt) {
  // A stored login alone is not enough: the first click below happens before loggedIn_ is set and
  // its address carries neither name nor password. The "&" in the password shows the encoding at
  // work, because left as it is it would cut the password short and begin a new parameter.
  foundation::TUserData::ForInstallation().WriteLogin("ana@lab.example", "s3cr&t");
  const auto page = Page();
  page->Initialize(false);
  Child<QPushButton>(*page, "JvXPButton1")->click();
  loggedIn_ = true;
  Child<QPushButton>(*page, "JvXPButton1")->click();
  EXPECT_EQ(opened_, (std::vector<std::string>{
                         "http://127.0.0.1:8089/pay/?id_distribuidor=2051&idm=es",
                         "http://127.0.0.1:8089/pay/?eml=ana%40lab.example&pwd=s3cr%26t"
                         "&id_distribuidor=2051&idm=es"}));
  // The opener now throws an error that contains the whole address, password included. The message
  // must be the fixed sentence and not the error's text.
  refuseUrls_ = true;
  dialogs_.AnswerMessage(QMessageBox::Ok);
  Child<QPushButton>(*page, "JvXPButton1")->click();
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("No se pudo abrir el área de cliente")});
}

TEST_F(StartPageTest, TheContactMailGoesToTheDistributorsAddress) {
  const auto page = Page();
  page->Initialize(false);
  // Both answers are queued before the click, which opens the mail window and then the
  // confirmation before it returns.
  AnswerMail({"Ana", "600", "ana@lab.example", "Hola"});
  dialogs_.AnswerMessage(QMessageBox::Ok);
  Child<QPushButton>(*page, "L2")->click();
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("El E-mail se ha enviado correctamente")});
  const std::vector<nlohmann::json> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["to_"], "pedidos@fotoebro.example");
  EXPECT_EQ(sent[0]["from"], "ana@lab.example");
  // The subject ends with the application name given in the services.
  EXPECT_EQ(sent[0]["subject"], "Buzón de contacto photobook");
  // The comment comes first, then a blank line, the name and the phone, so the body holds the
  // sender's details even though the address travels separately.
  EXPECT_EQ(sent[0]["body"], "Hola\r\n\r\nAna\r\n600");
  EXPECT_EQ(page->MailWindow().windowTitle(), QStringLiteral("Envio al buzón de contacto"));
}

// An installation on https: the mailbox's service and the customer area's address (which
// carries the password) take its scheme; the stand-in serves TLS only.
TEST_F(StartPageTest, OverHttpsTheMailboxAndTheCustomerAreaTakeTheInstallationsScheme) {
  const testsupport::TestCertificate certificate;
  // A lab of its own, because the fixture's lab_ speaks plain HTTP.
  testsupport::LabsimOptions options = Options();
  options.tls_cert = certificate.Certificate();
  options.tls_key = certificate.Key();
  const testsupport::LabsimServer lab(options);
  std::string connect = testsupport::ReadFileBytes(installation_.Bin() / "connect.cfg");
  // The 8 characters replaced are "[SOAP]" and its line end, which are put back with the two new
  // entries behind them. CAFILE names the test certificate, so that the client can verify a server
  // no public authority vouches for.
  connect.replace(
      connect.find("[SOAP]\r\n"), 8,
      "[SOAP]\r\nSCHEME=https://\r\nCAFILE=" + certificate.Certificate().string() + "\r\n");
  testsupport::WriteFileBytes(installation_.Bin() / "connect.cfg", connect);
  foundation::TUserData::ForInstallation().WriteLogin("ana@lab.example", "s3cr&t");
  loggedIn_ = true;
  // Made by hand and not through Page(), which would point the page at the fixture's own lab.
  const auto page = std::make_unique<TFrmNewOpen>(Services());
  page->SetServiceData({lab.HostPort()}, "/dbinterface.asmx", "2051", "c9");
  page->Initialize(false);
  AnswerMail({"Ana", "600", "ana@lab.example", "Hola"});
  dialogs_.AnswerMessage(QMessageBox::Ok);
  Child<QPushButton>(*page, "L2")->click();
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("El E-mail se ha enviado correctamente")});
  Child<QPushButton>(*page, "JvXPButton1")->click();
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_TRUE(opened_[0].starts_with("https://127.0.0.1:8089/pay/?eml=")) << "not the password";
}

TEST_F(StartPageTest, TheRequiredFieldsOfTheContactMailAreAskedFor) {
  const auto page = Page();
  page->Initialize(false);
  dialogs_.AnswerMessage(QMessageBox::Ok);
  dialogs_.AnswerDialog([](QDialog& dialog) {
    Child<QPlainTextEdit>(dialog, "MComment")->setPlainText(QStringLiteral("Hola"));
    Child<QPushButton>(dialog, "BSend")->click();
    // BSend with an empty name must leave the result at 0; the other button then closes the
    // window, so nothing is sent.
    EXPECT_FALSE(dialog.result()) << "the window stays open";
    Child<QPushButton>(dialog, "JvXPButton1")->click();
    return dialog.result();
  });
  Child<QPushButton>(*page, "L2")->click();
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("El campo \"Nombre\" es obligatorio")});
  EXPECT_TRUE(Sent().empty());
}

TEST_F(StartPageTest, AnEmptyCommentClosesSilentlyAndSendsNothingInBothModes) {
  const auto page = Page();
  page->Initialize(false);
  for (const char* button : {"L2", "L3"}) {
    // No message answer is queued along with it, since neither a complaint nor a confirmation is
    // expected.
    AnswerMail({"Ana", "600", "ana@lab.example", ""});
    Child<QPushButton>(*page, button)->click();
  }
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_TRUE(Sent().empty());
}

TEST_F(StartPageTest, ASuggestionWithoutSenderComesFromTheSuggestionAddress) {
  const auto page = Page();
  page->Initialize(false);
  // With no address entered, the suggestion address serves as both sender and receiver, and the
  // body opens with a notice that no reply is possible.
  AnswerMail({"", "", "", "Una idea"});
  dialogs_.AnswerMessage(QMessageBox::Ok);
  Child<QPushButton>(*page, "L3")->click();
  const std::vector<nlohmann::json> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["to_"], "ideas@lab.example");
  EXPECT_EQ(sent[0]["from"], "ideas@lab.example");
  // The name and phone are empty but their line ends stay, which accounts for the three line
  // breaks after the comment.
  EXPECT_EQ(sent[0]["body"],
            "ESTE MENSAJE NO SE PUEDE RESPONDER AL NO TENER REMITENTE\r\n\r\nUna idea\r\n\r\n\r\n");
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("El E-mail se ha enviado correctamente")});
}

TEST_F(StartPageTest, TheMailFieldsStayForTheNextShowing) {
  const auto page = Page();
  page->Initialize(false);
  // The empty comment closes the window without sending, so this first showing only leaves its
  // fields behind.
  AnswerMail({"Ana", "600", "ana@lab.example", ""});
  Child<QPushButton>(*page, "L3")->click();
  QString name, comment;
  dialogs_.AnswerDialog([&](QDialog& dialog) {
    name = Child<QLineEdit>(dialog, "EName")->text();
    comment = Child<QPlainTextEdit>(dialog, "MComment")->toPlainText();
    // Cancels without touching the fields; what was read is what the window opened with.
    return int(TMailForm::kCancel);
  });
  Child<QPushButton>(*page, "L3")->click();
  EXPECT_EQ(name, QStringLiteral("Ana"));
  EXPECT_EQ(comment, QString());
}

}  // namespace
}  // namespace shell
