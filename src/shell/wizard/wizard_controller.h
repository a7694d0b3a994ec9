#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/browser/catalogue_session.h"
#include "shell/wizard/burn_window.h"
#include "shell/wizard/categoria.h"
#include "shell/wizard/category_loader.h"
#include "shell/wizard/channel_chooser.h"
#include "shell/wizard/editor_window.h"
#include "shell/wizard/manual_service.h"
#include "shell/wizard/new_version_prompt.h"
#include "shell/wizard/open_project_window.h"
#include "shell/wizard/product_selection_window.h"
#include "shell/wizard/projects_folder.h"
#include "shell/wizard/send_window.h"
#include "shell/wizard/shell_host.h"
#include "shell/wizard/shell_notices.h"
#include "shell/wizard/start_page.h"
#include "shell/wizard/wizard_settings.h"

namespace shell {

// A failure of the wizard's own steps that leaves the routine.
class EWizardError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The windows and services the controller leads the user through; none may be null.
struct TWizardWindows {
  IShellHost* Host = nullptr;
  IShellNotices* Notices = nullptr;
  IStartPage* StartPage = nullptr;
  IOpenProjectWindow* OpenProject = nullptr;
  IProductSelectionWindow* ProductSelection = nullptr;
  IEditorWindow* Editor = nullptr;
  IChannelChooser* ChannelChooser = nullptr;
  ISendWindow* Send = nullptr;
  IBurnWindow* Burn = nullptr;
  INewVersionPrompt* NewVersion = nullptr;
  IManualService* Manual = nullptr;
};

// Where the controller finds the installation and the user's folders.
struct TWizardEnvironment {
  std::filesystem::path ConnectFile;
  std::filesystem::path ExecutableDir;
  std::filesystem::path DocumentsDir;
  std::filesystem::path UserAppDir;  // the category pictures
  std::filesystem::path ProfileDir;  // the burn customer file
  std::filesystem::path TempDir;     // the package temporary folder, emptied at the start
  std::string ApplicationName;
  std::string VersionText;             // "v." + the file version
  std::vector<std::string> Arguments;  // the command line without the program
  std::string ProjectExtension = ".nvc2";
};

// Leads the user from the start page through the catalogue or a saved project into the editor,
// and from an ordered album to the send or burn window. Started once; then driven by the
// windows' callbacks. User-interface thread only.
class TWizardController {
 public:
  TWizardController(TWizardWindows windows, TCatalogueSession& catalogue,
                    TWizardEnvironment environment);
  ~TWizardController();
  TWizardController(const TWizardController&) = delete;
  TWizardController& operator=(const TWizardController&) = delete;

  void Start(const std::string& customerId);
  void ShowStartPage();
  bool OpenProject(const std::filesystem::path& fileName, bool isNew, bool automatic,
                   const std::string& productId, const std::string& productCode);
  bool OpenEditor(const std::string& productId, const std::string& productCode, int32_t coverId,
                  const std::filesystem::path& templatesDir);
  std::string Translate(const std::string& languageCode, const std::string& itemId) const;

  // The callbacks installed into the windows.
  void OnStartPageChoice(int code, const std::string& category);
  bool OnOpenSavedChoice(int code);
  void OnProductChosen(int code, bool automatic);
  void OnTemplateDownloaded(bool arrived);
  void OnManualRequest();
  void OnEditorExit(int code, bool& allow);
  bool OnSendDone();

  bool CustomerLoggedIn() const { return FCustomerLoggedIn; }
  void SetCustomerLoggedIn(bool loggedIn) { FCustomerLoggedIn = loggedIn; }
  const TWizardSettings& Settings() const { return FSettings; }
  const TCategoryList& Categories() const { return FCategories; }
  const std::filesystem::path& ProjectsFolder() const { return FProjectsFolder; }
  bool StartFailed() const { return FStartFailed; }

  // The catalogue's host of an address: after "://", up to ":" or "/".
  static std::string ExtractHost(const std::string& url);
  // The burn window's customer file.
  std::filesystem::path BurnCustomerFile() const;

  static constexpr int kCoverTimeoutMs = 10000;

 private:
  bool CheckNewVersion();
  void LoadStartCategories();
  void SyncResourceFolders();
  void ResetTempFolder();
  void PrepareOrder();
  void FetchResourceUrlsOnce();
  bool CheckTemplate(const std::filesystem::path& fileName, const std::filesystem::path& templates);
  void RepairDamagedStore(const std::filesystem::path& fileName);
  bool TemplatePresent(const std::filesystem::path& fileName,
                       const std::filesystem::path& templates, bool& resourcePackage);
  void OfferTemplateDownload(const std::filesystem::path& fileName, bool resourcePackage);
  std::filesystem::path TemplatesFolder() const;
  bool ApplyProductOfProject(const std::string& productId, const std::string& productCode,
                             int32_t coverId);
  bool CheckProduct(const std::string& productId, const std::string& productCode, int32_t coverId);
  bool CoverExists(const std::string& productId, int32_t coverId);
  void OrderAlbum(bool& allow);
  TAlbum* FindProduct(const std::string& productId) const;
  // The catalogue's variant of that product and code, handed to the editor when the catalogue
  // has it.
  void HandProductToEditor(const std::string& productId, const std::string& productCode);

  TWizardWindows FWindows;
  TCatalogueSession& FCatalogue;
  TWizardEnvironment FEnvironment;
  TWizardSettings FSettings;
  std::unique_ptr<TCategoryLoader> FCategoryLoader;
  TCategoryList FCategories;
  std::filesystem::path FProjectsFolder;
  std::string FCustomerId;
  bool FCustomerLoggedIn = false;
  bool FCommandLineOpened = false;
  bool FResourceUrlsFetched = false;
  bool FAlphabetical = true;
  bool FStartFailed = false;
};

}  // namespace shell
