/*
 * Drives the real update window against a lab that serves installers, and checks what is left
 * after one click. A test names the served file and the button. ShowAndClick queues the scripted
 * answer, then shows the window, and hands back the code ShowVersion returned. Running the
 * installer and opening the browser are both replaced by recorders, so tests read run_ and
 * browser_.opened instead of starting anything.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "../../foundation/ui/ui_test_app.h"
#include "../shell_fixture.h"
#include "../update/installer_fixture.h"
#include "foundation/ui/scripted_dialog_runner.h"
#include "foundation/util/util.h"
#include "foundation/util/web_browser.h"
#include "shell/ui/update/form_msg_new_version.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

class RecordingBrowser : public foundation::IWebBrowser {
 public:
  bool OpenUrl(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

class NewVersionWindowTest : public ::testing::Test {
 protected:
  NewVersionWindowTest() : lab_(installation_.Lab()) {
    foundation::TUtil::SetWebBrowser(&browser_);
    window_.TargetFolder = folder_.path();
    window_.PublicKey = [] { return std::string(SignedInstallerLab::kPublicKey); };
    window_.RunInstaller = [this](const fs::path& file) { run_.push_back(file); };
  }
  // The browser pointer is shared by the whole process. This body runs before the members are
  // destroyed, so the pointer is cleared while browser_ still exists.
  ~NewVersionWindowTest() override { foundation::TUtil::SetWebBrowser(nullptr); }

  template <class T>
  T* Child(const char* name) {
    T* child = window_.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  // Shows the window and clicks the named button while it is up.
  int ShowAndClick(const std::string& file, bool mandatory, const char* button) {
    // The answer must be queued before ShowVersion, which blocks on the dialog. Visibility is read
    // before the click, because the click may change or close the window.
    dialogs_.AnswerDialog([this, button](QDialog& dialog) {
      visibleCancel_ = Child<QPushButton>("BCancel")->isVisibleTo(&dialog);
      visibleMandatory_ = Child<QLabel>("lblMandatory")->isVisibleTo(&dialog);
      // A null button stands for closing the window without choosing anything.
      if (button == nullptr) return int(QDialog::Rejected);
      Child<QPushButton>(button)->click();
      return dialog.result();
    });
    return window_.ShowVersion(lab_.Url(file), SignedInstallerLab::kSize, mandatory);
  }
  fs::path Installer() const {
    return folder_ / fs::path(foundation::TAppFolders::GetApplicationName());
  }

  // The application before any window.
  bool appMade_ = (foundation::App(), true);
  // Declaration order matters: lab_ is made from installation_, and window_ is destroyed before
  // the browser and dialog runner declared above it.
  ShellInstallation installation_;
  SignedInstallerLab lab_;
  testsupport::TempDir folder_;
  foundation::TScriptedDialogRunner dialogs_;
  RecordingBrowser browser_;
  TFormMsgNewVersion window_;
  std::vector<fs::path> run_;
  bool visibleCancel_ = false, visibleMandatory_ = false;
};

TEST_F(NewVersionWindowTest, AVerifiedInstallerRunsAndTheProgramStops) {
  // A file already lies under the installer's name; the byte comparison below shows that the
  // download replaced it.
  testsupport::WriteFileBytes(Installer(), "left over");
  EXPECT_EQ(ShowAndClick("good", true, "spSkinLinkLabel1"), INewVersionPrompt::kStop);
  EXPECT_FALSE(visibleCancel_) << "a mandatory update offers no way on";
  EXPECT_TRUE(visibleMandatory_);
  EXPECT_EQ(run_, std::vector<fs::path>{Installer()});
  EXPECT_EQ(testsupport::ReadFileBytes(Installer()), SignedInstallerLab::Installer());
  EXPECT_EQ(Child<QLabel>("lblProgress")->text(), QStringLiteral("Finalizando descarga..."));
  EXPECT_TRUE(browser_.opened.empty());
}

TEST_F(NewVersionWindowTest, AnInstallerWithABadSignatureIsDeletedAndNeverRun) {
  // The update is optional here, yet a failed signature still ends in kStop.
  EXPECT_EQ(ShowAndClick("tampered", false, "spSkinLinkLabel1"), INewVersionPrompt::kStop);
  EXPECT_TRUE(run_.empty());
  EXPECT_FALSE(fs::exists(Installer()));
  EXPECT_EQ(window_.windowTitle(), QStringLiteral("La firma del instalador no es válida"));
  EXPECT_EQ(browser_.opened, std::vector<std::string>{lab_.Url("tampered")})
      << "the address opens for a download by hand";
}

TEST_F(NewVersionWindowTest, AnOptionalUpdateCanWait) {
  EXPECT_EQ(ShowAndClick("good", false, "BCancel"), INewVersionPrompt::kContinue);
  EXPECT_TRUE(visibleCancel_);
  EXPECT_FALSE(visibleMandatory_);
  EXPECT_TRUE(run_.empty());
}

TEST_F(NewVersionWindowTest, ClosingTheWindowStopsTheProgram) {
  EXPECT_EQ(ShowAndClick("good", true, nullptr), INewVersionPrompt::kStop);
  EXPECT_TRUE(run_.empty());
}

}  // namespace
}  // namespace shell
