// The whole program on the sample installation as `make run` stages it, against the lab
// stand-in on free loopback ports: started through the program's own start, driven by its
// controls' object names from the customer login to the order in the stand-in's FTP inbox.
#include <gtest/gtest.h>
#include <zlib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QTreeView>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "album/document/document.h"
#include "album/shapes/bitmap_shape.h"
#include "editor/facade/application_facade_he.h"
#include "editor/ui/desktop_folder_model.h"
#include "foundation/images/image_files.h"
#include "foundation/settings/app_folders.h"
#include "foundation/ui/scripted_dialog_runner.h"
#include "foundation/util/web_browser.h"
#include "platform/bitmap32.h"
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

// Runs the program's event loop until done() holds or the time is up; no fixed pauses. The time
// only ends a step that hangs: a loaded machine takes minutes for what an idle one does in seconds.
bool Until(const std::function<bool()>& done, std::chrono::seconds timeout = 600s) {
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

  // The sample's connect.cfg on this run's ports.
  void PointAtTheLab() const {
    const fs::path connect = Dist() / "bin" / "connect.cfg";
    std::string text = testsupport::ReadFileBytes(connect);
    for (const char* host : {"127.0.0.1:8089", "localhost:8089"})
      text = Replaced(text, host, lab_->HostPort());
    testsupport::WriteFileBytes(connect, text);
  }

  // The arguments of the stand-in's last request of that operation.
  nlohmann::json LastArgs(const std::string& operation) const {
    const std::vector<nlohmann::json> journal = lab_->Journal();
    for (auto entry = journal.rbegin(); entry != journal.rend(); ++entry)
      if (entry->value("operation", "") == operation) return (*entry)["args"];
    return {};
  }

  // The program started as main() starts it, through the splash's customer login to the start
  // page.
  void StartAndLogIn() {
    ASSERT_EQ(stageStatus_, 0) << "staging the sample failed";
    services_ = std::make_unique<shell::TProgramServices>(browser_);
    services_->Initialize();
    start_ = std::make_unique<shell::TProgramStart>(std::vector<std::string>{});
    const auto started = std::chrono::steady_clock::now();
    start_->Run();
    QWidget& login = Control<QWidget>(start_->Splash(), "PLogin");
    ASSERT_TRUE(Until([&] { return login.isVisible(); })) << "the login panel shows";
    Control<QLineEdit>(start_->Splash(), "EMail").setText(kCustomerMail);
    Control<QLineEdit>(start_->Splash(), "EPassword").setText(kCustomerPassword);
    Control<QAbstractButton>(start_->Splash(), "btnModif").click();
    ASSERT_TRUE(Until([] { return ShownWindow("FrmNewOpen") != nullptr; }))
        << "the start page follows the login";
    std::fprintf(stderr, "start page after %lld ms\n",
                 static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - started)
                                            .count()));
  }

  // A new album of the first category: ALB2020 composed the way `choice` (the manual/automatic
  // question's button) says, its template from the stand-in's FTP.
  void NewAlbum(const char* choice) {
    Captioned("FrmNewOpen", QStringLiteral("Álbumes")).click();
    ASSERT_TRUE(Until([] { return ShownWindow("FormSelProds") != nullptr; }));
    dialogs_.AnswerDialog([choice](QDialog& question) {
      Control<QAbstractButton>(question, choice).click();
      return question.result();
    });
    dialogs_.AnswerDialog([](QDialog&) { return 1; });
    Control<QAbstractButton>("FormSelProds", "btnnext").click();
  }

  static fs::path Projects() {
    return foundation::TAppFolders::GetSpecialFolderPath(foundation::sfDocuments) /
           ("Mis proyectos " + foundation::TAppFolders::GetApplicationName());
  }

  // The save question answered with that project of the projects folder.
  void AnswerSaveAs(const fs::path& project) {
    dialogs_.AnswerDialog([project](QDialog& dialog) {
      static_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString(project.string()));
      return int(QDialog::Accepted);
    });
  }

  // Back to the start page, then the project again from its recent folders.
  void BackAndReopen(const char* name) {
    Control<QAbstractButton>("FormDocHE2", "Volver").click();
    ASSERT_TRUE(Until([] { return ShownWindow("FrmNewOpen") != nullptr; }));
    Control<QAbstractButton>("FrmNewOpen", "BOpen").click();
    ASSERT_TRUE(Until([] { return ShownWindow("FormOpenAlb") != nullptr; }));
    auto& drives = Control<QComboBox>("FormOpenAlb", "spSkinDriveComboBox1");
    const int recent = drives.findData(QString::fromStdString(Projects().string()));
    ASSERT_GE(recent, 0) << "the projects folder is offered";
    drives.setCurrentIndex(recent);
    emit drives.activated(recent);
    auto& files = Control<QListWidget>("FormOpenAlb", "JamShelllist1");
    ASSERT_TRUE(Until([&] { return files.count() > 0; }));
    const QList<QListWidgetItem*> found = files.findItems(name, Qt::MatchStartsWith);
    ASSERT_EQ(found.size(), 1);
    files.setCurrentItem(found.front());
    Control<QAbstractButton>("FormOpenAlb", "btnNext").click();
    ASSERT_TRUE(Until([] { return ShownWindow("FormDocHE2") != nullptr; })) << "reopened";
  }

  // The order's windows answered: the purchase confirmation, Internet as the channel, the
  // direct upload, then the basket. The order itself is started by the caller.
  void AnswerOrder() {
    dialogs_.AnswerDialog([](QDialog& confirmation) {
      Control<QAbstractButton>(confirmation, "BAceptar").click();
      return confirmation.result();
    });
    dialogs_.AnswerDialog([](QDialog& chooser) {
      SavePicture(chooser, "channel-chooser.png");
      Control<QAbstractButton>(chooser, "BEnviarInternet").click();
      return chooser.result();
    });
    dialogs_.AnswerDialog([this](QDialog& send) {
      SavePicture(send, "send-window.png");
      Control<QRadioButton>(send, "CBEnvioFTP").click();
      Control<QAbstractButton>(send, "BNext").click();
      // The splash's login holds for the order: no second login page.
      EXPECT_FALSE(Control<QAbstractButton>(send, "BNextLogin").isVisible());
      EXPECT_TRUE(Until([&] { return send.result() != 0; }));
      SavePicture(send, "send-window-sent.png");
      sendResult_ = send.result();
      return send.result();
    });
    dialogs_.AnswerDialog([](QDialog& basket) {
      Control<QRadioButton>(basket, "RBSeguir").click();
      Control<QAbstractButton>(basket, "BAceptar").click();
      return basket.result();
    });
  }

  void OrderFromTheEditor() {
    AnswerOrder();
    Control<QAbstractButton>("FormDocHE2", "Encargar").click();
    ASSERT_TRUE(Until([] { return ShownWindow("FrmNewOpen") != nullptr; }))
        << "the start page follows the order";
    EXPECT_EQ(sendResult_, 1);
  }

  // The package in the inbox: every piece with the CRC the lab was told, the whole a package.
  order::TReadPackage OrderedPackage() const {
    const nlohmann::json reported = LastArgs("pedidoEnviado");
    if (!reported.is_object()) throw std::runtime_error("the lab was not told of the order");
    const fs::path folder = Inbox() / ("2051_" + reported["id_pedido"].get<std::string>());
    std::string joined;
    std::stringstream sent(reported["ficheros"].get<std::string>());
    for (std::string file; std::getline(sent, file, ',');) {
      const size_t dash = file.rfind('-');
      const std::string bytes = testsupport::ReadFileBytes(folder / file.substr(0, dash));
      EXPECT_EQ(std::to_string(Crc32(bytes)), file.substr(dash + 1)) << file;
      joined += bytes;
    }
    return order::TReadPackage::Parse(joined);
  }

  // The album definition the package holds.
  std::string OrderedDefinition(const order::TReadPackage& package) const {
    fs::create_directories(root_ / "zef");
    for (const order::TReadPackage::TRecord& record : package.Records)
      if (record.Name == "album.zef") return order::ZippedDefinition(record.Data, root_ / "zef");
    return {};
  }

  // JPEGs of different sizes, landscape and portrait, by their paths: as many as the 24 pages
  // of ALB2020 take at the fewest.
  static std::set<std::string> WritePhotos(const fs::path& folder) {
    fs::create_directories(folder);
    std::set<std::string> written;
    for (int i = 0; i < 24; ++i) {
      const int side = 300 + 20 * i;
      platform::TBitmap32 picture(i % 3 == 0 ? side * 3 / 4 : side,
                                  i % 3 == 0 ? side : side * 2 / 3);
      picture.Clear(0xFF000000 | static_cast<uint32_t>(0x101010 * (i + 1)));
      const fs::path file = folder / ("foto" + std::to_string(i + 1) + ".jpg");
      foundation::SaveBitmap32ToFile(picture, file, ".JPG");
      written.insert(file.string());
    }
    return written;
  }

  // The photos the open album's frames show, by the files they came from.
  static std::set<std::string> FramedPhotos() {
    const album::TDocument* album = editor::ApplicationFacadeHE::GetInstance().GetDocument();
    std::set<std::string> shown;
    for (int i = 0; album != nullptr && i < album->GetPageCount(); ++i) {
      album::TPage& page = *album->GetPage(i);
      for (int j = 0; j < page.GetShapeCount(); ++j) {
        engine::TdtpShape* shape = page.GetShapes(j);
        if (typeid(*shape) != typeid(album::TBitmapShape)) continue;
        const auto* frame = static_cast<const album::TBitmapShape*>(shape);
        // A placeholder comes from no photo.
        const std::string source =
            album->SourceNameOf(fs::path(frame->FileName()).filename().string());
        if (!source.empty()) shown.insert(source);
      }
    }
    return shown;
  }

  // The pictures the definition's photo frames name (the lab's resources left out).
  static std::set<std::string> FramedPictures(const std::string& definition) {
    std::set<std::string> named;
    for (size_t at = definition.find("<TBitmapShape "); at != std::string::npos;
         at = definition.find("<TBitmapShape ", at + 1)) {
      const std::string tag = definition.substr(at, definition.find('>', at) - at);
      if (Attribute(tag, "isResource") == "0" && !Attribute(tag, "fitxer").empty())
        named.insert(Attribute(tag, "fitxer"));
    }
    return named;
  }
  static std::string Attribute(const std::string& tag, const std::string& name) {
    const std::string opening = " " + name + "=\"";
    const size_t start = tag.find(opening);
    if (start == std::string::npos) return {};
    const size_t value = start + opening.size();
    return tag.substr(value, tag.find('"', value) - value);
  }

  void TearDown() override {
    for (const auto& message : dialogs_.ShownMessages)
      ADD_FAILURE() << "told: " << message.Text.toStdString();
  }

  testsupport::TempDir root_;
  int stageStatus_ = -1;
  std::unique_ptr<testsupport::LabsimServer> lab_;
  TRecordingBrowser browser_;
  foundation::TScriptedDialogRunner dialogs_;
  std::unique_ptr<shell::TProgramServices> services_;
  std::unique_ptr<shell::TProgramStart> start_;
  int sendResult_ = -1;
};

TEST_F(ProgramFlowTest, ACustomerLogsInBuildsSavesReopensAndOrdersAnAlbum) {
  StartAndLogIn();
  NewAlbum("BManual");
  ASSERT_TRUE(Until([] { return ShownWindow("FormDocHE2") != nullptr; })) << "the editor opens";

  const fs::path project = Projects() / "vacaciones.nvc2";
  AnswerSaveAs(project);
  Control<QAbstractButton>("FormDocHE2", "Guardar").click();
  ASSERT_TRUE(Until([&] { return fs::exists(project); })) << project;
  BackAndReopen("vacaciones");

  OrderFromTheEditor();
  const std::string definition = OrderedDefinition(OrderedPackage());
  EXPECT_NE(definition.find("ALB2020"), std::string::npos) << definition.substr(0, 400);
}

// The customer changes the page count in the editor's product options: the lab registers,
// receives and is told of the variant ordered, not the one the album was started as.
TEST_F(ProgramFlowTest, ACustomerWhoChangesThePageCountIsChargedForTheVariantOrdered) {
  StartAndLogIn();
  NewAlbum("BManual");
  ASSERT_TRUE(Until([] { return ShownWindow("FormDocHE2") != nullptr; })) << "the editor opens";
  const fs::path project = Projects() / "cuarenta.nvc2";
  AnswerSaveAs(project);
  Control<QAbstractButton>("FormDocHE2", "Guardar").click();
  ASSERT_TRUE(Until([&] { return fs::exists(project); })) << project;

  auto& pages = Control<QComboBox>("FormDocHE2", "CBpag");
  ASSERT_EQ(pages.currentText(), QStringLiteral("24"));
  pages.setCurrentIndex(pages.findText(QStringLiteral("40")));
  EXPECT_TRUE(ShownWindow("FormDocHE2")->windowTitle().contains(QStringLiteral("[40 páginas")))
      << ShownWindow("FormDocHE2")->windowTitle().toStdString();

  // The changed album is saved before it is ordered.
  dialogs_.AnswerMessage(QMessageBox::Yes);
  OrderFromTheEditor();
  ASSERT_FALSE(dialogs_.ShownMessages.empty());
  EXPECT_TRUE(dialogs_.ShownMessages.front().Text.startsWith(QStringLiteral("Antes de encargar")));
  dialogs_.ShownMessages.erase(dialogs_.ShownMessages.begin());
  const nlohmann::json registered = LastArgs("nuevoPedido");
  ASSERT_TRUE(registered.is_object()) << "the order was registered";
  EXPECT_EQ(registered.value("codigo_coleccion", ""), "ALB2020-40");
  const order::TReadPackage package = OrderedPackage();
  ASSERT_EQ(package.Texts.size(), 6u);
  EXPECT_EQ(package.Texts[5].substr(0, package.Texts[5].find('\0')), "ALB2020-40");
  const std::string definition = OrderedDefinition(package);
  EXPECT_NE(definition.find("ALB2020-40"), std::string::npos) << definition.substr(0, 400);
  EXPECT_EQ(definition.find("ALB2020-24"), std::string::npos) << definition.substr(0, 400);
}

TEST_F(ProgramFlowTest, ACustomerComposesAnAlbumAutomaticallySavesReopensAndOrdersIt) {
  const std::set<std::string> photos = WritePhotos(root_ / "fotos");
  StartAndLogIn();
  NewAlbum("BAuto");
  ASSERT_TRUE(Until([] { return ShownWindow("FormAutoFill") != nullptr; })) << "the wizard opens";
  QWidget& wizard = *ShownWindow("FormAutoFill");
  const auto step = [&](const char* name) {
    return Until([&] { return Control<QWidget>(wizard, name).isVisible(); });
  };
  const auto press = [&](const char* button) {
    QAbstractButton& shown = Control<QAbstractButton>(wizard, button);
    ASSERT_TRUE(Until([&] { return shown.isVisible() && shown.isEnabled(); })) << button;
    shown.click();
  };

  // Cover and background as offered, then the photos step's tree on the test's folder.
  ASSERT_TRUE(step("AdvOfficePage7")) << "the cover step";
  // The sample's cover design shows in its tile, a photo in its frame, not as a blank page.
  const QImage design =
      Control<QLabel>(Control<QWidget>(wizard, "cbtapas"), "Image1").pixmap().toImage();
  ASSERT_FALSE(design.isNull());
  EXPECT_NE(design.pixel(design.width() / 2, design.height() / 2) & 0xFFFFFF, 0xFFFFFFu);
  press("JvXPButton1");
  ASSERT_TRUE(step("AdvOfficePage3")) << "the background step";
  dialogs_.AnswerDialog([](QDialog&) { return int(QDialog::Accepted); });
  // The galleries read while the progress window shows; the step moves on only after.
  ASSERT_TRUE(Until([&] {
    Control<QAbstractButton>(wizard, "BNext3").click();
    return Control<QWidget>(wizard, "AdvOfficePage5").isVisible();
  })) << "the photos step";
  auto& tree = Control<QTreeView>(wizard, "DTV");
  auto& folders = static_cast<editor::TDesktopFolderModel&>(*tree.model());
  tree.setCurrentIndex(folders.IndexOf(root_ / "fotos"));
  auto& picked = Control<QLabel>(wizard, "LSelected");
  const QString all = QString::number(photos.size());
  ASSERT_TRUE(Until([&] { return picked.text().endsWith(" de " + all); }))
      << picked.text().toStdString();
  press("BSelectAll");
  // The chosen box's tip on the first photos added, as the background step's on leaving it.
  dialogs_.AnswerDialog([](QDialog&) { return int(QDialog::Accepted); });
  press("BAddBody");
  EXPECT_EQ(Control<QLabel>(wizard, "LContCos").text(),
            all + QString::fromUtf8(" imágenes añadidas"));

  // The page count offered, the layout, its preview, then saved from the wizard.
  press("BNext2");
  ASSERT_TRUE(step("AdvOfficePage2")) << "the page count step";
  ASSERT_GT(Control<QComboBox>(wizard, "LVNumPages").count(), 0);
  press("btnok");
  ASSERT_TRUE(step("AdvOfficePage6")) << "the preview";
  SavePicture(wizard, "composition-preview.png");
  const fs::path project = Projects() / "automatico.nvc2";
  AnswerSaveAs(project);
  press("BSave");
  ASSERT_TRUE(Until([] { return ShownWindow("FormDocHE2") != nullptr; })) << "the editor opens";
  ASSERT_TRUE(Until([&] { return fs::exists(project); })) << project;
  EXPECT_EQ(FramedPhotos(), photos) << "every chosen photo, and only those";

  BackAndReopen("automatico");
  EXPECT_EQ(FramedPhotos(), photos) << "the saved album's frames";
  OrderFromTheEditor();
  const order::TReadPackage package = OrderedPackage();
  const std::string definition = OrderedDefinition(package);
  EXPECT_NE(definition.find("ALB2020"), std::string::npos) << definition.substr(0, 400);
  // Every photo's frame names a production image that the package holds.
  std::set<std::string> pictures;
  for (const order::TReadPackage::TRecord& record : package.Records)
    if (fs::path(record.Name).extension() == ".jpg") {
      EXPECT_EQ(record.Data.substr(0, 2), "\xFF\xD8") << record.Name << " is a JPEG";
      pictures.insert(record.Name);
    }
  EXPECT_EQ(FramedPictures(definition), pictures);
  EXPECT_EQ(pictures.size(), photos.size());
}

}  // namespace

// fontconfig keeps its configuration for the process; the X11 platform's D-Bus connection
// keeps its buffers.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
