#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QSize>
#include <QString>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/ui/scripted_dialog_runner.h"
#include "foundation/util/web_browser.h"
#include "support/labsim_server.h"
#include "support/temp_dir.h"
#include "upload_fixture.h"

class QDialog;

namespace shell {
class TProgramServices;
class TProgramStart;
}  // namespace shell

namespace programflow {

// A screen size, as tests on several screens take it.
struct TScreen {
  int Width, Height;
  QSize Size() const { return {Width, Height}; }
};
// "1024x768", the screen's part of the test's name.
void PrintTo(const TScreen& screen, std::ostream* out);

// The smallest screen the program is made for, and a common wide one.
inline constexpr TScreen kSmallScreen{1024, 768};
inline constexpr TScreen kWideScreen{1600, 900};

QWidget* ShownWindow(const char* name);

// A control of a shown window; throws when either is missing, so that the step's failure names
// them.
template <class T>
T& Control(QWidget& parent, const char* name) {
  T* control = parent.findChild<T*>(QString::fromLatin1(name));
  if (control == nullptr)
    throw std::runtime_error(std::string("no ") + name + " in " +
                             parent.objectName().toStdString());
  return *control;
}

template <class T>
T& Control(const char* window, const char* name) {
  QWidget* shown = ShownWindow(window);
  if (shown == nullptr) throw std::runtime_error(std::string("no window ") + window);
  return Control<T>(*shown, name);
}

// The button of a window by its caption (the start page's category buttons are named by row).
QAbstractButton& Captioned(const char* window, const QString& caption);

// The links the program opens in the desktop browser, kept instead of opened.
class TRecordingBrowser : public foundation::IWebBrowser {
 public:
  bool OpenUrl(const std::string& url) override {
    Opened.push_back(url);
    return true;
  }
  std::vector<std::string> Opened;
};

// The whole program on the sample installation as `make run` stages it, on an X server of its
// own with a screen of the given size, against the lab stand-in on free loopback ports: started
// through the program's own start and driven through its windows. Every window a flow reaches
// gets the window check; one process a flow, as the program keeps its installation for the
// process.
class ProgramFlowTest : public ::testing::Test {
 protected:
  explicit ProgramFlowTest(TScreen screen = kSmallScreen);
  ~ProgramFlowTest() override;

  std::filesystem::path Dist() const { return root_ / "dist"; }
  std::filesystem::path Inbox() const { return Dist() / "labsim-ftp" / "inbox"; }
  static std::filesystem::path Projects();

  // Runs the event loop until done() holds, as long as the program moves on: its windows, its
  // gauges and texts, the stand-in's inbox and the projects folder.
  bool Until(const std::function<bool()>& done) const;
  // The window once it shows, checked; fails the test when it does not come.
  QWidget& Shown(const char* name);
  // The editor once it holds the album (of that project, when named): it shows while the album
  // still opens, and only the open album's title names the product and the project.
  QWidget& Editor(const char* project = nullptr);
  // The button of a shown window pressed once the user could press it: shown, and enabled
  // with its window (a window that loads is disabled).
  void Press(const char* window, const char* button);
  // A click where the control shows, once the user could click it.
  void ClickOn(QWidget& control);
  // The window check at this run's screen size; a fault fails the test, except on the windows
  // whose faults are known and still being mended (kMending), which are told only.
  void CheckWindow(QWidget& window);
  static bool Mending(const QWidget& window);
  // The window's picture compared with its reference for this screen size.
  void ExpectLikeReference(QWidget& window, const std::string& picture);
  // The window's picture on this screen kept beside the others, not compared.
  void KeepPicture(QWidget& window, const std::string& picture);
  // The next modal dialog answered by answer() once it is checked.
  void AnswerDialog(std::function<int(QDialog&)> answer);

  // The program started as main() starts it, through the splash's customer login to the start
  // page.
  void StartAndLogIn();
  // A new album of the first category: ALB2020 composed the way `choice` (the manual/automatic
  // question's button) says, its template from the stand-in's FTP.
  void NewAlbum(const char* choice);
  // The save question answered with that project of the projects folder.
  void AnswerSaveAs(const std::filesystem::path& project);
  // Back to the start page, then the project again from its recent folders.
  void BackAndReopen(const char* name);
  // The order's windows answered: the purchase confirmation, Internet as the channel, the
  // direct upload, then the basket. The order itself is started by the caller.
  void AnswerOrder();
  void OrderFromTheEditor();

  // The arguments of the stand-in's last request of that operation.
  nlohmann::json LastArgs(const std::string& operation) const;
  // The package in the inbox: every piece with the CRC the lab was told, the whole a package.
  order::TReadPackage OrderedPackage() const;
  // The album definition the package holds.
  std::string OrderedDefinition(const order::TReadPackage& package) const;
  // JPEGs of different sizes, landscape and portrait, by their paths: as many as the 24 pages
  // of ALB2020 take at the fewest.
  static std::set<std::string> WritePhotos(const std::filesystem::path& folder);
  // The photos the open album's frames show, by the files they came from.
  static std::set<std::string> FramedPhotos();
  // The pictures the definition's photo frames name (the lab's resources left out).
  static std::set<std::string> FramedPictures(const std::string& definition);

  void TearDown() override;

  TScreen screen_;
  testsupport::TempDir root_;
  int stageStatus_ = -1;
  std::unique_ptr<testsupport::LabsimServer> lab_;
  TRecordingBrowser browser_;
  foundation::TScriptedDialogRunner dialogs_;
  std::unique_ptr<shell::TProgramServices> services_;
  std::unique_ptr<shell::TProgramStart> start_;
  int sendResult_ = -1;

 private:
  testsupport::LabsimOptions LabOptions() const;
  // The sample's connect.cfg on this run's ports.
  void PointAtTheLab() const;
  std::string ScreenName() const;
};

// The same fixture on each of the two screens.
class ProgramFlowOnScreens : public ProgramFlowTest, public ::testing::WithParamInterface<TScreen> {
 protected:
  ProgramFlowOnScreens() : ProgramFlowTest(GetParam()) {}
};

}  // namespace programflow
