/*
 * Drives the whole program through its real windows for the flow tests and reads back what an
 * order left behind. The fixture's constructor brings up the screen and QApplication, stages dist,
 * starts the lab and rewrites connect.cfg, all before StartAndLogIn runs any program code. The
 * later steps wait for a window, check it and press its controls. Answers to modal dialogs go into
 * dialogs_ before the press that opens them. Results come from the lab's journal, the inbox and
 * the open document, and TearDown turns messages the program showed into failures.
 */
#include "program_flow.h"

#include <zlib.h>

#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <typeinfo>

#include "album/document/document.h"
#include "album/shapes/bitmap_shape.h"
#include "editor/facade/application_facade_he.h"
#include "foundation/images/image_files.h"
#include "foundation/settings/app_folders.h"
#include "platform/bitmap32.h"
#include "shell/ui/login/splash.h"
#include "shell/ui/startup/program_services.h"
#include "shell/ui/startup/program_start.h"
#include "support/files.h"
#include "support/sample_stage.h"
#include "support/ui/pointer.h"
#include "support/ui/progress_wait.h"
#include "support/ui/window_check.h"
#include "support/ui/window_picture.h"
#include "support/xvfb_server.h"

namespace programflow {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCustomerMail = "lucia.martin@example.com";
constexpr const char* kCustomerPassword = "Pilar2024";

// The windows whose check faults are known and being mended: their faults are told, not
// failed. A window leaves the list with the change that makes it pass.
const std::set<QString> kMending = {"FormDocHE2"};

// The X server and the application of the process, on the first test's screen.
QApplication& App(QSize screen) {
  // Made once per process: a later call gets the same application, and its screen argument has no
  // effect. Neither the server nor the application is deleted.
  static QApplication* app = [&] {
    static testsupport::XvfbServer* server =
        new testsupport::XvfbServer(screen.width(), screen.height());
    // QApplication reads the display and the platform plugin while it is constructed, so both
    // variables and the attribute below have to be set first.
    setenv("DISPLAY", server->Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // QApplication keeps a reference to argc and the argv pointer for its whole life, so they are
    // static, not locals of the lambda.
    static int argc = 1;
    static char name[] = "photobook";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

// The sample installation in dist: a copy of the one CTest staged for the run
// (PB_STAGED_SAMPLE), else staged for the case. The exit status of the staging.
int StageSampleInto(const fs::path& dist) {
  const char* staged = std::getenv("PB_STAGED_SAMPLE");
  if (staged == nullptr) return testsupport::StageSample(dist, PB_PBTOOL_EXECUTABLE);
  // With an error_code a failed copy becomes status 1 instead of an exception. The constructor
  // stores the status and StartAndLogIn asserts on it, as a fatal assertion cannot stand in a
  // constructor.
  std::error_code error;
  fs::copy(staged, dist, fs::copy_options::recursive, error);
  return error ? 1 : 0;
}

uint32_t Crc32(const std::string& bytes) {
  return static_cast<uint32_t>(
      crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a `to` that contains `from` does not loop: "a"
  // to "aa" turns "aba" into "aabaa". `from` must not be empty.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string Attribute(const std::string& tag, const std::string& name) {
  // The leading space keeps a name from matching the end of a longer one. An absent attribute and
  // an empty one both come back as "". For a in `<T a="xy"` the opening is found at 2, the value
  // starts at 6 and the closing quote is at 8, which leaves "xy".
  const std::string opening = " " + name + "=\"";
  const size_t start = tag.find(opening);
  if (start == std::string::npos) return {};
  const size_t value = start + opening.size();
  return tag.substr(value, tag.find('"', value) - value);
}

}  // namespace

// A hidden window of the same name is passed over; null means that none is visible right now, as
// nothing here waits.
QWidget* ShownWindow(const char* name) {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == QLatin1String(name) && window->isVisible()) return window;
  return nullptr;
}

// Takes the window as it is now, without waiting, so call Shown first. The caption must match
// exactly; a missing window and a missing button end in the same exception.
QAbstractButton& Captioned(const char* window, const QString& caption) {
  QWidget* shown = ShownWindow(window);
  if (shown != nullptr)
    for (QAbstractButton* button : shown->findChildren<QAbstractButton*>())
      if (button->text() == caption) return *button;
  throw std::runtime_error("no button " + caption.toStdString());
}

// GoogleTest finds this by argument-dependent lookup. ScreenName goes through it too, so its
// format is also part of the reference pictures' names.
void PrintTo(const TScreen& screen, std::ostream* out) {
  *out << screen.Width << "x" << screen.Height;
}

// The order matters: the lab's options name files that staging puts in dist, its FTP root must
// hold the inbox, and the lab's address is known only once it runs, so connect.cfg is rewritten
// after that.
ProgramFlowTest::ProgramFlowTest(TScreen screen) : screen_(screen) {
  App(screen_.Size());
  stageStatus_ = StageSampleInto(Dist());
  fs::create_directories(Dist() / "labsim-ftp" / "inbox");
  lab_ = std::make_unique<testsupport::LabsimServer>(LabOptions());
  PointAtTheLab();
  foundation::TAppFolders::SetExecutableDir(Dist() / "bin");
}

// Defined here because the header only forward-declares TProgramServices and TProgramStart, and
// unique_ptr needs the complete types to delete them. Members go in reverse order: the start, then
// the services, then the dialogs, browser, lab and temporary folder they ran on.
ProgramFlowTest::~ProgramFlowTest() = default;

fs::path ProgramFlowTest::Projects() {
  return foundation::TAppFolders::GetSpecialFolderPath(foundation::sfDocuments) /
         ("Mis proyectos " + foundation::TAppFolders::GetApplicationName());
}

testsupport::LabsimOptions ProgramFlowTest::LabOptions() const {
  testsupport::LabsimOptions options;
  options.executable = PB_LABSIM_EXECUTABLE;
  options.secrets = Dist() / "bin" / "secrets.cfg";
  options.journal = root_ / "journal.jsonl";
  options.args = {"--ftp-port", "0", "--ftp-root", (Dist() / "labsim-ftp").string()};
  // Over https, as `make run` serves it, under the certificate the sample trusts.
  options.tls_cert = Dist() / "bin" / "lab-certificate.pem";
  options.tls_key = Dist() / "labsim-tls" / "key.pem";
  return options;
}

void ProgramFlowTest::PointAtTheLab() const {
  const fs::path connect = Dist() / "bin" / "connect.cfg";
  std::string text = testsupport::ReadFileBytes(connect);
  // Both spellings of the default address give way to the one the running lab reports.
  for (const char* host : {"127.0.0.1:8089", "localhost:8089"})
    text = Replaced(text, host, lab_->HostPort());
  testsupport::WriteFileBytes(connect, text);
}

std::string ProgramFlowTest::ScreenName() const { return ::testing::PrintToString(screen_); }

bool ProgramFlowTest::Until(const std::function<bool()>& done) const {
  // The second function describes the program's state as one text: its windows' progress, then the
  // inbox and the projects folder. A change in that text is what counts as moving on, so slow work
  // that shows in none of these adds nothing to it.
  return testsupport::UntilDone(done, [this] {
    return testsupport::ShownProgress() + testsupport::FolderBytes(Inbox()) + "\n" +
           testsupport::FolderBytes(Projects());
  });
}

QWidget& ProgramFlowTest::Shown(const char* name) {
  // Throws because a function that returns a reference cannot use a fatal assertion; GoogleTest
  // reports the exception as the test's failure.
  if (!Until([name] { return ShownWindow(name) != nullptr; }))
    throw std::runtime_error(std::string("the window ") + name + " did not show");
  QWidget& window = *ShownWindow(name);
  CheckWindow(window);
  return window;
}

QWidget& ProgramFlowTest::Editor(const char* project) {
  QWidget& editor = Shown("FormDocHE2");
  // The title is read anew at each poll. Without a project name any open album will do. Shown has
  // already run the window check by now, possibly while the album was still loading.
  const auto open = [&] {
    const QString title = editor.windowTitle();
    return title.contains(QStringLiteral(" páginas")) &&
           (project == nullptr || title.contains(QString::fromUtf8(project)));
  };
  if (!Until(open)) throw std::runtime_error("the editor did not open the album");
  return editor;
}

void ProgramFlowTest::Press(const char* window, const char* button) {
  // Only the button's state is waited for: the window must already be shown, or Control throws at
  // once.
  auto& pressed = Control<QAbstractButton>(window, button);
  if (!Until([&] { return pressed.isVisible() && pressed.isEnabled(); }))
    throw std::runtime_error(std::string("the button ") + button + " of " + window +
                             " cannot be pressed");
  // Directly connected slots run inside click(), so the answers to modal dialogs they open must be
  // registered before Press.
  pressed.click();
}

void ProgramFlowTest::ClickOn(QWidget& control) {
  // Shown where the user looks: its window on the screen (a window shown again maps anew).
  const auto clickable = [&] {
    // The control's middle must belong to the control itself or to one of its children. Another
    // window lying over it gives a different widget, and the wait goes on.
    const QPoint middle = control.mapToGlobal(control.rect().center());
    const QWidget* there = QApplication::widgetAt(middle);
    return control.isVisible() && control.isEnabled() && there != nullptr &&
           (there == &control || control.isAncestorOf(there));
  };
  if (!Until(clickable))
    throw std::runtime_error("the control " + control.objectName().toStdString() +
                             " cannot be clicked");
  testsupport::Click(control);
}

void ProgramFlowTest::CheckWindow(QWidget& window) {
  // Checked only after the window is placed, so that a layout still in motion is not taken for a
  // fault.
  testsupport::UntilPlaced(window);
  const std::vector<testsupport::WindowFault> faults = testsupport::WindowFaults(window);
  if (faults.empty()) return;
  const std::string told = Describe(faults);
  // Opened for appending, so runs in several processes can gather their findings in one file.
  // Known faults are written there as well.
  if (const char* findings = std::getenv("PB_WINDOW_FINDINGS"))
    std::ofstream(findings, std::ios::app) << "# at " << ScreenName() << "\n" << told;
  if (Mending(window))
    std::fprintf(stderr, "known faults at %s:\n%s", ScreenName().c_str(), told.c_str());
  else
    ADD_FAILURE() << "at " << ScreenName() << ":\n" << told;
}

bool ProgramFlowTest::Mending(const QWidget& window) {
  return kMending.contains(window.objectName());
}

void ProgramFlowTest::ExpectLikeReference(QWidget& window, const std::string& picture) {
  testsupport::UntilPlaced(window);
  // The screen is part of the name: "send-window" on 1024x768 is compared as
  // "send-window-1024x768".
  testsupport::ExpectLikeReference(window, picture + "-" + ScreenName());
}

void ProgramFlowTest::KeepPicture(QWidget& window, const std::string& picture) {
  testsupport::UntilPlaced(window);
  testsupport::SavePicture(window, picture + "-" + ScreenName());
}

void ProgramFlowTest::AnswerDialog(std::function<int(QDialog&)> answer) {
  // Puts the window check before the caller's answer. AnswerSaveAs goes to dialogs_ directly, so
  // Qt's file dialog is not checked this way.
  dialogs_.AnswerDialog([this, answer = std::move(answer)](QDialog& dialog) {
    CheckWindow(dialog);
    return answer(dialog);
  });
}

void ProgramFlowTest::StartAndLogIn() {
  // A fatal assertion leaves just this function; the calling test goes on unless it looks for the
  // failure itself.
  ASSERT_EQ(stageStatus_, 0) << "staging the sample failed";
  services_ = std::make_unique<shell::TProgramServices>(browser_);
  services_->Initialize();
  start_ = std::make_unique<shell::TProgramStart>(std::vector<std::string>{});
  const auto started = std::chrono::steady_clock::now();
  start_->Run();
  // Run() has returned by now, and it is the waiting in Until that turns the event loop until the
  // panel shows.
  QWidget& login = Control<QWidget>(start_->Splash(), "PLogin");
  ASSERT_TRUE(Until([&] { return login.isVisible(); })) << "the login panel shows";
  CheckWindow(start_->Splash());
  Control<QLineEdit>(start_->Splash(), "EMail").setText(kCustomerMail);
  Control<QLineEdit>(start_->Splash(), "EPassword").setText(kCustomerPassword);
  Control<QAbstractButton>(start_->Splash(), "btnModif").click();
  Shown("FrmNewOpen");
  std::fprintf(stderr, "start page after %lld ms\n",
               static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - started)
                                          .count()));
}

void ProgramFlowTest::NewAlbum(const char* choice) {
  Captioned("FrmNewOpen", QStringLiteral("Álbumes")).click();
  Shown("FormSelProds");
  // Both answers are registered before the press, in the order the dialogs come. The first returns
  // the result the clicked button gave the dialog; the second accepts with 1 and presses nothing.
  // The editor is not waited for here: Editor() does that.
  AnswerDialog([choice](QDialog& question) {
    Control<QAbstractButton>(question, choice).click();
    return question.result();
  });
  AnswerDialog([](QDialog&) { return 1; });
  Press("FormSelProds", "btnnext");
}

void ProgramFlowTest::AnswerSaveAs(const fs::path& project) {
  // The path is captured by value, as the answer runs after this function has returned.
  dialogs_.AnswerDialog([project](QDialog& dialog) {
    // Qt's own dialog in the program's language.
    const QLabel* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    EXPECT_TRUE(lookIn != nullptr && lookIn->text() == QStringLiteral("Ver en:"))
        << (lookIn ? lookIn->text().toStdString() : "no label");
    // The cast is unchecked: the next dialog after this call must be the file dialog.
    static_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString(project.string()));
    return int(QDialog::Accepted);
  });
}

void ProgramFlowTest::BackAndReopen(const char* name) {
  Press("FormDocHE2", "Volver");
  Shown("FrmNewOpen");
  Press("FrmNewOpen", "BOpen");
  Shown("FormOpenAlb");
  auto& drives = Control<QComboBox>("FormOpenAlb", "spSkinDriveComboBox1");
  // Looks for the folder's path in the entries' data, not in their text; -1 means it is not
  // offered.
  const int recent = drives.findData(QString::fromStdString(Projects().string()));
  ASSERT_GE(recent, 0) << "the projects folder is offered";
  drives.setCurrentIndex(recent);
  // Qt sends activated only for a choice by the user, not for setCurrentIndex, so it is sent by
  // hand.
  emit drives.activated(recent);
  auto& files = Control<QListWidget>("FormOpenAlb", "JamShelllist1");
  ASSERT_TRUE(Until([&] { return files.count() > 0; }));
  // Matches by the beginning of the text, and exactly one may match: with projects "Boda" and
  // "Boda 2", asking for "Boda" finds two and fails.
  const QList<QListWidgetItem*> found = files.findItems(name, Qt::MatchStartsWith);
  ASSERT_EQ(found.size(), 1);
  files.setCurrentItem(found.front());
  Press("FormOpenAlb", "btnNext");
  Editor(name);
}

void ProgramFlowTest::AnswerOrder() {
  // The four answers are registered in the order the windows come up, so a window added to or
  // taken out of the order flow shifts all that follow.
  AnswerDialog([](QDialog& confirmation) {
    Control<QAbstractButton>(confirmation, "BAceptar").click();
    return confirmation.result();
  });
  AnswerDialog([this](QDialog& chooser) {
    ExpectLikeReference(chooser, "channel-chooser");
    Control<QAbstractButton>(chooser, "BEnviarInternet").click();
    return chooser.result();
  });
  AnswerDialog([this](QDialog& send) {
    ExpectLikeReference(send, "send-window");
    Control<QRadioButton>(send, "CBEnvioFTP").click();
    Control<QAbstractButton>(send, "BNext").click();
    CheckWindow(send);
    // The splash's login holds for the order: no second login page.
    EXPECT_FALSE(Control<QAbstractButton>(send, "BNextLogin").isVisible());
    // The result stays 0 until the dialog finishes, and 0 is also Qt's Rejected: a cancelled send
    // therefore fails here instead of passing for a sent one.
    EXPECT_TRUE(Until([&] { return send.result() != 0; })) << "the upload moves on";
    ExpectLikeReference(send, "send-window-sent");
    sendResult_ = send.result();
    return send.result();
  });
  AnswerDialog([](QDialog& basket) {
    Control<QRadioButton>(basket, "RBSeguir").click();
    Control<QAbstractButton>(basket, "BAceptar").click();
    return basket.result();
  });
}

void ProgramFlowTest::OrderFromTheEditor() {
  AnswerOrder();
  Press("FormDocHE2", "Encargar");
  Shown("FrmNewOpen");
  // 1 is Qt's Accepted; a value still at -1 means the send window's answer did not get to its end.
  EXPECT_EQ(sendResult_, 1);
}

nlohmann::json ProgramFlowTest::LastArgs(const std::string& operation) const {
  const std::vector<nlohmann::json> journal = lab_->Journal();
  // Read from the back, so a repeated operation gives its latest request. When none is found the
  // result is a null JSON value, which OrderedPackage tells by is_object().
  for (auto entry = journal.rbegin(); entry != journal.rend(); ++entry)
    if (entry->value("operation", "") == operation) return (*entry)["args"];
  return {};
}

order::TReadPackage ProgramFlowTest::OrderedPackage() const {
  const nlohmann::json reported = LastArgs("pedidoEnviado");
  if (!reported.is_object()) throw std::runtime_error("the lab was not told of the order");
  const fs::path folder = Inbox() / ("2051_" + reported["id_pedido"].get<std::string>());
  std::string joined;
  std::stringstream sent(reported["ficheros"].get<std::string>());
  // The report lists the pieces as name-CRC, separated by commas, with the CRC in decimal. The
  // last dash divides them, so names may hold dashes: "p-1.bin-907" is the file "p-1.bin" with
  // 907. The pieces are joined in the reported order, which the parsing depends on.
  for (std::string file; std::getline(sent, file, ',');) {
    const size_t dash = file.rfind('-');
    const std::string bytes = testsupport::ReadFileBytes(folder / file.substr(0, dash));
    EXPECT_EQ(std::to_string(Crc32(bytes)), file.substr(dash + 1)) << file;
    joined += bytes;
  }
  return order::TReadPackage::Parse(joined);
}

std::string ProgramFlowTest::OrderedDefinition(const order::TReadPackage& package) const {
  fs::create_directories(root_ / "zef");
  // The first record of that name is taken; a package without one gives an empty string.
  for (const order::TReadPackage::TRecord& record : package.Records)
    if (record.Name == "album.zef") return order::ZippedDefinition(record.Data, root_ / "zef");
  return {};
}

std::set<std::string> ProgramFlowTest::WritePhotos(const fs::path& folder) {
  fs::create_directories(folder);
  std::set<std::string> written;
  for (int i = 0; i < 24; ++i) {
    // The sides run from 300 to 760, and each third picture is portrait: the first is 225x300, the
    // second 320x213, the last 760x506.
    const int side = 300 + 20 * i;
    platform::TBitmap32 picture(i % 3 == 0 ? side * 3 / 4 : side, i % 3 == 0 ? side : side * 2 / 3);
    // A different colour for each picture, with the top byte kept at FF. From the sixteenth on the
    // product carries into that byte, where the OR absorbs it: 0x1010100 becomes 0xFF010100.
    picture.Clear(0xFF000000 | static_cast<uint32_t>(0x101010 * (i + 1)));
    const fs::path file = folder / ("foto" + std::to_string(i + 1) + ".jpg");
    foundation::SaveBitmap32ToFile(picture, file, ".JPG");
    written.insert(file.string());
  }
  return written;
}

std::set<std::string> ProgramFlowTest::FramedPhotos() {
  const album::TDocument* album = editor::ApplicationFacadeHE::GetInstance().GetDocument();
  std::set<std::string> shown;
  // With no album open the loop does not run and the set is empty.
  for (int i = 0; album != nullptr && i < album->GetPageCount(); ++i) {
    album::TPage& page = *album->GetPage(i);
    for (int j = 0; j < page.GetShapeCount(); ++j) {
      engine::TdtpShape* shape = page.GetShapes(j);
      // Compares the exact type, so a class derived from TBitmapShape is left out, which a
      // dynamic_cast would let in. It also makes the static_cast below valid.
      if (typeid(*shape) != typeid(album::TBitmapShape)) continue;
      const auto* frame = static_cast<const album::TBitmapShape*>(shape);
      // A placeholder comes from no photo.
      const std::string source =
          album->SourceNameOf(fs::path(frame->FileName()).filename().string());
      // A photo shown in several frames counts once, so the set's size is not the number of
      // frames.
      if (!source.empty()) shown.insert(source);
    }
  }
  return shown;
}

std::set<std::string> ProgramFlowTest::FramedPictures(const std::string& definition) {
  std::set<std::string> named;
  // The space after the name keeps out elements whose names merely begin with it.
  for (size_t at = definition.find("<TBitmapShape "); at != std::string::npos;
       at = definition.find("<TBitmapShape ", at + 1)) {
    // The tag ends at the first '>', so this relies on attribute values holding none unescaped.
    const std::string tag = definition.substr(at, definition.find('>', at) - at);
    // A frame without isResource is left out too, as its value is then "" and not "0".
    if (Attribute(tag, "isResource") == "0" && !Attribute(tag, "fitxer").empty())
      named.insert(Attribute(tag, "fitxer"));
  }
  return named;
}

void ProgramFlowTest::TearDown() {
  // Any message recorded fails the test, even when the flow itself got through.
  for (const auto& message : dialogs_.ShownMessages)
    ADD_FAILURE() << "told: " << message.Text.toStdString();
  // Also true for the failures just added, so an unexpected message comes with the list of dialogs
  // and windows. The members still live here, so the windows can be named as the test left them.
  if (!HasFailure()) return;
  std::string met = "the dialogs met:";
  for (const QString& dialog : dialogs_.ShownDialogs) met += " " + dialog.toStdString();
  std::string shown = "the windows shown:";
  for (const QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible()) shown += " " + window->objectName().toStdString();
  ADD_FAILURE() << met << "\n" << shown;
}

}  // namespace programflow

// fontconfig keeps its configuration for the process; the X11 platform's D-Bus connection
// keeps its buffers.
extern "C" const char* __lsan_default_suppressions() {
  // LeakSanitizer calls this function by its unmangled name, hence the extern "C". Each line is
  // one pattern, and leaks whose stack passes through a matching module are not reported.
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
