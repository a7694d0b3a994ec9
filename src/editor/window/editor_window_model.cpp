/*
 * Opens a template or a saved project into the editor window, prepares its album for editing and
 * closes it again. LoadProject chooses the way by the kind of request; both ways clear the work
 * folder, open the file through the facade and meet in BindDocument, whose steps depend on their
 * order. A failed opening is shown to the user and mailed, and then leaves through StartBack,
 * whose timer leads to CloseAndExit. FCurrentFile, set between opening and binding, decides how
 * version and thumbnails are obtained. The methods at the end answer the save reminder from the
 * state of the view and the album.
 */
#include "editor/window/editor_window_model.h"

#include "album/document/document.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"
#include "editor/facade/progress_view.h"
#include "editor/window/composition_templates.h"
#include "editor/window/editor_prompts.h"
#include "editor/window/editor_window_view.h"
#include "editor/window/project_kinds.h"
#include "editor/window/save_alert.h"
#include "foundation/settings/app_folders.h"
#include "foundation/settings/data_module.h"
#include "foundation/util/folder_helpers.h"
#include "foundation/util/util.h"
#include "packages/package.h"
#include "packages/project_package.h"
#include "packages/resource_package.h"
#include "packages/template_package.h"
#include "persist/persist_manager.h"
#include "platform/unhandled.h"

namespace editor {

namespace fs = std::filesystem;

namespace {

constexpr uint16_t kAcceptedDropKinds = 1942;
constexpr const char* kCrLf = "\r\n";

void SendEditorMail(const std::string& text) { packages::SendLogMail("31", text); }

// Stands in wherever FTemplatesFolder is empty: when a project is opened and when a failed
// template's origin is checked.
fs::path DefaultTemplatesFolder() {
  return foundation::TAppFolders::ExecutableDir() / ".." / ".templates" / "albumes";
}

// A folder that cannot be opened yields no entries and so gives false, which makes BindDocument
// mark the album as modified.
bool HasFontsFile(const fs::path& folder) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    if (TProjectKinds::SameName(entry.path().filename().string(), "FONTS.DAT")) return true;
  return false;
}

}  // namespace

TEditorWindowModel::TEditorWindowModel(ApplicationFacadeHE& facade, IEditorWindowView& view,
                                       IEditorPrompts& prompts, TSaveReminder::TClock clock)
    : FFacade(facade),
      FView(view),
      FPrompts(prompts),
      FTexts(
          "TFormDocHE2",
          {
              {"IDS_0", "Generando miniaturas"},
              {"IDS_3", "Sin título"},
              {"IDS_4", "La plantilla del producto parece dañada y no se puede abrir."},
              {"IDS_5", "Debe descargarse de nuevo el producto"},
              {"IDS_14", "El fichero parece dañado y no se puede abrir."},
              {"IDS_15", "Error:"},
              {"IDS_28",
               "No se puede leer una de las imágenes. Compruebe que se tiene acceso al proyecto."},
              {"IDS_29", "¿Desea reintentar el acceso al fichero?"},
              {"IDS_30", "Una de las imágenes no se pudo leer correctamente: "},
              {"IDS_31", "Error al aplicar una máscara. Compruebe el documento resultante."},
              {"IDS_32", "Error al aplicar un efecto. Compruebe el documento resultante."},
              {"IDS_36", "Las miniaturas de las páginas no se pudieron cargar correctamente"},
              {"IDS_38", "Se ha encontrado un clipart erróneo en la página "},
              {"IDS_39", "El clipart ha sido eliminado"},
              {"IDS_40", "Se ha encontrado una forma errónea en la página "},
              {"IDS_41", "El objecto ha sido eliminado"},
              {"IDS_42", "El proyecto contiene errores y algunas imágenes no se han podido leer"},
              {"IDS_47", "Abriendo álbum"},
              {"IDS_53",
               "Antes de encargar se guardaran los últimos cambios realizados sobre el proyecto"},
              {"IDS_54", "¿Desea continuar?"},
              {"IDS_55", "El proyecto ha cambiado ¿desea guardar cambios?"},
              {"IDS_56",
               "El proyecto actual parece dañado y no contiene el número de páginas esperado"},
              {"IDS_57",
               "A continuación se intentará su reparación creando páginas en blanco al final "
               "del libro."},
              {"IDS_58", "Compruebe el resultado."},
              {"IDS_68", "El archivo es de solo lectura. Debe guardarse con un nuevo nombre."},
              {"IDS_69", "No se pudo borrar "},
              {"IDS_70", "Generando fichero"},
              {"IDS_71", "No se pudo escribir en "},
              {"IDS_74", "Abriendo proyecto"},
              {"IDS_75", "No se pudo modificar "},
              {"IDS_78", "No se pudo guardar el proyecto."},
              {"IDS_79", "Compruebe que dispone de espacio suficiente en el disco destino. (#e0)"},
              {"IDS_81", "Compruebe que dispone de espacio suficiente en el disco destino (#e1)."},
              {"IDS_82", "Saveascomp error:"},
              {"IDS_84", "Compruebe que dispone de espacio suficiente en el disco destino (#e2)."},
              {"IDS_152", "\\Mis proyectos "},
              {"IDS_153", "El directorio destino no es válido"},
              {"IDS_154", "El nombre de fichero no es válido"},
              {"IDS_157", "No CDs!"},
              {"IDS_158", "El nombre del archivo no es válido"},
              {"IDS_159", "No se puede crear el archivo"},
              {"IDS_160", "El fichero \"%s\" ya existe, ¿Desea sobreescribirlo?"},
          }),
      FNotices(prompts, view, [this](std::string_view key) { return Text(key); }),
      FReminder(*this, std::move(clock)),
      FBackTimer(platform::CreateTimer()) {
  // The timer stays off until StartBack enables it, and BackTick turns it off again.
  FBackTimer->SetEnabled(false);
  FBackTimer->SetInterval(kBackTimerMs);
  FBackTimer->OnTimer = [this] { BackTick(); };
}

TEditorWindowModel::~TEditorWindowModel() = default;

// The language is read at each call, so a text follows the language in use at that moment. It is
// set on a copy because this method is const and leaves FTexts as it is.
std::string TEditorWindowModel::Text(std::string_view key) const {
  foundation::TTranslator texts = FTexts;
  texts.SetActiveLanguage(foundation::TDataModule1::GetInstance().LangIndex);
  return texts.GetText(key);
}

// Without a handler the text goes to SendEditorMail. The explicit conversion gives both sides of
// the conditional the same type.
void TEditorWindowModel::Mail(const std::string& text) const {
  (OnDiagnosticMail ? OnDiagnosticMail : TDiagnosticMail(SendEditorMail))(text);
}

std::string TEditorWindowModel::ProductText() const {
  return "    [" + FFacade.GetProduct().Chosen.Description + "]";
}

void TEditorWindowModel::ShowTitle() { FView.SetTitle(" " + FProjectName, ProductText()); }

// FRequest must already hold the kind and the file, as only the batch flag and the folder are
// taken here. An empty folder stands for the default one.
void TEditorWindowModel::OpenProject(bool batchMode, const fs::path& templatesFolder) {
  FBatchMode = batchMode;
  FTemplatesFolder = templatesFolder;
  LoadProject();
}

void TEditorWindowModel::LoadProject() {
  // Going back is the outcome until CloseAndExit stores another code.
  FExitCode = kExitBack;
  if (FRequest.Kind == TLoadKind::SavedProject) {
    const std::string path = FRequest.File.string();
    // A path on a network share, which starts with two backslashes, keeps one of them as a mark: a
    // file with the stem Boda is titled \Boda from a share and Boda from a local disk.
    FProjectName = (path.starts_with("\\\\") ? "\\" : "") + FRequest.File.stem().string();
    try {
      OpenSavedProject(FRequest.File);
      // Reached only when the project has opened, so a failed one is never followed by save
      // reminders.
      FReminder.Start();
    } catch (const std::exception& error) {
      FPrompts.ShowError(Text("IDS_14") + kCrLf + Text("IDS_15") + error.what());
      Mail(error.what());
      // This only arms the timer. The title and the window still follow below, and BackTick closes
      // them later.
      StartBack();
    }
    ShowTitle();
    FView.ShowWindow();
    return;
  }
  FProjectName = Text("IDS_3");
  int32_t errorCode = 0;
  if (!OpenTemplateIntoEditor(FRequest.File, errorCode)) {
    TemplateFailed(errorCode);
    return;
  }
  // Without the wizards' windows an automatic album opens as one built by hand.
  if (FRequest.Kind == TLoadKind::AutomaticAlbum && FCompositionWindows && FFacade.GetDocument()) {
    // The wizards' way returns before the reminder is started and the window shown below.
    ShowTitle();
    RunComposition(*FFacade.GetDocument());
    return;
  }
  FReminder.Start();
  ShowTitle();
  FView.ShowWindow();
  FView.ProcessMessages();
}

// Reports failure by its result instead of an exception: a std::exception from opening or binding
// is mailed and becomes kTemplateErrorCode with false. On success errorCode is left untouched. The
// progress is hidden in both cases.
bool TEditorWindowModel::OpenTemplateIntoEditor(const fs::path& templateFile, int32_t& errorCode) {
  IProgressView& progress = FFacade.ProgressView();
  FFacade.ShowProgressText(Text("IDS_47"));
  bool opened = true;
  try {
    PrepareWorkFolders();
    const TCoverGrowth growth = FFacade.OpenTemplate(templateFile, &FView.DocumentHost(), nullptr);
    // Has to precede BindDocument, which reads FCurrentFile to find the template version and the
    // source of the thumbnails.
    FCurrentFile = templateFile;
    if (FFacade.GetDocument()) BindDocument(growth);
  } catch (const std::exception& error) {
    Mail(std::string("unpack plantilla error 333:") + error.what());
    errorCode = kTemplateErrorCode;
    opened = false;
  }
  progress.Hide();
  FView.ProcessMessages();
  return opened;
}

// Unlike the opening of a template, this lets errors through: the catch only hides the progress
// before LoadProject shows the message.
void TEditorWindowModel::OpenSavedProject(const fs::path& projectFile) {
  IProgressView& progress = FFacade.ProgressView();
  FFacade.ShowProgressText(Text("IDS_74"));
  try {
    const fs::path templates =
        FTemplatesFolder.empty() ? DefaultTemplatesFolder() : FTemplatesFolder;
    PrepareWorkFolders();
    int32_t resultCode = 0;
    const TCoverGrowth growth =
        FFacade.OpenProject(projectFile, templates, FBatchMode, FView.DocumentHost(),
                            FNotices.LoadErrorHandler(), resultCode);
    FCurrentFile = projectFile;
    BindDocument(growth);
  } catch (...) {
    progress.Hide();
    throw;
  }
  progress.Hide();
}

// Empties the temporary folder before anything is unpacked. If the folder is still there after the
// deletion, a newly named subfolder becomes the work folder, so that what was left behind does not
// mix with the new files. Without a temporary folder there is nothing to do.
void TEditorWindowModel::PrepareWorkFolders() {
  const fs::path temp = packages::TPackage::GetTempDir();
  std::error_code error;
  if (!fs::exists(temp, error)) return;
  foundation::ForceDeleteFolder(temp);
  if (fs::exists(temp, error))
    packages::TPackage::SetWorkDir(temp / foundation::TUtil::NewGuidString());
}

// Takes the opened album from raw to ready for editing. The notices come first, corrections to
// pages and shapes come before the thumbnails, and the undo list is cleared last. Without a
// document it does nothing.
void TEditorWindowModel::BindDocument(const TCoverGrowth& growth) {
  album::TDocument* document = FFacade.GetDocument();
  if (!document) return;
  // Must come before any rendering: an effect that fails while the thumbnails are drawn is noticed
  // only through this binding, and EffectFailed is asked for further down.
  FNotices.Bind(*document);
  document->SetCoverGrowth(growth.BasePageNumber, growth.ExtraCoverWidthPerPage,
                           growth.BaseCoverWidth);
  FView.SetPageNavigationVisible(document->GetPageCount() > 1);
  document->SetShowPageNumbers(document->PageNumberPosition());
  FPages.ClearImages();
  document->SetAcceptedDropKinds(kAcceptedDropKinds);
  if (OnDocumentBound) OnDocumentBound(*document);
  document->SetConvertExtensions({".BMP", ".TIF", ".PNG"});
  ApplyTemplateVersion(*document);
  FPages.SetDocument(document);
  // A product with 0 pages leaves the album's count alone. Otherwise any difference is settled,
  // more pages or fewer: 38 editable pages against a product of 40 lead to SetPageCount(40). It is
  // done before the thumbnails, so that they match the final pages.
  const int pages = FFacade.GetProduct().Chosen.Pages;
  if (pages > 0 && document->GetEditablePageCount() != pages)
    document->SetPageCount(pages, nullptr, true);
  if (document->GetPageCount() > 0) document->SetCurrentPage(0);
  ShowAlbumKind(*document);
  // Broken shapes go before the thumbnails are made, so that newly drawn ones do not include them.
  RemoveBrokenResources();
  LoadPageThumbnails();
  // Effects fail as the pages are first rendered.
  if (FNotices.EffectFailed() || !HasFontsFile(document->WorkFolder())) document->SetModified(true);
  if (FPages.ItemCount() > 0) FPages.Click(0);
  // Only a template package with an index can serve template requests; without one the document's
  // handlers are not set here.
  if (const packages::TNVT* templatePackage = FFacade.GetTemplatePackage();
      templatePackage && templatePackage->Index)
    TCompositionTemplates::Attach(*document, templatePackage->Index,
                                  templatePackage->GetTemplatesDir());
  // Comes last, so that the user cannot undo the steps of the preparation itself.
  document->ClearUndo();
}

// The first matching case decides. An album archive hides the save button and takes the version of
// the template package, an old project hides it and keeps version 1, another project reads the
// version from its own file, and a template opened alone uses its package. The project is tested
// first because a template package may be present beside it. Where no case supplies a version, 1
// remains.
void TEditorWindowModel::ApplyTemplateVersion(album::TDocument& document) {
  const packages::TNVC* project = FFacade.GetProjectPackage();
  const packages::TNVT* templatePackage = FFacade.GetTemplatePackage();
  bool saveVisible = true;
  int32_t version = 1;
  if (project && TProjectKinds::IsAlbumArchive(FCurrentFile)) {
    saveVisible = false;
    if (templatePackage) version = packages::TNVT::ReadPackageVersion(templatePackage->PackageFile);
  } else if (project && TProjectKinds::IsOldProject(FCurrentFile)) {
    saveVisible = false;
  } else if (project) {
    version = packages::TNVC::ReadTemplateVersion(FCurrentFile);
  } else if (templatePackage) {
    version = packages::TNVT::ReadPackageVersion(templatePackage->PackageFile);
  }
  FView.SetSaveButtonVisible(saveVisible);
  document.SetTemplateVersion(version);
}

void TEditorWindowModel::ShowAlbumKind(album::TDocument& document) {
  // An album without editable pages leaves the book commands as they were. Otherwise a cover as
  // page 0 is what makes it a book.
  if (document.GetEditablePageCount() == 0) return;
  album::TPage* first = document.GetPage(0);
  const bool book = first && first->IsCover();
  FView.SetBookCommandsVisible(book);
  if (!book) return;
  // The cover's texts stay upright.
  for (int i = 0; i < first->GetShapeCount(); ++i) {
    engine::TdtpShape* shape = first->GetShapes(i);
    if (dynamic_cast<album::TMemoShape*>(shape) || dynamic_cast<album::TTextShape*>(shape))
      shape->SetAllowRotate(false);
  }
}

// A project store brings its thumbnails along, so they are extracted instead of rendered; for
// everything else they are drawn from the pages. A failure in an open project costs only the
// thumbnails and a message. For a template the exception goes on to OpenTemplateIntoEditor, which
// then treats the whole opening as failed.
void TEditorWindowModel::LoadPageThumbnails() {
  const bool projectOpen = FFacade.GetProjectPackage() != nullptr;
  try {
    if (projectOpen && TProjectKinds::IsProjectStore(FCurrentFile)) {
      const persist::TProjectThumbs thumbs =
          persist::TPersistManager::GetInstance().ExtractProjectThumbs(FCurrentFile);
      FPages.LoadThumbnailsFromFolder(thumbs.ThumbsFolder, {});
      return;
    }
    FFacade.ShowProgressText(Text("IDS_0"));
    FPages.RefreshThumbnails(0, {});
    FFacade.ProgressView().Hide();
  } catch (const std::exception&) {
    FFacade.ProgressView().Hide();
    if (!projectOpen) throw;
    FPrompts.ShowError(Text("IDS_36"));
  }
}

// Runs only with a project package; an album opened from a template alone is not searched.
void TEditorWindowModel::RemoveBrokenResources() {
  if (FFacade.GetDocument() && FFacade.GetProjectPackage())
    FNotices.RemoveBrokenResources(*FFacade.GetDocument());
}

// Decides whether TemplateFailed may delete the file. The folders are compared as places on the
// disk, not as text, because the default folder's path contains ".." and would differ from a plain
// spelling of the same place. If the comparison fails, the result is false and the file is kept.
bool TEditorWindowModel::IsDownloadedTemplate(const fs::path& file) const {
  if (FBatchMode) return false;
  const fs::path folder = FTemplatesFolder.empty() ? DefaultTemplatesFolder() : FTemplatesFolder;
  std::error_code error;
  return fs::equivalent(fs::absolute(file).parent_path(), folder, error);
}

void TEditorWindowModel::TemplateFailed(int32_t errorCode) {
  FPrompts.ShowError(Text("IDS_4") + kCrLf + Text("IDS_5"));
  Mail("Plantilla " + FRequest.File.string() + " nvt unpack error:" + std::to_string(errorCode));
  std::error_code error;
  // A template of the batch input or of any folder but the downloads is the customer's only copy.
  if (IsDownloadedTemplate(FRequest.File)) fs::remove(FRequest.File, error);
  // The user's folder named after the file's stem goes in every case, even when the template file
  // itself is kept: for the stem Boda, the folder Boda.
  foundation::ForceDeleteFolder(packages::TNVT::GetUserTemplatesDir() / FRequest.File.stem());
  StartBack();
}

// Leaving through the timer lets LoadProject finish its own steps before the document is closed
// under it.
void TEditorWindowModel::StartBack() { FBackTimer->SetEnabled(true); }

void TEditorWindowModel::BackTick() {
  // Turned off first, so that one StartBack leads to one exit even if closing takes longer than
  // the interval.
  FBackTimer->SetEnabled(false);
  CloseAndExit(kExitBack);
}

// The document is closed before the window is hidden, and FExitCode is stored before OnExit runs,
// so that it already agrees with the code passed to the handler.
void TEditorWindowModel::CloseAndExit(int code) {
  CloseDocument();
  FView.HideWindow();
  FExitCode = code;
  bool allow = true;
  if (OnExit) OnExit(code, allow);
}

// Lets go of the album from the outside in. The reminder stops before its album disappears, the
// page list drops its pointer, and OnDocumentClosing runs while the document still exists; only
// then does the facade close the project. The temporary folder comes last, and if its deletion
// throws, later work moves to a newly named subfolder.
void TEditorWindowModel::CloseDocument() {
  FReminder.Stop();
  FPages.SetDocument(nullptr);
  if (FFacade.GetDocument() && OnDocumentClosing) OnDocumentClosing(*FFacade.GetDocument());
  FFacade.CloseProject();
  try {
    album::TDocument::DeletePackageTempDir();
  } catch (const std::exception&) {
    packages::TPackage::SetWorkDir(packages::TPackage::GetTempDir() /
                                   foundation::TUtil::NewGuidString());
  }
}

// --- the reminder's questions ---

bool TEditorWindowModel::ReminderBlocked() const {
  // Any one of these holds the reminder back: a busy or disabled window, its option unchecked, or
  // no album to save.
  return FView.Busy() || !FView.WindowEnabled() || !FView.ReminderChecked() ||
         !FFacade.GetDocument();
}

bool TEditorWindowModel::ApplicationActive() const { return FView.ApplicationActive(); }

bool TEditorWindowModel::AlbumModified() const {
  // Without an album there is nothing to save, so the answer is false and not an error.
  return FFacade.GetDocument() && FFacade.GetDocument()->Modified();
}

bool TEditorWindowModel::AlertMayShow() const { return FView.SaveAlert().MustShow(); }

bool TEditorWindowModel::AlertVisible() const { return FView.SaveAlert().Visible(); }

bool TEditorWindowModel::AskSaveNow() { return FView.SaveAlert().AskSaveNow(); }

void TEditorWindowModel::SaveNow() {
  // Pending window messages are handled before the save begins. The save itself is the same
  // SaveCommand, run through RunGuarded under the name given.
  FView.ProcessMessages();
  platform::RunGuarded("TFormDocHE2.Guardar", [this] { SaveCommand(); });
}

}  // namespace editor
