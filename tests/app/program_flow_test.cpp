// The whole program on the sample installation as `make run` stages it, against the lab
// stand-in on free loopback ports: started through the program's own start, driven by its
// controls' object names from the customer login to the order in the stand-in's FTP inbox.
#include <gtest/gtest.h>
#include <zlib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/settings/app_folders.h"
#include "foundation/ui/scripted_dialog_runner.h"
#include "foundation/util/web_browser.h"
#include "shell/ui/program_services.h"
#include "shell/ui/program_start.h"
#include "shell/ui/splash.h"
#include "support/files.h"
#include "support/labsim_server.h"
#include "support/sample_stage.h"
#include "support/temp_dir.h"
#include "upload_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kCustomerMail = "lucia.martin@example.com";
constexpr const char* kCustomerPassword = "Pilar2024";

// Runs the program's event loop until done() holds or the time is up; no fixed pauses.
bool Until(const std::function<bool()>& done, std::chrono::seconds timeout = 60s) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

QWidget* ShownWindow(const char* name) {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == QLatin1String(name) && window->isVisible()) return window;
  return nullptr;
}

// A control of a shown window; throws when either is missing, so that the step's failure names
// them.
template <class T>
T& Control(const char* window, const char* name) {
  QWidget* shown = ShownWindow(window);
  if (shown == nullptr) throw std::runtime_error(std::string("no window ") + window);
  T* control = shown->findChild<T*>(QString::fromLatin1(name));
  if (control == nullptr) throw std::runtime_error(std::string("no ") + name + " in " + window);
  return *control;
}

template <class T>
T& Control(QWidget& parent, const char* name) {
  T* control = parent.findChild<T*>(QString::fromLatin1(name));
  if (control == nullptr)
    throw std::runtime_error(std::string("no ") + name + " in " +
                             parent.objectName().toStdString());
  return *control;
}

// The button of a window by its caption (the start page's category buttons are named by row).
QAbstractButton& Captioned(const char* window, const QString& caption) {
  QWidget* shown = ShownWindow(window);
  if (shown != nullptr)
    for (QAbstractButton* button : shown->findChildren<QAbstractButton*>())
      if (button->text() == caption) return *button;
  throw std::runtime_error("no button " + caption.toStdString());
}

// Under PB_SCREENSHOT_DIR (the Xvfb run of CTest), a picture of the window as it shows.
void SavePicture(QWidget& window, const char* file) {
  const char* dir = std::getenv("PB_SCREENSHOT_DIR");
  if (dir == nullptr) return;
  QCoreApplication::processEvents();
  fs::create_directories(dir);
  EXPECT_TRUE(window.grab().save(QString::fromStdString((fs::path(dir) / file).string())));
}

// The links the program opens in the desktop browser, kept instead of opened.
class TRecordingBrowser : public foundation::IWebBrowser {
 public:
  bool OpenUrl(const std::string& url) override {
    Opened.push_back(url);
    return true;
  }
  std::vector<std::string> Opened;
};

// The offscreen platform with a screen as large as the editor needs (no screen-check box).
QApplication& App(const fs::path& folder) {
  static QApplication* app = [&] {
    const fs::path screen = folder / "screen.json";
    testsupport::WriteFileBytes(screen,
                                R"({"screens": [{"name": "big", "x": 0, "y": 0, "width": 1280, )"
                                R"("height": 1024, "logicalDpi": 96, "dpr": 1}]})");
    if (std::string(std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "") ==
        "offscreen")
      setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen.string()).c_str(), 1);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    static int argc = 1;
    static char name[] = "photobook";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

uint32_t Crc32(const std::string& bytes) {
  return static_cast<uint32_t>(
      crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

class ProgramFlowTest : public ::testing::Test {
 protected:
  ProgramFlowTest() {
    App(root_.path());
    stageStatus_ = testsupport::StageSample(Dist(), PB_PBTOOL_EXECUTABLE);
    fs::create_directories(Dist() / "labsim-ftp" / "inbox");
    lab_ = std::make_unique<testsupport::LabsimServer>(LabOptions());
    PointAtTheLab();
    foundation::TAppFolders::SetExecutableDir(Dist() / "bin");
  }

  fs::path Dist() const { return root_ / "dist"; }
  fs::path Inbox() const { return Dist() / "labsim-ftp" / "inbox"; }

  testsupport::LabsimOptions LabOptions() const {
    testsupport::LabsimOptions options;
    options.executable = PB_LABSIM_EXECUTABLE;
    options.secrets = Dist() / "bin" / "secrets.cfg";
    options.journal = root_ / "journal.jsonl";
    options.args = {"--ftp-port", "0", "--ftp-root", (Dist() / "labsim-ftp").string()};
    return options;
  }

  // The sample's connect.cfg on this run's ports, as the customer edition: the splash logs in.
  void PointAtTheLab() const {
    const fs::path connect = Dist() / "bin" / "connect.cfg";
    std::string text = testsupport::ReadFileBytes(connect);
    for (const char* host : {"127.0.0.1:8089", "localhost:8089"})
      text = Replaced(text, host, lab_->HostPort());
    testsupport::WriteFileBytes(connect, Replaced(text, "idProd=\r\n", "idProd=QUIRN\r\n"));
  }

  // The arguments of the stand-in's last request of that operation.
  nlohmann::json LastArgs(const std::string& operation) const {
    const std::vector<nlohmann::json> journal = lab_->Journal();
    for (auto entry = journal.rbegin(); entry != journal.rend(); ++entry)
      if (entry->value("operation", "") == operation) return (*entry)["args"];
    return {};
  }

  testsupport::TempDir root_;
  int stageStatus_ = -1;
  std::unique_ptr<testsupport::LabsimServer> lab_;
  TRecordingBrowser browser_;
  foundation::TScriptedDialogRunner dialogs_;
};

TEST_F(ProgramFlowTest, ACustomerLogsInBuildsSavesReopensAndOrdersAnAlbum) {
  ASSERT_EQ(stageStatus_, 0) << "staging the sample failed";
  shell::TProgramServices services(browser_);
  services.Initialize();
  shell::TProgramStart start({});
  const auto started = std::chrono::steady_clock::now();
  start.Run();

  // The splash's customer login.
  QWidget& login = Control<QWidget>(start.Splash(), "PLogin");
  ASSERT_TRUE(Until([&] { return login.isVisible(); })) << "the login panel shows";
  Control<QLineEdit>(start.Splash(), "EMail").setText(kCustomerMail);
  Control<QLineEdit>(start.Splash(), "EPassword").setText(kCustomerPassword);
  Control<QAbstractButton>(start.Splash(), "btnModif").click();
  ASSERT_TRUE(Until([] { return ShownWindow("FrmNewOpen") != nullptr; }))
      << "the start page follows the login";
  std::fprintf(stderr, "start page after %lld ms\n",
               static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - started)
                                          .count()));

  // A new album of the first category: ALB2020 by hand, its template from the stand-in's FTP.
  Captioned("FrmNewOpen", QStringLiteral("Álbumes")).click();
  ASSERT_TRUE(Until([] { return ShownWindow("FormSelProds") != nullptr; }));
  dialogs_.AnswerDialog([](QDialog& question) {
    Control<QAbstractButton>(question, "BManual").click();
    return question.result();
  });
  dialogs_.AnswerDialog([](QDialog&) { return 1; });
  Control<QAbstractButton>("FormSelProds", "btnnext").click();
  ASSERT_TRUE(Until([] { return ShownWindow("FormDocHE2") != nullptr; })) << "the editor opens";

  // Saved into the projects folder under a name of the customer's.
  const fs::path projects = foundation::TAppFolders::GetSpecialFolderPath(foundation::sfDocuments) /
                            ("Mis proyectos " + foundation::TAppFolders::GetApplicationName());
  const fs::path project = projects / "vacaciones.nvc2";
  dialogs_.AnswerDialog([&](QDialog& dialog) {
    static_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString(project.string()));
    return int(QDialog::Accepted);
  });
  Control<QAbstractButton>("FormDocHE2", "Guardar").click();
  ASSERT_TRUE(Until([&] { return fs::exists(project); })) << project;

  // Back to the start page, then the project again from its recent folders.
  Control<QAbstractButton>("FormDocHE2", "Volver").click();
  ASSERT_TRUE(Until([] { return ShownWindow("FrmNewOpen") != nullptr; }));
  Control<QAbstractButton>("FrmNewOpen", "BOpen").click();
  ASSERT_TRUE(Until([] { return ShownWindow("FormOpenAlb") != nullptr; }));
  auto& drives = Control<QComboBox>("FormOpenAlb", "spSkinDriveComboBox1");
  const int recent = drives.findData(QString::fromStdString(projects.string()));
  ASSERT_GE(recent, 0) << "the projects folder is offered";
  drives.setCurrentIndex(recent);
  emit drives.activated(recent);
  auto& files = Control<QListWidget>("FormOpenAlb", "JamShelllist1");
  ASSERT_TRUE(Until([&] { return files.count() > 0; }));
  const QList<QListWidgetItem*> found = files.findItems("vacaciones", Qt::MatchStartsWith);
  ASSERT_EQ(found.size(), 1);
  files.setCurrentItem(found.front());
  Control<QAbstractButton>("FormOpenAlb", "btnNext").click();
  ASSERT_TRUE(Until([] { return ShownWindow("FormDocHE2") != nullptr; })) << "reopened";

  // The order: the purchase confirmation, Internet as the channel, the direct upload, then the
  // basket.
  dialogs_.AnswerDialog([](QDialog& confirmation) {
    Control<QAbstractButton>(confirmation, "BAceptar").click();
    return confirmation.result();
  });
  dialogs_.AnswerDialog([](QDialog& chooser) {
    SavePicture(chooser, "channel-chooser.png");
    Control<QAbstractButton>(chooser, "BEnviarInternet").click();
    return chooser.result();
  });
  int sendResult = -1;
  dialogs_.AnswerDialog([&](QDialog& send) {
    SavePicture(send, "send-window.png");
    Control<QRadioButton>(send, "CBEnvioFTP").click();
    Control<QAbstractButton>(send, "BNext").click();
    // The splash's login holds for the order: no second login page.
    EXPECT_FALSE(Control<QAbstractButton>(send, "BNextLogin").isVisible());
    EXPECT_TRUE(Until([&] { return send.result() != 0; }, 120s));
    SavePicture(send, "send-window-sent.png");
    sendResult = send.result();
    return send.result();
  });
  dialogs_.AnswerDialog([](QDialog& basket) {
    Control<QRadioButton>(basket, "RBSeguir").click();
    Control<QAbstractButton>(basket, "BAceptar").click();
    return basket.result();
  });
  Control<QAbstractButton>("FormDocHE2", "Encargar").click();
  ASSERT_TRUE(Until([] { return ShownWindow("FrmNewOpen") != nullptr; }, 120s))
      << "the start page follows the order";
  EXPECT_EQ(sendResult, 1);

  // The package in the inbox: every piece with the CRC the lab was told, the whole a package
  // whose definition is the album's.
  const nlohmann::json reported = LastArgs("pedidoEnviado");
  ASSERT_TRUE(reported.is_object()) << "the lab was told of the order";
  const fs::path folder = Inbox() / ("2051_" + reported["id_pedido"].get<std::string>());
  std::string joined;
  std::stringstream sent(reported["ficheros"].get<std::string>());
  for (std::string file; std::getline(sent, file, ',');) {
    const size_t dash = file.rfind('-');
    const std::string bytes = testsupport::ReadFileBytes(folder / file.substr(0, dash));
    EXPECT_EQ(std::to_string(Crc32(bytes)), file.substr(dash + 1)) << file;
    joined += bytes;
  }
  const order::TReadPackage package = order::TReadPackage::Parse(joined);
  std::string definition;
  fs::create_directories(root_ / "zef");
  for (const order::TReadPackage::TRecord& record : package.Records)
    if (record.Name == "album.zef")
      definition = order::ZippedDefinition(record.Data, root_ / "zef");
  EXPECT_NE(definition.find("ALB2020"), std::string::npos) << definition.substr(0, 400);
  for (const auto& message : dialogs_.ShownMessages)
    ADD_FAILURE() << "told: " << message.Text.toStdString();
}

}  // namespace

// fontconfig keeps its configuration for the process; the X11 platform's D-Bus connection
// keeps its buffers.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
