/*
 * Drives the wizard from start-up to ordering by moving the user between the start page, the
 * open-project window, product selection, the editor and the send or burn windows. The constructor
 * hooks the windows' callbacks to the controller, and Start reads the settings that the later
 * steps rely on. Saved projects and new albums both go through OpenProject, which hands the file
 * to the editor, checks its template and ends in OpenEditor. When a template is missing, the
 * opening pauses there and is resumed by the download callback. The catalogue session is shared
 * state: it supplies the products, the variants and the distributor switches.
 */
#include "shell/wizard/wizard_controller.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "foundation/settings/settings.h"
#include "foundation/soap/address_manager_soap.h"
#include "foundation/soap/db_interface_soap.h"
#include "foundation/soap/server_url.h"
#include "foundation/soap/soap_cache.h"
#include "foundation/util/folder_helpers.h"
#include "packages/album_info.h"
#include "packages/package.h"
#include "packages/project_package.h"
#include "packages/resource_package.h"
#include "packages/template_package.h"
#include "shell/server/service_call.h"
#include "shell/update/version_check.h"

namespace shell {
namespace fs = std::filesystem;
namespace db = foundation::dbinterface;
namespace am = foundation::address_manager;

namespace {

constexpr const char* kStartFailedText =
    "La aplicación no puede arrancar debido a un problema interno en el servidor.\r\n"
    "Por favor, vuelve a intentarlo en unos minutos:";
constexpr const char* kDamagedFileText = "El fichero parece dañado y no se puede abrir. Error:";
constexpr int kAddressTimeoutMs = 10000;

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// accented letters give where char is signed.
std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A text the editor takes: at most 255 characters.
std::string Short(const std::string& text) { return text.substr(0, 255); }

// Fills the two "%s" marks from left to right. The pattern must hold both: find would otherwise
// return npos, and replace raises out_of_range for it.
std::string Filled(std::string pattern, const std::string& first, const std::string& second) {
  pattern.replace(pattern.find("%s"), 2, first);
  pattern.replace(pattern.find("%s"), 2, second);
  return pattern;
}

// Runs the step with the hourglass cursor, restored on every path.
class TBusy {
 public:
  // There is no nesting count: the end of an inner scope would switch the hourglass off while an
  // outer one still runs. Callers therefore keep the scope tight around the slow step.
  explicit TBusy(IShellHost& host) : FHost(host) { FHost.SetBusy(true); }
  ~TBusy() { FHost.SetBusy(false); }
  TBusy(const TBusy&) = delete;
  TBusy& operator=(const TBusy&) = delete;

 private:
  // Held by reference, so the host must outlive the scope.
  IShellHost& FHost;
};

}  // namespace

TWizardController::TWizardController(TWizardWindows windows, TCatalogueSession& catalogue,
                                     TWizardEnvironment environment)
    : FWindows(windows), FCatalogue(catalogue), FEnvironment(std::move(environment)) {
  // The callbacks capture this, so the controller must still exist whenever a window calls one of
  // them. OnTemplateReady is not set here but just before a template download.
  FWindows.StartPage->OnChoice = [this](int code, const std::string& category) {
    OnStartPageChoice(code, category);
  };
  FWindows.OpenProject->OnChoice = [this](int code) { return OnOpenSavedChoice(code); };
  FWindows.ProductSelection->OnSelectionDone = [this](int code, bool automatic) {
    OnProductChosen(code, automatic);
  };
  FWindows.Editor->OnExit = [this](int code, bool& allow) { OnEditorExit(code, allow); };
  FWindows.Editor->OnManualRequest = [this] { OnManualRequest(); };
}

TWizardController::~TWizardController() {
  // The error_code overload keeps a failed deletion from raising out of the destructor. The empty
  // check skips the call when no temporary folder was configured.
  std::error_code error;
  if (!FEnvironment.TempDir.empty()) fs::remove_all(FEnvironment.TempDir, error);
}

std::string TWizardController::ExtractHost(const std::string& url) {
  return foundation::TServerUrl::Parse(url).Host;
}

fs::path TWizardController::BurnCustomerFile() const {
  return FEnvironment.ProfileDir / FEnvironment.ApplicationName / "temp.burn";
}

void TWizardController::Start(const std::string& customerId) {
  // Resets the per-run flags, so a new Start asks for the resource addresses again and does not
  // inherit an earlier failure.
  FResourceUrlsFetched = false;
  FStartFailed = false;
  FCustomerId = customerId;
  FProjectsFolder = TProjectsFolder::Ensure(FEnvironment.DocumentsDir, FEnvironment.ApplicationName,
                                            FEnvironment.ExecutableDir);
  // The settings must be read before the steps below, since the category loader, the manual, the
  // catalogue and the service addresses all take their values from FSettings.
  FSettings = TWizardSettings::Read(FEnvironment.ConnectFile, FEnvironment.ExecutableDir);
  FCategoryLoader = std::make_unique<TCategoryLoader>(FSettings, FEnvironment.UserAppDir);
  FWindows.Manual->SetManualService(FSettings.Servers, FSettings.CatalogueService,
                                    FSettings.DistributorId);
  FCatalogue.Configure(FSettings);
  if (FSettings.BatchMode)
    packages::TNVT::SetResourcesDir(FEnvironment.ExecutableDir / ".." / "recursos" / "");
  FCatalogue.LoadCatalogue();
  // The version check comes after LoadCatalogue and is skipped when the session reports the server
  // offline or in batch mode. Quit does not end this routine, hence the return before the start
  // page is prepared.
  if (FCatalogue.ServerOnline() && !FSettings.BatchMode && CheckNewVersion()) {
    FWindows.Host->Quit();
    return;
  }
  LoadStartCategories();
  FWindows.StartPage->SetServiceData(FSettings.Servers, FSettings.CatalogueService,
                                     FSettings.DistributorId, FCustomerId);
  // An empty list counts as a failure of its own only when loading did not already fail; otherwise
  // the user would get two error messages for one cause.
  if (!FStartFailed && FCategories.empty()) {
    if (FSettings.BatchMode)
      FWindows.Notices->Error("No hay productos en catálogo");
    else
      FWindows.Notices->DistributorWithoutProducts(
          "http://" + ExtractHost(FSettings.Servers.empty() ? "" : FSettings.Servers.front()));
    FWindows.Host->Quit();
    FStartFailed = true;
  }
  if (FStartFailed) return;
  if (!FSettings.BatchMode) SyncResourceFolders();
  // Comes after the last failure exit, so the temporary folder is emptied only when the start page
  // is really going to be shown.
  ResetTempFolder();
  FWindows.Host->ShrinkSplash();
  ShowStartPage();
}

bool TWizardController::CheckNewVersion() {
  // No answer from the version service means start-up goes on. With an answer, the prompt decides:
  // only kStop makes this true, and Start then quits.
  const std::optional<TNewVersion> version =
      TVersionCheck::Ask(FSettings.ServiceUrl(FSettings.CatalogueService), FSettings.DistributorId,
                         FEnvironment.VersionText);
  if (!version) return false;
  return FWindows.NewVersion->ShowVersion(version->Url, version->SizeBytes, version->Critical) ==
         INewVersionPrompt::kStop;
}

void TWizardController::LoadStartCategories() {
  try {
    // Batch mode takes the categories from the input subfolders and leaves FAlphabetical
    // untouched. The service call fills FAlphabetical, which later decides the order in
    // LoadCatalog.
    if (FSettings.BatchMode)
      FCategories = TCategoryLoader::LoadLiteCategories(FSettings.BatchInput);
    else
      FCategories = FCategoryLoader->LoadCategories(FAlphabetical);
    FWindows.StartPage->SetCategories(FCategories);
  } catch (const std::exception& error) {
    // The failure is reported here and recorded in FStartFailed rather than raised; Start checks
    // the flag before it goes on to the start page.
    FWindows.Notices->Error(std::string(kStartFailedText) + error.what());
    FWindows.Host->Quit();
    FStartFailed = true;
  }
}

void TWizardController::SyncResourceFolders() {
  const fs::path installed = FEnvironment.ExecutableDir / ".." / "recursos";
  // Pairs each target folder with the name of its counterpart under the installed "recursos"
  // folder; the loop relies on both sides matching.
  const std::pair<fs::path, const char*> folders[] = {
      {packages::TNVT::GetClipartsDir(), "cliparts"},
      {packages::TNVT::GetMetafilesDir(), "metafiles"},
      {packages::TNVT::GetFramesDir(), "frames"},
      {packages::TNVT::GetMasksDir(), "masks"},
  };
  for (const auto& [target, name] : folders) {
    // A folder that cannot be created does not stop the loop here, as the error code is dropped
    // and the synchronisation is still tried.
    std::error_code error;
    fs::create_directories(target, error);
    foundation::SyncFolderFiles(installed / name, target, "index.rec");
  }
}

void TWizardController::ResetTempFolder() {
  try {
    // A deletion that raises must not stop start-up. The creation below also reports through an
    // error code, so neither step raises a filesystem error for a locked or missing folder.
    foundation::ForceDeleteFolder(FEnvironment.TempDir);
  } catch (const std::exception&) {
    // What survives is left for the next start; the folder is made again below.
  }
  std::error_code error;
  fs::create_directories(FEnvironment.TempDir, error);
}

std::string TWizardController::Translate(const std::string& languageCode,
                                         const std::string& itemId) const {
  // Before Start has made the loader there are no texts, so the item id itself is returned, just
  // as for an unknown item.
  return FCategoryLoader ? FCategoryLoader->Translate(languageCode, itemId) : itemId;
}

void TWizardController::PrepareOrder() {
  // Called before every path that leaves the start page; the guard makes repeated calls cheap once
  // the catalogue is loaded. The send window is initialised after LoadCatalog because it takes the
  // loaded albums and the cache flag.
  if (FCatalogue.CatalogLoaded()) return;
  FCatalogue.LoadCatalog(FAlphabetical);
  FWindows.Send->InitializeSend(FCatalogue.ServedFromCache(), FCatalogue.Browser().Albums());
}

void TWizardController::ShowStartPage() {
  FWindows.StartPage->Initialize(FSettings.BatchMode);
  const std::vector<std::string>& arguments = FEnvironment.Arguments;
  // A project named as the first argument is opened directly. The extensions are compared in lower
  // case, so an upper-case file name matches too.
  if (!arguments.empty() && !FCommandLineOpened &&
      Lower(fs::path(arguments.front()).extension().string()) ==
          Lower(FEnvironment.ProjectExtension)) {
    // Set before the project is opened, because a failed opening leads back to ShowStartPage.
    // Without the flag that return would try the same file again and again.
    FCommandLineOpened = true;
    {
      TBusy busy(*FWindows.Host);
      PrepareOrder();
    }
    const fs::path file = arguments.front();
    FWindows.OpenProject->SelectFile(file);
    // SelectFile gives no result, so the selection is read back. If the window did not take the
    // file, the normal start page is shown instead.
    if (FWindows.OpenProject->Selected().File == file) {
      OnOpenSavedChoice(0);
      return;
    }
  }
  FWindows.StartPage->ShowAndRaise();
}

void TWizardController::OnStartPageChoice(int code, const std::string& category) {
  {
    // The inner block ends the hourglass before the next window appears. The catalogue must be
    // ready first, since both the product list and the check of a saved project use it.
    TBusy busy(*FWindows.Host);
    PrepareOrder();
  }
  if (code == 0) {
    // The next window is shown and its messages are processed before the start page is hidden, so
    // the screen is not left without a window in between.
    FWindows.OpenProject->ShowAndRaise();
    FWindows.Host->ProcessMessages();
    FWindows.StartPage->Hide();
  } else if (code == 1) {
    FWindows.ProductSelection->ShowCatalog(category, FCategories);
    FWindows.Host->ProcessMessages();
    FWindows.StartPage->Hide();
  }
}

bool TWizardController::OnOpenSavedChoice(int code) {
  if (code == 0)
    return OpenProject(FWindows.OpenProject->Selected().File, false, false, "dummy", "dummy");
  if (code == 1) ShowStartPage();
  return true;
}

void TWizardController::OnProductChosen(int code, bool automatic) {
  if (code == 0) {
    const std::string productId = FWindows.ProductSelection->ChosenProductId();
    const std::string productCode = FWindows.ProductSelection->ChosenProductCode();
    // The editor saves and orders the new album as the chosen variant.
    HandProductToEditor(productId, productCode);
    OpenProject(FWindows.ProductSelection->TemplateFile(), true, automatic, productId, productCode);
  } else if (code == 1)
    ShowStartPage();
}

void TWizardController::FetchResourceUrlsOnce() {
  if (FSettings.BatchMode || FResourceUrlsFetched) return;
  // Set before the call, so a failed request is not repeated at each project opened; the next try
  // comes after another Start.
  FResourceUrlsFetched = true;
  TResourceUrls urls;
  try {
    const std::optional<am::resFolianto> answer = CallService(
        foundation::AddressManagerSoapService(), FSettings.ServiceUrl(FSettings.AddressService),
        kAddressTimeoutMs, kAddressTimeoutMs,
        am::getResourcesFolianto{FSettings.DistributorId,
                                 foundation::HashWithSeed(FSettings.DistributorId)});
    // The order must follow TResourceUrls: cliparts, frames, masks, shapes. A missing address
    // becomes an empty text, and a missing answer leaves all four empty.
    if (answer)
      urls = {Short(answer->url_cliparts.value_or("")), Short(answer->url_frames.value_or("")),
              Short(answer->url_masks.value_or("")), Short(answer->url_formas.value_or(""))};
  } catch (const std::exception&) {
    // Failing to get the addresses does not stop the project: the editor is given four empty
    // texts.
    urls = {};
  }
  FWindows.Editor->SetResourceUrls(urls);
}

fs::path TWizardController::TemplatesFolder() const {
  // The final empty element gives the installed path a trailing separator. In batch mode the
  // templates are looked for in the input folder itself.
  return FSettings.BatchMode ? FSettings.BatchInput
                             : FEnvironment.ExecutableDir / ".." / ".templates" / "albumes" / "";
}

bool TWizardController::OpenProject(const fs::path& fileName, bool isNew, bool automatic,
                                    const std::string& productId, const std::string& productCode) {
  FWindows.Host->ProcessMessages();
  FetchResourceUrlsOnce();
  FWindows.Editor->SetResourceTabs(FCatalogue.Browser().Switches());
  // The automatic flag counts only for new albums: isNew false gives SavedProject whatever
  // automatic says.
  const TEditorOpenMode mode = !isNew      ? TEditorOpenMode::SavedProject
                               : automatic ? TEditorOpenMode::AutomaticAlbum
                                           : TEditorOpenMode::NewAlbum;
  // The project must be set before the checks below: OpenEditor later reads the mode back from the
  // editor and opens the file set here, also when it resumes after a download.
  FWindows.Editor->SetProject(Short(fileName.string()), Short(productId), Short(productCode), mode);
  const fs::path templates = TemplatesFolder();
  // True here means the request was handled, not that the editor opened: the project is waiting
  // for its template or the user declined it. False is returned only when the editor fails to open
  // the project.
  if (!CheckTemplate(fileName, templates)) return true;
  // Also read for a new album, where OpenEditor ignores these values because the mode is not
  // SavedProject.
  const TSelectedProject selected = FWindows.OpenProject->Selected();
  return OpenEditor(selected.ProductId, selected.Collection, selected.ExtendedCover, templates);
}

// False when the project must wait for its template (or the user declined it).
bool TWizardController::CheckTemplate(const fs::path& fileName, const fs::path& templates) {
  const std::string extension = Upper(fileName.extension().string());
  const std::string templateExt = Upper(packages::TNVT::GetExt());
  // A template needs no other template. Both the plain extension and the one with a "2" added
  // count, in either case: for ".abc", both ".ABC" and ".abc2" pass.
  if (extension == templateExt || extension == templateExt + "2") return true;
  // Repaired before TemplatePresent, so that the template check already sees the project with a
  // single definition.
  if (extension == Upper(packages::TNVC::GetExt() + "2")) RepairDamagedStore(fileName);
  bool resourcePackage = false;
  if (TemplatePresent(fileName, templates, resourcePackage)) return true;
  if (FWindows.Notices->MissingTemplate()) OfferTemplateDownload(fileName, resourcePackage);
  return false;
}

void TWizardController::RepairDamagedStore(const fs::path& fileName) {
  // A sound store holds exactly one "*.def" file. A count of 0 or 2 brings up the damaged notice,
  // while a store that cannot be counted is treated as sound and left to the editor.
  int definitions = 1;
  try {
    definitions = packages::TPackage::CountStoreFiles(fileName, "", "*.def");
  } catch (const std::exception&) {
    definitions = 1;
  }
  if (definitions == 1 || !FWindows.Notices->DamagedProject()) return;
  try {
    // Changes the project file itself, so it runs only after the user has accepted the notice.
    packages::TPackage::KeepNewestStoreFile(fileName, "", "*.def");
  } catch (const std::exception&) {
    // The editor opens the project as it is.
  }
}

bool TWizardController::TemplatePresent(const fs::path& fileName, const fs::path& templates,
                                        bool& resourcePackage) {
  const std::string extension = fileName.extension().string();
  // Set before anything can raise, because the caller passes it on to the download offer on each
  // path that returns false.
  resourcePackage = packages::TNVB::IsExt2(extension) || packages::TNVB::IsCompiledExt(extension);
  try {
    if (!resourcePackage)
      return FWindows.Editor->ProjectFileExists(templates, fileName, FSettings.BatchMode);
    packages::TAlbumInfo info;
    packages::ReadAlbumInfo(fileName, info);
    TAlbum* album = FindProduct(info.Prod);
    if (album == nullptr) return false;
    // Searched from the end, so the last variant with the collection's code decides. Its template
    // file must exist in the templates folder; earlier variants with the same code are not tried.
    for (auto it = album->Variants.rbegin(); it != album->Variants.rend(); ++it) {
      if ((*it)->ProductCode != info.Collection) continue;
      std::error_code error;
      return fs::exists(templates / (*it)->TemplateFileName, error);
    }
    return false;
  } catch (const std::exception&) {
    // An unreadable ordinary project counts as having its template, so opening goes on and the
    // editor reports the problem. An unreadable resource package counts as missing.
    return !resourcePackage;
  }
}

void TWizardController::OfferTemplateDownload(const fs::path& fileName, bool resourcePackage) {
  FWindows.Host->ProcessMessages();
  packages::TNVC project;
  if (!resourcePackage) {
    try {
      // The project's extension chooses the reader: the plain one is scanned as zip entries, the
      // others are read through their configuration. Either way the product, collection and
      // template name needed below come from the project.
      if (Upper(fileName.extension().string()) == Upper(packages::TNVC::GetExt()))
        project.ScanZipEntries(fileName);
      else
        project.ReadConfig(fileName);
    } catch (const std::exception&) {
      // An unreadable project asks for no template; the withdrawn notice tells so below.
    }
  }
  // Hooked before the download is requested, so that its outcome finds a handler.
  FWindows.ProductSelection->OnTemplateReady = [this](bool arrived) {
    OnTemplateDownloaded(arrived);
  };
  bool started = false;
  {
    TBusy busy(*FWindows.Host);
    started = FWindows.ProductSelection->DownloadTemplateFor(
        project.ProductId, project.Collection, project.TemplatePackage.filename().string());
  }
  if (started)
    FWindows.OpenProject->SetEnabled(false);
  else
    FWindows.Notices->ProductWithdrawn();
  FWindows.Host->ProcessMessages();
}

void TWizardController::OnTemplateDownloaded(bool arrived) {
  // Enabled first, so the window is usable again when the template did not arrive as well.
  FWindows.OpenProject->SetEnabled(true);
  if (!arrived) return;
  const TSelectedProject selected = FWindows.OpenProject->Selected();
  // Resumes at OpenEditor, not OpenProject: the file and mode are still set in the editor, and
  // going through CheckTemplate again is not needed. The templates folder is passed empty.
  OpenEditor(selected.ProductId, selected.Collection, selected.ExtendedCover, {});
}

bool TWizardController::OpenEditor(const std::string& productId, const std::string& productCode,
                                   int32_t coverId, const fs::path& templatesDir) {
  IEditorWindow& editor = *FWindows.Editor;
  // Only a saved project has to be matched against the current catalogue. If the user gives up on
  // the check, the start page returns and the result is still true, since nothing failed in the
  // editor.
  if (editor.OpenMode() == TEditorOpenMode::SavedProject &&
      !ApplyProductOfProject(productId, productCode, coverId)) {
    ShowStartPage();
    return true;
  }
  try {
    editor.OpenProject(FSettings.BatchMode, templatesDir);
    // The other windows are hidden only after OpenProject has succeeded and the editor is in
    // front; a failed opening goes to the handler below instead.
    editor.BringToFront();
    FWindows.Host->ProcessMessages();
    FWindows.OpenProject->Hide();
    FWindows.ProductSelection->Hide();
    FWindows.Host->ProcessMessages();
    return true;
  } catch (const std::exception& error) {
    FWindows.Notices->Error(kDamagedFileText + std::string(error.what()));
    editor.Hide();
    editor.CloseDocument();
    // The failure takes the same way back as a normal exit with code 0. The allow value is needed
    // for the call but not used afterwards.
    bool allow = true;
    OnEditorExit(0, allow);
    return false;
  }
}

TAlbum* TWizardController::FindProduct(const std::string& productId) const {
  const TAlbumList& albums = FCatalogue.Browser().Albums();
  // Searched from the end, so the last of several albums with the same id wins. The pointer
  // belongs to the catalogue's list and should not be kept across a LoadCatalog.
  for (auto it = albums.rbegin(); it != albums.rend(); ++it)
    if ((*it)->ProductId == productId) return it->get();
  return nullptr;
}

bool TWizardController::ApplyProductOfProject(const std::string& productId,
                                              const std::string& productCode, int32_t coverId) {
  // The check may reload the catalogue, so the product is looked up again in HandProductToEditor
  // instead of being passed on.
  if (!CheckProduct(productId, productCode, coverId)) return false;
  HandProductToEditor(productId, productCode);
  return true;
}

void TWizardController::HandProductToEditor(const std::string& productId,
                                            const std::string& productCode) {
  TAlbum* album = FindProduct(productId);
  // An unknown product or variant leaves the editor's product as it was, without a notice; saved
  // projects have been through CheckProduct before this point.
  if (album == nullptr) return;
  for (auto it = album->Variants.rbegin(); it != album->Variants.rend(); ++it)
    if ((*it)->ProductCode == productCode) {
      FWindows.Editor->SetProduct(*album, **it);
      return;
    }
}

bool TWizardController::CheckProduct(const std::string& productId, const std::string& productCode,
                                     int32_t coverId) {
  // Asks the user and reloads the catalogue on Retry. True means the checks must start again from
  // the beginning with the new data; false means the user gave up.
  const auto retry = [this](const std::string& text) {
    if (!FWindows.Notices->Retry(text)) return false;
    FWindows.Host->ProcessMessages();
    FCatalogue.LoadCatalog(FAlphabetical);
    return true;
  };
  const std::string& lastError = FCatalogue.Browser().LastError();
  for (;;) {
    // Looked up again in each pass, as a reload may have replaced the albums. The loop ends when
    // product, cover and collection are all found, or when the user cancels.
    TAlbum* album = FindProduct(productId);
    if (album == nullptr) {
      if (retry(Filled("El producto %s no está en el servidor. Intentelo de nuevo o pongase en "
                       "contacto con su distribuidor (%s)",
                       productId, lastError)))
        continue;
      return false;
    }
    if (!CoverExists(productId, coverId)) {
      if (retry("La tapa " + std::to_string(coverId) +
                " no está en el servidor. Intentelo de nuevo o pongase en contacto con su "
                "distribuidor"))
        continue;
      return false;
    }
    const bool found = std::any_of(album->Variants.begin(), album->Variants.end(),
                                   [&](const auto& v) { return v->ProductCode == productCode; });
    if (found) return true;
    if (!retry(Filled("La coleccion %s no está en el servidor. Intentelo de nuevo o pongase en "
                      "contacto con su distribuidor (%s)",
                      productCode, lastError)))
      return false;
  }
}

bool TWizardController::CoverExists(const std::string& productId, int32_t coverId) {
  // -1 is the default of TSelectedProject::ExtendedCover and stands for no extended cover, so
  // there is nothing to ask the service.
  if (coverId == -1) return true;
  const std::string url = FSettings.ServiceUrl(FSettings.CatalogueService);
  for (int attempt = 1;; ++attempt) {
    try {
      const db::ArrayOfDt_tapas covers =
          CallService(foundation::DbInterfaceSoapService(), url, kCoverTimeoutMs, kCoverTimeoutMs,
                      db::GetListaTapas{productId}, foundation::TSoapC::ReadCache,
                      foundation::TSoapC::WriteCache);
      // An answer without a list is treated as an empty one, so the cover counts as missing
      // without an error notice.
      const std::vector<db::dt_tapas> list = covers.value_or(std::vector<db::dt_tapas>{});
      return std::any_of(list.begin(), list.end(),
                         [&](const db::dt_tapas& cover) { return cover.id == coverId; });
    } catch (const std::exception& error) {
      // One silent second try: a failure at attempt 1 repeats the call, and a failure at attempt 2
      // shows the notice and returns false. CheckProduct then offers its own Retry.
      if (attempt < 2) continue;
      FWindows.Notices->Information(std::string("Error al obtener tapas:") + error.what());
      return false;
    }
  }
}

void TWizardController::OnManualRequest() {
  if (!FWindows.Manual->OpenManual(FSettings.BatchMode))
    FWindows.Notices->Information("El manual no está disponible");
}

void TWizardController::OnEditorExit(int code, bool& allow) {
  // Leaving is permitted by default; OrderAlbum clears this when the user cancels, which keeps the
  // editor open.
  allow = true;
  if (code == 0)
    ShowStartPage();
  else if (code == 2)
    OrderAlbum(allow);
}

void TWizardController::OrderAlbum(bool& allow) {
  const bool sendReady = FWindows.Send->Prepared() && !FSettings.BatchMode;
  // The send form's own distributor data takes precedence when it is prepared and holds some;
  // otherwise the switches loaded with the catalogue apply.
  const std::optional<db::distribuidorData> own =
      sendReady ? FWindows.Send->Distributor() : std::nullopt;
  const TDistributorSwitches switches =
      own ? TDistributorSwitches::From(own) : FCatalogue.Browser().Switches();
  // Batch mode skips the chooser through the short-circuit below, so the channel keeps this value
  // and falls to the last branch.
  int channel = kChannelBatch;
  if (!FSettings.BatchMode && FWindows.ChannelChooser->ChooseSendMode(
                                  sendReady, switches.BurnToDisc, switches.InternetUpload,
                                  channel) == IChannelChooser::kCancelled) {
    allow = false;
    return;
  }
  if (channel == kChannelInternet) {
    // The variant the customer left the album at in the editor, not the one it opened as.
    FWindows.Send->SetOrder(FWindows.Editor->ChosenProductId(),
                            FWindows.Editor->ChosenProductCode(), FSettings.EditionCode,
                            [this] { return OnSendDone(); });
    // Anything but a finished order keeps the editor and its document open, so the user can go on
    // working or try again.
    if (FWindows.Send->ShowSendDialog(sendReady, switches.SelfRegistration,
                                      switches.RememberPassword,
                                      switches.InviteFriendDialog) != ISendWindow::kOrderDone) {
      allow = false;
      return;
    }
    try {
      FWindows.Editor->CloseDocument();
    } catch (const std::exception& error) {
      // Raised again as EWizardError with the step named in front. The editor is then neither
      // hidden nor replaced by the start page.
      throw EWizardError(std::string("Framedoc.closedocument error:") + error.what());
    }
    FWindows.Editor->Hide();
    ShowStartPage();
  } else if (channel == kChannelBurn) {
    if (FWindows.Burn->ShowBurnDialog(FWindows.Editor->CurrentProjectFile(), BurnCustomerFile(),
                                      FSettings.BatchMode) == IBurnWindow::kBurnt)
      ShowStartPage();
  } else {
    // The batch mode writes no output for an ordered album: back to the start page.
    ShowStartPage();
  }
}

bool TWizardController::OnSendDone() {
  // Without a copy made first, the project is the user's own file and must stay. Otherwise the
  // result is true only if the file was really deleted; a failure gives false instead of raising.
  if (!FWindows.Editor->CopiedFirst()) return false;
  std::error_code error;
  return fs::remove(FWindows.Editor->CurrentProjectFile(), error);
}

}  // namespace shell
