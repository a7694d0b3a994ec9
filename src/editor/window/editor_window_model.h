#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "editor/composition/auto_fill_editor.h"
#include "editor/facade/application_facade_he.h"
#include "editor/pages/list_view_pages.h"
#include "editor/window/document_load_notices.h"
#include "editor/window/load_request.h"
#include "editor/window/save_reminder.h"
#include "foundation/lang/translator.h"
#include "platform/timer.h"

namespace editor {

class ICompositionWindows;
class IEditorPrompts;
class IEditorWindowView;
class IPurchaseConfirmation;

// Closing the album failed while the window closed.
class TECloseDocument : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a caller of the save routine asks.
struct TSaveRequest {
  bool OrderMode = false;
  bool Confirm = true;
  bool PreviewAvailable = false;
  bool NoQuestion = false;
  bool ForceNewName = false;
};

// What the save routine did: Result 0 saved or nothing to save, 1 cancelled by the user, 2 not
// saved (the user answered No, the order stopped, or no album is open). Failed tells that a step
// failed after the user agreed to save; the album then stays open with its changes.
struct TSaveOutcome {
  static constexpr int kSaved = 0;
  static constexpr int kCancelled = 1;
  static constexpr int kNotSaved = 2;

  bool Failed = false;
  int Result = kNotSaved;
  std::filesystem::path SavedFile;
};

// The editor window's decisions without Qt: loading the album the wizard controller asks for,
// the file and order commands through one save routine, the return to the start page and the
// save reminder, an automatic album through the composition wizards and their ways out. The
// window shows what it is told through IEditorWindowView.
class TEditorWindowModel : private ISaveReminderHost, public IAutoFillEditor {
 public:
  using TExitEvent = std::function<void(int code, bool& allow)>;
  using TDiagnosticMail = std::function<void(const std::string& text)>;
  using TSavedEvent = std::function<void(const std::filesystem::path& file)>;

  static constexpr int kExitBack = 0;
  static constexpr int kExitOrder = 2;
  static constexpr int kBackTimerMs = 1000;
  static constexpr int kTemplateErrorCode = 333;

  TEditorWindowModel(ApplicationFacadeHE& facade, IEditorWindowView& view, IEditorPrompts& prompts,
                     TSaveReminder::TClock clock = std::chrono::system_clock::now);
  ~TEditorWindowModel() override;
  TEditorWindowModel(const TEditorWindowModel&) = delete;
  TEditorWindowModel& operator=(const TEditorWindowModel&) = delete;

  // --- the load request and loading ---
  void SetRequest(TLoadRequest request) { FRequest = std::move(request); }
  const TLoadRequest& Request() const { return FRequest; }
  bool BatchMode() const { return FBatchMode; }
  void OpenProject(bool batchMode, const std::filesystem::path& templatesFolder);
  void LoadProject();
  // Closes the open album: reminder, page list, facade and the package temporary folder.
  void CloseDocument();

  // --- the file and order commands ---
  TSaveOutcome SaveWithQuestion(const TSaveRequest& request);
  TSaveOutcome SaveCommand();
  void SaveAsCommand();
  void BackCommand();
  // Whether the window may close: false keeps it (and the album) open.
  bool CloseQuery();
  // 1 when the order proceeded, else 0.
  int OrderCommand(bool confirm);
  // The save dialog's loop; empty when cancelled.
  std::filesystem::path AskProjectFileName(const std::string& defaultName);

  // --- state the window shows ---
  const std::string& ProjectName() const { return FProjectName; }
  const std::filesystem::path& CurrentFile() const { return FCurrentFile; }
  bool CopiedFirst() const { return FCopyFirst; }
  int ExitCode() const { return FExitCode; }
  std::string ProductText() const;
  TListViewPages& Pages() { return FPages; }
  TSaveReminder& Reminder() { return FReminder; }

  void SetPurchaseConfirmation(IPurchaseConfirmation* confirmation) {
    FConfirmation = confirmation;
  }
  void SetCompositionWindows(ICompositionWindows* windows) { FCompositionWindows = windows; }

  // --- the ways out of the newer composition wizard (editor_window_model_composition.cpp) ---
  void RebindPageList() override;
  void EditComposition() override;
  void SaveComposition() override;
  void OrderComposition() override;
  void CloseAlbumAndSelectProduct() override;
  // Code 0 after "Volver" and after a failed load, code 2 with allow after an order.
  TExitEvent OnExit;
  // Called after the album is closed by "Salir" or the window's close: the program ends.
  std::function<void()> OnTerminate;
  // The window's document binding: the property editor and the docked panels.
  std::function<void(album::TDocument& document)> OnDocumentBound;
  // Before the open album goes: whatever holds it forgets it.
  std::function<void(album::TDocument& document)> OnDocumentClosing;
  TDiagnosticMail OnDiagnosticMail;
  TSavedEvent OnSaved;
  // A cancelled composition: the product selection shows again.
  std::function<void()> OnSelectProduct;

 private:
  // --- loading (editor_window_model.cpp) ---
  bool OpenTemplateIntoEditor(const std::filesystem::path& templateFile, int32_t& errorCode);
  void OpenSavedProject(const std::filesystem::path& projectFile);
  void PrepareWorkFolders();
  void BindDocument(const TCoverGrowth& growth);
  void ApplyTemplateVersion(album::TDocument& document);
  void ShowAlbumKind(album::TDocument& document);
  void LoadPageThumbnails();
  // Cliparts and vector shapes without a file, each removed with a notice.
  void RemoveBrokenResources();
  void TemplateFailed(int32_t errorCode);
  bool IsDownloadedTemplate(const std::filesystem::path& file) const;
  void StartBack();
  void BackTick();
  void ShowTitle();
  void Mail(const std::string& text) const;
  std::string Text(std::string_view key) const;

  // --- the automatic composition (editor_window_model_composition.cpp) ---
  void RunComposition(album::TDocument& document);
  void OldCompositionEnded(int result);
  void TakeComposition();
  void ResumeEditing();
  void ChooseVariantOfAlbum();

  // --- saving (editor_window_model_save.cpp) ---
  bool RepairPageCount(album::TDocument& document);
  bool Confirmed(const TSaveRequest& request, album::TDocument& document);
  bool NeedsSaving(const TSaveRequest& request, const album::TDocument& document) const;
  int Decide(const TSaveRequest& request, const album::TDocument& document,
             std::filesystem::path& target);
  int AskNewName(std::filesystem::path& target);
  int EnsureWritable(int decision, std::filesystem::path& target);
  void Store(int decision, const std::filesystem::path& target, TSaveOutcome& outcome);
  bool CopyPackageTo(const std::filesystem::path& target);
  void ReportSaveFailure(int decision, const std::exception& failure, bool onPackage);
  void Saved(const std::filesystem::path& file);
  void CloseAndExit(int code);

  // --- the reminder's questions ---
  bool ReminderBlocked() const override;
  bool ApplicationActive() const override;
  bool AlbumModified() const override;
  bool AlertMayShow() const override;
  bool AlertVisible() const override;
  bool AskSaveNow() override;
  void SaveNow() override;

  ApplicationFacadeHE& FFacade;
  IEditorWindowView& FView;
  IEditorPrompts& FPrompts;
  IPurchaseConfirmation* FConfirmation = nullptr;
  ICompositionWindows* FCompositionWindows = nullptr;
  foundation::TTranslator FTexts;
  TLoadRequest FRequest;
  bool FBatchMode = false;
  std::filesystem::path FTemplatesFolder;
  std::filesystem::path FCurrentFile;
  std::string FProjectName;
  int FExitCode = kExitBack;
  bool FCopyFirst = false;
  TDocumentLoadNotices FNotices;
  TListViewPages FPages;
  TSaveReminder FReminder;
  std::unique_ptr<platform::TTimer> FBackTimer;
};

}  // namespace editor
