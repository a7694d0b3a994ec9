/*
 * Runs the program's start against a sample installation and a simulated server, first inside the
 * test process and finally as two real processes. Each case prepares the installation, queues an
 * answer for the boxes if it runs in process, and then lets the start run to its end before
 * looking at windows, messages and the server's journal. Top-level widgets are shared by all cases
 * of the process, so checks on newly made windows compare against a snapshot taken beforehand. The
 * two-process case talks to the program only through its exit status and its socket.
 */
#include "shell/ui/startup/program_start.h"
#include "album/effects/alert_overlays.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../../foundation/ui/ui_test_app.h"
#include "../shell_fixture.h"
#include "foundation/ui/scripted_dialog_runner.h"
#include "platform/local_socket.h"
#include "shell/ui/login/splash.h"
#include "support/files.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// The sample installation pointed at the lab, with its splash picture and alert icons.
void PrepareInstallation(const ShellInstallation& installation,
                         const testsupport::LabsimServer& lab, const std::string& extra = "") {
  // The [LITE] section comes last so that lines passed in extra land inside it.
  testsupport::WriteFileBytes(installation.Bin() / "connect.cfg",
                              "[IDS]\r\nidProd=\r\nidDiST=2051\r\nIP=" + lab.HostPort() +
                                  "\r\nIP2=\r\nDBINTERFACE=/dbinterface.asmx\r\n"
                                  "ADRESSMANAGER=/addressmanager.asmx\r\n[LITE]\r\n" +
                                  extra);
  const fs::path recursos = installation.Bin() / ".." / "recursos";
  fs::copy_file(fs::path(PB_SOURCE_DIR) / "resources" / "recursos" / "intro.jpg",
                recursos / "intro.jpg", fs::copy_options::overwrite_existing);
  // The alert icons, the placeholder and the thumbnail overlays the start-up loads.
  fs::copy(fs::path(PB_SOURCE_DIR) / "resources" / "recursos" / "udocument", recursos / "udocument",
           fs::copy_options::overwrite_existing | fs::copy_options::recursive);
  for (const char* overlay : {"select_led.png", "trash.png"})
    fs::copy_file(fs::path(PB_SOURCE_DIR) / "resources" / "recursos" / overlay, recursos / overlay,
                  fs::copy_options::overwrite_existing);
}

// Searches the application's top-level widgets, since the start hands out no pointers to its
// windows. A hidden window of the same name is passed over, and null means that none is visible.
QWidget* ShownWindow(const char* name) {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == QLatin1String(name) && window->isVisible()) return window;
  return nullptr;
}

// Run under Xvfb with a 1023x768 screen by its own CTest entry (PB_SCREEN=1023x768); elsewhere
// with whatever screen the platform has.
TEST(ProgramStartTest, ASmallScreenIsToldAndTheStartGoesOn) {
  foundation::App();
  const QSize screen = QGuiApplication::primaryScreen()->size();
  // With PB_SCREEN set, a screen of another size stops the test, so the entry meant for the small
  // screen cannot pass on a large one.
  if (const char* expected = std::getenv("PB_SCREEN")) {
    ASSERT_EQ(std::to_string(screen.width()) + "x" + std::to_string(screen.height()), expected);
  }
  ShellInstallation installation;
  testsupport::LabsimOptions options = installation.Lab();
  testsupport::TempDir journal;
  options.journal = journal / "journal.jsonl";
  testsupport::LabsimServer lab(options);
  PrepareInstallation(installation, lab);
  foundation::TScriptedDialogRunner dialogs;
  dialogs.AnswerMessage(QMessageBox::Yes);
  // Earlier cases of the process may have made shared windows.
  const QWidgetList before = QApplication::topLevelWidgets();
  TProgramStart start({});
  start.Run();
  // The expected text comes from the same plan the program follows, so the case holds on whatever
  // screen it meets: with no text there is no box to look for.
  const std::optional<std::string> text =
      TStartUpPlan::ScreenCheckText(screen.width(), screen.height());
  if (text) {
    // The list must be known to have an entry before front() is called on it.
    ASSERT_FALSE(dialogs.ShownMessages.empty());
    EXPECT_EQ(dialogs.ShownMessages.front().Text.toStdString(), *text);
    EXPECT_EQ(dialogs.ShownMessages.front().Type, foundation::TMsgDlgType::mtError);
  }
  EXPECT_FALSE(start.SecondCopy());
  EXPECT_NE(album::TAlertOverlays::Placeholder(), nullptr) << "the album's overlays are loaded";
  EXPECT_NE(ShownWindow("FrmNewOpen"), nullptr) << "the start page follows the box";
  EXPECT_EQ(start.Splash().size(), QSize(0, 0));
  // The editor window is made when a project opens, the others when they are first shown.
  const std::set<QString> later = {
      QStringLiteral("FormDocHE2"),      QStringLiteral("FormOpenAlb"),
      QStringLiteral("frmSendAlbum"),    QStringLiteral("Frm_Burn_Ftp"),
      QStringLiteral("FrmBurn"),         QStringLiteral("FrmExceptionDlg"),
      QStringLiteral("FRMProgressBarHE")};
  // A window fails the check only if it is both new since the snapshot and on the list of late
  // ones; one left by an earlier case is excused.
  for (QWidget* window : QApplication::topLevelWidgets())
    EXPECT_FALSE(!before.contains(window) && later.count(window->objectName()))
        << window->objectName().toStdString() << " is made before it is needed";
  // One matching journal entry is enough: the flag, once true, stays true through the rest of the
  // loop.
  bool categories = false;
  for (const nlohmann::json& entry : lab.Journal())
    categories |= entry.value("operation", "") == "getNewServicios";
  EXPECT_TRUE(categories);
}

// Notes, at the splash's first exposure, which of the program's other windows have been made
// since the watch began.
class TFirstExposureWatch : public QObject {
 public:
  TFirstExposureWatch() : FBefore(QApplication::topLevelWidgets()) {
    // Installed on the application object, the filter sees the events of every object in this
    // thread, including a splash that does not exist yet.
    qApp->installEventFilter(this);
  }
  ~TFirstExposureWatch() override { qApp->removeEventFilter(this); }
  bool Seen() const { return FSeen; }
  std::set<QString> WindowsMade;

 protected:
  // Returns false on every path, so the watch only looks on and each event still reaches its
  // receiver.
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (FSeen || event->type() != QEvent::Expose) return false;
    // Looked up at each exposure until the splash is found, because the splash is made after the
    // watch.
    QWidget* splash = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->objectName() == QLatin1String("Splash")) splash = window;
    // Expose events go to the QWindow behind a widget and not to the widget itself, hence the
    // comparison with the window handle.
    if (splash == nullptr || receiver != static_cast<QObject*>(splash->windowHandle()))
      return false;
    FSeen = true;
    // The names are copied at this moment; a window made later in the start does not enter the
    // set.
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window != splash && !FBefore.contains(window)) WindowsMade.insert(window->objectName());
    return false;
  }

 private:
  const QWidgetList FBefore;
  bool FSeen = false;
};

// The splash is on the screen before the windows that follow it are made.
TEST(ProgramStartTest, TheSplashShowsBeforeTheStartPageIsMade) {
  foundation::App();
  ShellInstallation installation;
  testsupport::LabsimServer lab(installation.Lab());
  PrepareInstallation(installation, lab);
  foundation::TScriptedDialogRunner dialogs;
  dialogs.AnswerMessage(QMessageBox::Yes);
  // Built before the start object, so that windows made by the start's constructor count as new
  // too.
  TFirstExposureWatch watch;
  TProgramStart start({});
  start.Run();
  ASSERT_TRUE(watch.Seen());
  for (const char* window : {"FrmNewOpen", "FormSelProds", "FormMsgNewVersion"})
    EXPECT_FALSE(watch.WindowsMade.count(QLatin1String(window))) << window;
  EXPECT_NE(ShownWindow("FrmNewOpen"), nullptr) << "the start page follows";
}

// A start-up that misses one of its pictures reports which, and nothing else.
TEST(ProgramStartTest, AMissingPictureOfTheStartUpIsReportedWithItsName) {
  foundation::App();
  ShellInstallation installation;
  testsupport::LabsimServer lab(installation.Lab());
  PrepareInstallation(installation, lab);
  // Removed after the preparation, which would otherwise copy the picture back.
  fs::remove(installation.Bin() / ".." / "recursos" / "trash.png");
  foundation::TScriptedDialogRunner dialogs;
  dialogs.AnswerMessage(QMessageBox::Yes);
  TProgramStart start({});
  try {
    start.Run();
    // Reached only if Run returns normally. An exception of a type other than runtime_error passes
    // the handler below and fails the test as well.
    FAIL() << "the start-up went on without its pictures";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("trash.png"), std::string::npos) << error.what();
  }
}

// The real program twice on one installation and one user: the second ends at once.
TEST(ProgramStartTest, ASecondCopyEndsAtOnceAndTheFirstRuns) {
  ShellInstallation installation;
  testsupport::LabsimServer lab(installation.Lab());
  PrepareInstallation(installation, lab);
  // The copy sits in the installation's Bin folder, beside the connect.cfg written by the
  // preparation.
  fs::copy_file(PB_PHOTOBOOK_EXECUTABLE, installation.Bin() / "photobook");
  testsupport::TempDir home;
  // A screen large enough that no screen box holds either copy.
  const std::string screen = (home / "screen.json").string();
  testsupport::WriteFileBytes(screen,
                              R"({"screens": [{"name": "big", "x": 0, "y": 0, "width": 1280, )"
                              R"("height": 1024, "logicalDpi": 96, "dpr": 1}]})");
  const std::string platform = "offscreen:configfile=" + screen;
  // Starts one copy and returns its process id to the parent. Both copies get the same home and
  // configuration folders, which is what makes the second find the first.
  const auto launch = [&] {
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("HOME", home.path().c_str(), 1);
      setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
      setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
      setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
      const std::string program = (installation.Bin() / "photobook").string();
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      // Reached only when execl fails. _exit leaves without running the exit handlers the child
      // inherited from the test process, and 127 cannot be mistaken for the expected 0.
      _exit(127);
    }
    return pid;
  };
  // Polls with WNOHANG every 50 ms until the deadline. True means the process has been reaped and
  // status filled in, so its id must not be waited for again; on false the status keeps its
  // earlier value.
  const auto exited = [](pid_t pid, std::chrono::seconds within, int& status) {
    const auto end = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < end) {
      if (waitpid(pid, &status, WNOHANG) == pid) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  };
  const pid_t first = launch();
  const fs::path socket = home / "config" / "photobook" / "photobook.socket";
  // Waits up to 200 times 50 ms, about 10 seconds, for the first copy's socket. Launching the
  // second copy earlier would leave open which of the two counts as the first.
  for (int i = 0; i < 200 && !fs::exists(socket); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(fs::exists(socket)) << "the first copy listens";
  // If the second copy never ends, -1 stays in place. Its low seven bits are all set, so WIFEXITED
  // is false and the status check fails too.
  int status = -1;
  const pid_t second = launch();
  const bool secondEnded = exited(second, std::chrono::seconds(10), status);
  if (!secondEnded) kill(second, SIGKILL);
  EXPECT_TRUE(secondEnded) << "the second copy ends about a second after its start";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  int firstStatus = -1;
  EXPECT_FALSE(exited(first, std::chrono::seconds(0), firstStatus)) << "the first copy runs on";
  // And it answers over its socket as every copy, earlier ones too, asks.
  platform::TLocalSocket asking = platform::TLocalSocket::Connect(socket, std::chrono::seconds(5));
  EXPECT_TRUE(asking.Send("raise\n"));
  // The limit of 16 bytes leaves ample room for the three-byte reply.
  EXPECT_EQ(asking.Receive(16), "ok\n");
  // The first copy does not end by itself, so it is told to stop and then waited for; otherwise it
  // would outlive the test and keep using the temporary folders.
  kill(first, SIGTERM);
  waitpid(first, &firstStatus, 0);
}

}  // namespace
}  // namespace shell
