/*
 * Takes the program from launch to its first windows. Run() looks for another running copy, reads
 * the connection codes into a plan and makes the splash; then it either passes the launch on to
 * the other copy or follows the plan's way in. EnterTheWayIn() makes the catalogue session, and
 * BuildController() builds the windows around that session and the splash, so both must exist
 * before it is called. The wizard controller comes last and drives the windows through plain
 * pointers. Many callbacks capture this object, so it must outlive their use.
 */
#include "shell/ui/startup/program_start.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

#include "album/effects/alert_overlays.h"
#include "foundation/settings/app_folders.h"
#include "foundation/settings/connect_settings.h"
#include "foundation/settings/mru.h"
#include "foundation/settings/settings.h"
#include "foundation/soap/curl_library.h"
#include "foundation/soap/soap_cache.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/local_instance_channel.h"
#include "foundation/ui/skin_data_loader.h"
#include "foundation/util/instance_lock.h"
#include "foundation/util/util.h"
#include "order/ui/frm_burn.h"
#include "order/ui/send/frm_burn_ftp.h"
#include "packages/package.h"
#include "packages/project_package.h"
#include "persist/persist_manager.h"
#include "platform/ui/window_exposure.h"
#include "shell/browser/catalogue_session.h"
#include "shell/ui/login/splash.h"
#include "shell/ui/login/splash_picture.h"
#include "shell/ui/manual/qt_manual_service.h"
#include "shell/ui/order/burn_window_adapter.h"
#include "shell/ui/order/channel_chooser_adapter.h"
#include "shell/ui/order/send_window_adapter.h"
#include "shell/ui/projects/form_open_alb.h"
#include "shell/ui/projects/open_project_window_on_demand.h"
#include "shell/ui/selection/browser_view.h"
#include "shell/ui/selection/form_sel_prods.h"
#include "shell/ui/start/frm_new_open.h"
#include "shell/ui/startup/qt_shell_host.h"
#include "shell/ui/update/form_msg_new_version.h"
#include "shell/ui/widgets/qt_shell_notices.h"
#include "shell/ui/wizard/editor_window_adapter.h"
#include "shell/wizard/projects_folder.h"
#include "shell/wizard/wizard_controller.h"
#include "sources/thumbs/thumbnail_overlays.h"

namespace shell {

namespace {

// Brings the program's shown windows to the front at another copy's request.
void RaiseShownWindows() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    // Hidden windows are passed over because showNormal() would make them visible; a window
    // without width or height has nothing to bring forward.
    if (!window->isVisible() || window->size().isEmpty()) continue;
    // This also brings back a minimized window, which raise() alone would leave minimized.
    window->showNormal();
    window->raise();
    window->activateWindow();
  }
}

}  // namespace

TProgramStart::TProgramStart(std::vector<std::string> arguments)
    : FArguments(std::move(arguments)),
      FChannel(std::make_unique<foundation::TLocalInstanceChannel>(
          foundation::TInstanceLock::DefaultChannelName())) {
  TSplashPicture::ReadAhead();
}

// Defined here because unique_ptr needs the complete types that the header only declares. Members
// go in reverse order of declaration: the controller first, then the windows it points to, and the
// splash and channel after them.
TProgramStart::~TProgramStart() = default;

void TProgramStart::Run() {
  foundation::TSoapC::SetCacheFolder(foundation::TAppFolders::ExecutableDir() / "XMLSOAP");
  uint32_t otherProcess = 0;
  // Only the answer counts here; the process number filled in is not used further.
  FSecondCopy = foundation::TUtil::FindOtherInstance(otherProcess);
  const foundation::TConnectSettings codes = foundation::TConnectSettings::Read();
  const TStartUpPlan plan(codes.ProductId, codes.DistributorId);
  // A way in that probes the servers before its first window needs libcurl: it loads on a
  // thread of its own while the splash is made.
  if (!FSecondCopy && plan.ProbesFirst()) foundation::TCurlLibrary::LoadAhead();
  CheckScreen();
  // A second copy gets a splash too: RaiseFirstCopy() hides it, and Splash() dereferences it
  // without a check.
  FSplash.reset(TSplash::ForInstallation());
  if (FSecondCopy) {
    RaiseFirstCopy();
    // From here a second copy has neither catalogue session nor controller, so the caller must ask
    // SecondCopy() before it goes on.
    return;
  }
  // Only the copy that found no other one listens, so a raise request has a single receiver.
  ListenForOtherCopies();
  foundation::TSkinDataLoader::ApplySkin(*FSplash);
  QCoreApplication::processEvents();
  try {
    EnterTheWayIn(plan);
  } catch (const std::exception& error) {
    // A failure before the catalogue session exists counts as no server.
    if (!FCatalogue || !FCatalogue->ServerOnline()) FSplash->HideSplash(false);
    // The message keeps its text behind a colon, so "no catalogue" becomes ":no catalogue"; the
    // original exception type is lost to the caller.
    throw std::runtime_error(std::string(":") + error.what());
  }
  // The session is made by the first statement of EnterTheWayIn(), so after a normal return the
  // pointer is set.
  if (!FCatalogue->ServerOnline()) FSplash->HideSplash(false);
}

void TProgramStart::CheckScreen() {
  // Qt reports device-independent pixels: at a scale factor of 2, a 2880 x 1800 panel is checked
  // as 1440 x 900. A screen that fails only brings up the message; the start goes on afterwards.
  const QSize screen = QGuiApplication::primaryScreen()->size();
  if (const auto text = TStartUpPlan::ScreenCheckText(screen.width(), screen.height()))
    foundation::DialogRunner().MessageDlg(QString::fromStdString(*text),
                                          foundation::TMsgDlgType::mtError, QMessageBox::Yes);
}

// The request travels over the channel on which the first copy registered RaiseShownWindows().
void TProgramStart::RaiseFirstCopy() {
  FChannel->RequestRaise();
  FSplash->HideSplash(true);
}

void TProgramStart::ListenForOtherCopies() { FChannel->Listen(RaiseShownWindows); }

// The order matters: a window must exist before its pointer goes into the table below, and the
// controller takes the finished table. Several callbacks set on the way use FController, which
// stays null until the end of this method, so none of them may be called earlier.
void TProgramStart::BuildController() {
  // The pictures the album and the thumbnails draw over their pictures: a missing one ends the
  // start with its name.
  album::LoadAlertOverlays();
  sources::LoadThumbnailOverlays();
  FHost = std::make_unique<TQtShellHost>(*FSplash);
  FNotices = std::make_unique<TQtShellNotices>(foundation::TAppFolders::GetApplicationName());
  FManual = std::make_unique<TQtManualService>(foundation::TAppFolders::ExecutableDir());
  TStartPageServices services = TStartPageServices::ForInstallation();
  services.ServerOnline = [this] { return FCatalogue->ServerOnline(); };
  services.CustomerLoggedIn = [this] { return FController->CustomerLoggedIn(); };
  services.Translate = [this](const std::string& language, const std::string& name) {
    return FController->Translate(language, name);
  };
  services.OpenManual = [this](bool skipCheck) { return FManual->OpenManual(skipCheck); };
  FStartPage = std::make_unique<TFrmNewOpen>(std::move(services));
  FEditor = std::make_unique<TEditorWindowAdapter>();
  FChannelChooser = std::make_unique<TChannelChooserAdapter>(order::GetFrmBurnFtp);
  FSend = TSendWindowAdapter::ForInstallation([this] { return FEditor->CurrentProjectFile(); },
                                              [this] { return FController->CustomerLoggedIn(); });
  FBurn = std::make_unique<TBurnWindowAdapter>(order::GetFrmBurn);
  FSelProds = std::make_unique<TFormSelProds>(*FCatalogue);
  // The editor is made before the selection window, so it gets the reference through a setter
  // instead of its constructor.
  FEditor->SetProductSelection(*FSelProds);
  // The setup is computed now, when the closure is made, and kept in it; this is what creates the
  // projects folder at start. The recent-files list and the window itself are fetched only when
  // the closure is called.
  FOpenProject = std::make_unique<TOpenProjectWindowOnDemand>([this, setup = OpenProjectSetup()] {
    foundation::TMRU& mru =
        foundation::TMRU::GetInstance(TProjectShortcuts::MruFile(packages::TPackage::GetTempDir()));
    auto window =
        std::make_unique<TFormOpenAlb>(setup, persist::TPersistManager::GetInstance(), mru);
    window->CustomerLoggedIn = [this] { return FController->CustomerLoggedIn(); };
    return window;
  });
  // The entries are matched by position, so their order must follow the members of the structure.
  // The pointers do not own; the new-version window is a process-wide instance, the others belong
  // to this object.
  TWizardWindows windows{FHost.get(),           FNotices.get(),
                         FStartPage.get(),      FOpenProject.get(),
                         FSelProds.get(),       FEditor.get(),
                         FChannelChooser.get(), FSend.get(),
                         FBurn.get(),           &TFormMsgNewVersion::GetInstance(),
                         FManual.get()};
  TWizardEnvironment environment;
  environment.ConnectFile = foundation::TConnectSettings::DefaultFile();
  environment.ExecutableDir = foundation::TAppFolders::ExecutableDir();
  environment.DocumentsDir = foundation::TAppFolders::GetSpecialFolderPath(foundation::sfDocuments);
  environment.UserAppDir = packages::TPackage::GetUserAppDir();
  environment.ProfileDir = foundation::TAppFolders::GetSpecialFolderPath(foundation::sfProfile);
  environment.TempDir = packages::TPackage::GetTempDir();
  environment.ApplicationName = foundation::TAppFolders::GetApplicationName();
  environment.VersionText = "v." + foundation::GetAppFileVersion();
  environment.Arguments = FArguments;
  environment.ProjectExtension = packages::TNVC::GetProjectExt();
  FController = std::make_unique<TWizardController>(windows, *FCatalogue, environment);
  FSelProds->Browser().CustomerLoggedIn = [this] { return FController->CustomerLoggedIn(); };
  FSelProds->Browser().Translate = [this](const std::string& language, const std::string& id) {
    return FController->Translate(language, id);
  };
}

TOpenProjectSetup TProgramStart::OpenProjectSetup() {
  using foundation::TAppFolders;
  TOpenProjectSetup setup;
  setup.ExecutableDir = TAppFolders::ExecutableDir();
  setup.ApplicationName = TAppFolders::GetApplicationName();
  setup.Folders.Documents = TAppFolders::GetSpecialFolderPath(foundation::sfDocuments);
  setup.Folders.Desktop = TAppFolders::GetSpecialFolderPath(foundation::sfDesktop);
  setup.Folders.Home = QDir::homePath().toStdString();
  // Computed last, because it needs the documents folder, application name and program folder
  // filled in above.
  setup.Folders.Projects =
      TProjectsFolder::Ensure(setup.Folders.Documents, setup.ApplicationName, setup.ExecutableDir);
  return setup;
}

void TProgramStart::EnterTheWayIn(const TStartUpPlan& plan) {
  FCatalogue = std::make_unique<TCatalogueSession>(foundation::TConnectSettings::DefaultFile());
  // The probe must come before the choice below, which depends on whether the server is online. A
  // plan that does not probe first leaves the catalogue unloaded at this point.
  if (plan.ProbesFirst()) FCatalogue->LoadCatalogue();
  // The splash is on the screen first; the windows that follow it are made while it shows.
  switch (plan.WayIn(FCatalogue->ServerOnline())) {
    case TStartUpPlan::TWayIn::LoginPanel:
      FSplash->ShowLoginPanel();
      platform::TWindowExposure::ShowAndAwait(*FSplash);
      BuildController();
      // On this way the controller is built but not started; that waits for the login, which
      // arrives after Run() has returned to the event loop. The logged-in state is set before
      // Start(), so that the start already sees it.
      FSplash->OnCustomerLoggedIn = [this](const std::string& customerId) {
        FController->SetCustomerLoggedIn(true);
        FController->Start(customerId);
      };
      return;
    case TStartUpPlan::TWayIn::Direct:
      platform::TWindowExposure::ShowAndAwait(*FSplash);
      BuildController();
      // Without a login there is no customer, so the id is empty.
      FController->Start("");
      return;
    case TStartUpPlan::TWayIn::DirectWithoutSplash:
      BuildController();
      FController->Start("");
      return;
  }
}

}  // namespace shell
