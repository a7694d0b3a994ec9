/*
 * Opens album documents into a host and saves them, showing progress and errors through a
 * replaceable view and dialogs. CreateDocumentView passes a request to BuildDocumentView, which
 * configures a document, hooks the progress, loads and checks the folder. SaveProject settles
 * overwriting and leaves the work to DoSaveProject. Progress arrives through the single OnProgress
 * slot of the shared persistence manager; the package relay normally sits there, and a save swaps
 * in its own and puts the package relay back afterwards. Each report becomes a title and a bar
 * position.
 */
#include "editor/facade/application_facade.h"

#include <algorithm>

#include "album/document/document.h"
#include "editor/facade/document_host.h"
#include "editor/facade/facade_dialogs.h"
#include "editor/facade/progress_view.h"
#include "foundation/settings/data_module.h"
#include "packages/project_photo_store.h"

namespace editor {

namespace fs = std::filesystem;

namespace {

// Until the program installs its windows: nothing shows and no question is agreed to.
class TSilentProgressView : public IProgressView {
 public:
  void SetTitle(const std::string&) override {}
  void SetMin(int64_t) override {}
  void SetMax(int64_t) override {}
  void SetPosition(int64_t) override {}
  bool Visible() const override { return false; }
  void Show() override {}
  void Refresh() override {}
  void Hide() override {}
  void ProcessMessages() override {}
};

class TSilentDialogs : public IFacadeDialogs {
 public:
  void ShowError(const std::string&) override {}
  // Answering no means that SaveProject does not overwrite an existing target while no dialogs are
  // installed.
  bool AskYesNo(const std::string&) override { return false; }
};

TSilentProgressView gSilentProgress;
TSilentDialogs gSilentDialogs;

// These keys are separate from those in FTexts: IDS_9, IDS_10 and IDS_11 occur in both, so a key
// has to be looked up in the right translator.
const foundation::TTranslator& DataModuleTexts() {
  return foundation::TDataModule1::GetInstance().siLang_Splash;
}

// The package progress codes whose title is a text with the percent.
std::string_view PercentKeyOf(uint8_t code) {
  switch (code) {
    case 2:
      return "IDS_6";
    case 8:
      return "IDS_10";
    case 9:
      return "IDS_8";
    case 10:
      return "IDS_9";
    case 11:
      return "IDS_7";
    case 12:
      return "IDS_11";
    case 13:
      return "IDS_13";
    case 14:
      return "IDS_12";
    case 15:
      return "IDS_14";
    default:
      return {};
  }
}

// An empty key means that the code shows nothing; SaveProgress handles the main thumbnail stage
// before it asks here.
std::string_view SaveKeyOf(uint8_t code) {
  switch (code) {
    case 0:
      return "IDS_15";
    case 4:
      return "IDS_18";
    case 5:
      return "IDS_16";
    case 6:
      return "IDS_17";
    default:
      return {};
  }
}

}  // namespace

ApplicationFacade::ApplicationFacade()
    : FTexts("ApplicationFacadeHE",
             {
                 {"IDS_9", "Imposible abrir el proyecto:"},
                 {"IDS_10", "¿El proyecto ya existe, desea sobreescribirlo?"},
                 {"IDS_11", "Guardando álbum"},
                 {"IDS_83", "Espacio insuficiente"},
                 {"IDS_85", "Guardando proyecto"},
                 {"IDS_87", "Introduzca aquí su texto"},
             }) {}

ApplicationFacade::~ApplicationFacade() = default;

// The entries are upper case and include the dot, so an extension has to be brought to that form
// before it is compared.
const std::vector<std::string>& ApplicationFacade::GetImageExtensions() {
  static const std::vector<std::string> extensions{".PNG", ".JPG", ".BMP", ".TIF"};
  return extensions;
}

// The 128-bit product keeps done * 100 from overflowing. The division truncates, so 1 of 3 gives
// 33. A total of zero or less divides by 1, so any positive count then gives 100 and zero gives 0.
int64_t ApplicationFacade::ProgressPercent(int64_t done, int64_t total) {
  const __int128 divisor = total > 0 ? total : 1;
  const __int128 percent = static_cast<__int128>(done) * 100 / divisor;
  return static_cast<int64_t>(std::clamp<__int128>(percent, 0, 100));
}

// Replaces each %d in turn, so "%d/%d" with 3 and 12 gives "3/12". A %d without a number left
// stays as text, and surplus numbers are dropped.
std::string ApplicationFacade::FormatCounts(std::string_view format,
                                            std::initializer_list<int64_t> numbers) {
  std::string text;
  auto next = numbers.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    if (format.compare(i, 2, "%d") == 0 && next != numbers.end()) {
      text += std::to_string(*next++);
      ++i;
    } else {
      text += format[i];
    }
  }
  return text;
}

// Only the pointer is kept, so the view has to stay alive while it is installed; null brings back
// the silent one. SetDialogs works the same way.
void ApplicationFacade::SetProgressView(IProgressView* view) { FProgressView = view; }

void ApplicationFacade::SetDialogs(IFacadeDialogs* dialogs) { FDialogs = dialogs; }

IProgressView& ApplicationFacade::ProgressView() const {
  return FProgressView ? *FProgressView : gSilentProgress;
}

IFacadeDialogs& ApplicationFacade::Dialogs() const { return FDialogs ? *FDialogs : gSilentDialogs; }

// Works on a copy, so that this const method can set the language. The language is read on each
// call, so a switch takes effect with the next text.
std::string ApplicationFacade::Text(std::string_view key) const {
  foundation::TTranslator texts = FTexts;
  texts.SetActiveLanguage(foundation::TDataModule1::GetInstance().LangIndex);
  return texts.GetText(key);
}

persist::TPersistManager& ApplicationFacade::Persistence() {
  return persist::TPersistManager::GetInstance();
}

void ApplicationFacade::LoadDocument(const std::string&, album::TDocument&,
                                     const persist::TPersists::TErrorEvent&, bool, bool) {}

void ApplicationFacade::SaveDocument(album::TDocument&, const fs::path&,
                                     const persist::TProjectStoreInfo&, bool, bool) {}

bool ApplicationFacade::TargetExists(const fs::path&) const { return false; }

// The host adopts the document before it is set up. A caller that gives the document up afterwards
// has to release it from the host, as BuildDocumentView does on failure.
std::unique_ptr<album::TDocument> ApplicationFacade::NewDocument(IDocumentHost& host) {
  auto document = std::make_unique<album::TDocument>();
  host.Adopt(*document);
  document->SetPerformance(engine::dpSpeedOverMemory);
  document->SetHandlePainter(engine::hpW2K3Handle);
  document->SetViewAlert(true);
  // The editor's own gestures: photos swap by dragging, virtual covers stay with their places,
  // the copy/paste manager and the Delete key leave the shapes to the editor's commands.
  document->SetUseCopyPasteManager(false);
  document->SetDeleteKeyEnabled(false);
  document->SetPageUpdateInterval(5000);
  document->SetAutoPageUpdate(false);
  document->ZoomActualSize();
  return document;
}

// Returns null without a message when the name or the host is missing. Other failures that are
// standard exceptions are shown and then thrown on, so the caller need not report them again.
std::unique_ptr<album::TDocument> ApplicationFacade::BuildDocumentView(
    const TDocumentViewRequest& request) {
  if (request.DefName.empty() || !request.Host) return nullptr;
  std::unique_ptr<album::TDocument> document;
  try {
    document = NewDocument(*request.Host);
    document->SetDefName(request.DefName);
    // Has to come before LoadDocument so that its progress reaches this facade.
    HookPackageProgress();
    document->SetPackageFileName(request.PackageFile);
    // The photos a saved project leaves in its store are read from there as the pages paint.
    std::error_code error;
    // The error_code form turns a file system failure into "not a regular file" instead of an
    // exception, and the document then gets no photo store.
    if (request.ImagesStayInStore && fs::is_regular_file(request.PackageFile, error))
      document->SetPhotoStore(std::make_shared<packages::TProjectPhotoStore>(request.PackageFile));
    LoadDocument(request.DefName, *document, request.OnLoadError, request.NewProject,
                 request.ImagesStayInStore);
    // Appending ".." and normalising yields the parent folder by text alone, so the package file
    // itself need not exist: /a/b.x becomes /a/.
    if (!fs::is_directory((fs::absolute(request.PackageFile) / "..").lexically_normal(), error))
      throw std::runtime_error("La carpeta no existe");
  } catch (const std::exception& failure) {
    Dialogs().ShowError("<ERROR:" + Text("IDS_9") + ">\r\n" + failure.what());
    // The document is destroyed as the exception leaves this function, so the host has to let go
    // of it first.
    if (document) request.Host->Release(*document);
    throw;
  }
  return document;
}

std::unique_ptr<album::TDocument> ApplicationFacade::CreateDocumentView(
    const std::string& defName, IDocumentHost& host,
    const persist::TPersists::TErrorEvent& onLoadError, bool imagesStayInStore,
    const fs::path& packageFile) {
  // The fields are filled by position; the literal true marks a new project.
  auto document = BuildDocumentView(
      {defName, &host, onLoadError, true, imagesStayInStore, fs::path(), packageFile});
  if (document) document->SetUntitled(true);
  return document;
}

// False means that the user declined to overwrite; a failed save throws instead. The store info is
// a copy, so clearing its thumbnail does not touch the caller's.
bool ApplicationFacade::SaveProject(album::TDocument& document, const fs::path& target,
                                    persist::TProjectStoreInfo info, bool copyFirst) {
  const bool overwrite = TargetExists(target);
  if (overwrite) {
    if (!Dialogs().AskYesNo(Text("IDS_10"))) return false;
    info.MainThumb = nullptr;
  }
  DoSaveProject(document, target, info, copyFirst, overwrite);
  return true;
}

void ApplicationFacade::DoSaveProject(album::TDocument& document, const fs::path& target,
                                      const persist::TProjectStoreInfo& info, bool copyFirst,
                                      bool overwrite) {
  ShowProgressText(Text("IDS_11"));
  ProgressView().ProcessMessages();
  // This relay does not pass the abort flag on, so it stays as the manager set it.
  HookProgress([](ApplicationFacade& facade, uint8_t code, bool&, int64_t done, int64_t total) {
    facade.SaveProgress(code, done, total);
  });
  try {
    SaveDocument(document, target, info, copyFirst, overwrite);
  } catch (...) {
    // The same cleanup as after success; without it the window would stay open and later package
    // reports would go to the save relay. The document's flags are left alone, so an untitled
    // document stays untitled.
    ProgressView().Hide();
    HookPackageProgress();
    throw;
  }
  ProgressView().Hide();
  HookPackageProgress();
  document.SetLoaded(true);
  document.SetUntitled(false);
}

void ApplicationFacade::ShowProgressText(const std::string& text) {
  IProgressView& view = ProgressView();
  view.SetTitle(text);
  if (view.Visible())
    view.Refresh();
  else
    view.Show();
  view.ProcessMessages();
}

// The slot belongs to a shared manager that can outlive this facade. The callback therefore holds
// only a weak reference and does nothing once the facade is gone. Setting it replaces the previous
// hook, even that of another facade.
void ApplicationFacade::HookProgress(TProgressRelay relay) {
  Persistence().OnProgress = [alive = std::weak_ptr<ApplicationFacade*>(FAlive), relay](
                                 uint8_t code, bool& abort, int64_t done, int64_t total) {
    if (const std::shared_ptr<ApplicationFacade*> facade = alive.lock())
      relay(**facade, code, abort, done, total);
  };
}

void ApplicationFacade::HookPackageProgress() {
  HookProgress([](ApplicationFacade& facade, uint8_t code, bool& abort, int64_t done,
                  int64_t total) { facade.PackageProgress(code, abort, done, total); });
}

// Adds the number and "%)", so the translated text has to bring the opening bracket itself.
void ApplicationFacade::ShowPercentText(std::string_view key, int64_t done, int64_t total) {
  ShowProgressText(DataModuleTexts().GetText(key) + std::to_string(ProgressPercent(done, total)) +
                   "%)");
}

// The range is set before the position, so that a view which limits the position to its range does
// not apply the previous stage's range. The bar takes raw counts, not percents.
void ApplicationFacade::SetBar(int64_t done, int64_t total) {
  IProgressView& view = ProgressView();
  view.SetMin(0);
  view.SetMax(total);
  view.SetPosition(done);
}

void ApplicationFacade::PackageProgress(uint8_t code, bool& abort, int64_t done, int64_t total) {
  abort = false;
  if (code == 0) {
    // A total of zero moves only the bar and leaves the title as it was.
    if (total == 0)
      ProgressView().SetPosition(100);
    else
      ShowProgressText(DataModuleTexts().GetText("IDS_4") +
                       FormatCounts(DataModuleTexts().GetText("IDS_5"), {done, total}));
  } else if (code == 1) {
    // The count may run past the total, and the bar then starts over: 250 of 100 shows 50, and 100
    // of 100 shows 0. The test avoids a division by zero.
    SetBar(total > 0 ? done % total : done, total);
  } else if (const std::string_view key = PercentKeyOf(code); !key.empty()) {
    ShowPercentText(key, done, total);
    SetBar(done, total);
  }
}

void ApplicationFacade::SaveProgress(uint8_t code, int64_t done, int64_t total) {
  // This stage shows no percentage, so the bar just goes back to the start.
  if (code == persist::TPersistManager::kStageMainThumb) {
    ShowProgressText(DataModuleTexts().GetText("IDS_19"));
    ProgressView().SetPosition(0);
  } else if (const std::string_view key = SaveKeyOf(code); !key.empty()) {
    ShowPercentText(key, done, total);
    SetBar(done, total);
  }
}

}  // namespace editor
