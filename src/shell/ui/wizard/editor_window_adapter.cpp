/*
 * Connects the wizard to the album editor, passing each call on either to the window's model or to
 * the single application facade. The window is built by the first call that needs it, and
 * MakeWindow then ties its events to the callbacks held here. SetProduct and the chosen product go
 * through the facade and need no window. The load request is filled in steps by SetResourceUrls
 * and SetProject, and OpenProject then starts the model on it.
 */
#include "shell/ui/wizard/editor_window_adapter.h"

#include <QApplication>
#include <QWidget>

#include "editor/facade/application_facade_he.h"
#include "editor/ui/window/form_doc_he2.h"
#include "editor/ui/window/qt_facade_dialogs.h"
#include "editor/ui/window/qt_progress_view.h"
#include "foundation/settings/connect_settings.h"
#include "foundation/settings/mru.h"
#include "foundation/ui/desktop_web_browser.h"
#include "packages/package.h"
#include "shell/catalogue/album.h"
#include "shell/projects/project_shortcuts.h"
#include "shell/selection/customer_area_link.h"
#include "shell/ui/order/album_pdf.h"
#include "shell/ui/order/qt_purchase_confirmation.h"

namespace shell {

namespace {

// Converts the shell's variant to the editor's: the assignment through the base reference copies
// the part both types share, the lines below the rest. A field added to the shell's type reaches
// the editor only when it is copied here too.
editor::TProductVariant VariantOf(const TSubAlbum& variant) {
  editor::TProductVariant result;
  static_cast<foundation::TSubAlbum&>(result) = variant;
  result.ProductCode = variant.ProductCode;
  result.Description = variant.Description;
  result.Price = variant.Price;
  result.VatPercent = variant.VatPercent;
  result.ProductId = variant.ProductId;
  result.TemplateFileName = variant.TemplateFileName;
  result.VisibleKinds = variant.VisibleKinds;
  result.OthersCaption = variant.OthersCaption;
  return result;
}

editor::ApplicationFacadeHE& Facade() { return editor::ApplicationFacadeHE::GetInstance(); }

}  // namespace

// The facade gets plain pointers to objects this adapter owns, so the destructor has to take them
// back.
TEditorWindowAdapter::TEditorWindowAdapter()
    : FProgress(std::make_unique<editor::TQtProgressView>()),
      FDialogs(std::make_unique<editor::TQtFacadeDialogs>()),
      FConfirmation(std::make_unique<TQtPurchaseConfirmation>()) {
  Facade().SetProgressView(FProgress.get());
  Facade().SetDialogs(FDialogs.get());
}

// Const getters such as OpenMode come through here as well and may build the window, which is why
// FWindow is mutable.
editor::TFormDocHE2& TEditorWindowAdapter::Window() const {
  if (!FWindow) FWindow = MakeWindow();
  return *FWindow;
}

// The callbacks capture this, which holds because the adapter owns the window and destroys it
// first. OnExit and OnManualRequest are looked up when the event comes, so they may be assigned
// after the window was made. With no OnExit set, allow keeps the value the model gave it.
std::unique_ptr<editor::TFormDocHE2> TEditorWindowAdapter::MakeWindow() const {
  auto window = std::make_unique<editor::TFormDocHE2>(Facade());
  editor::TEditorWindowModel& model = window->Model();
  model.SetPurchaseConfirmation(FConfirmation.get());
  model.OnExit = [this](int code, bool& allow) {
    if (OnExit) OnExit(code, allow);
  };
  model.OnTerminate = [] { QApplication::quit(); };
  model.OnSelectProduct = [this] {
    // Until SetProductSelection has been called there is no window to show, and the request does
    // nothing.
    if (!FProductSelection) return;
    FProductSelection->show();
    FProductSelection->raise();
    FProductSelection->activateWindow();
  };
  model.OnSaved = [](const std::filesystem::path& file) {
    // The recent list receives the project's folder, not the file: saving /a/b/album.x adds /a/b.
    foundation::TMRU::GetInstance(TProjectShortcuts::MruFile(packages::TPackage::GetTempDir()))
        .Add(false, file.parent_path().string());
  };
  window->OnUserGuide = [this] {
    if (OnManualRequest) OnManualRequest();
  };
  window->OnCustomerArea = [] {
    foundation::TDesktopWebBrowser().OpenUrl(
        TCustomerAreaLink::Address(TCustomerAreaLink::ForInstallation(false)));
  };
  return window;
}

TEditorWindowAdapter::~TEditorWindowAdapter() {
  // The window goes first, while the facade, the views and the purchase confirmation its model
  // points to still exist. The facade's pointers are cleared next, before the members they point
  // to are destroyed.
  FWindow.reset();
  Facade().SetProgressView(nullptr);
  Facade().SetDialogs(nullptr);
}

void TEditorWindowAdapter::SetResourceUrls(const TResourceUrls& urls) {
  // The request is read, changed in one field and set back, so whatever SetProject stored in it
  // stays, and the other way round.
  editor::TLoadRequest request = Window().Model().Request();
  request.CollectionPages = urls;
  Window().Model().SetRequest(request);
}

void TEditorWindowAdapter::SetResourceTabs(const TDistributorSwitches& switches) {
  Window().SetResourceTabs(switches.Cliparts, switches.Frames, switches.Masks, switches.Shapes);
}

void TEditorWindowAdapter::SetProduct(const TAlbum& album, const TSubAlbum& variant) {
  editor::TProductSelection selection;
  selection.ProductName = album.Name;
  for (const auto& each : album.Variants) selection.Variants.push_back(VariantOf(*each));
  // Chosen is a converted copy of its own, not a reference into Variants; the variant passed need
  // not be one of the album's.
  selection.Chosen = VariantOf(variant);
  Facade().SetProduct(std::move(selection));
}

std::string TEditorWindowAdapter::ChosenProductId() const { return Facade().GetProducerId(); }

std::string TEditorWindowAdapter::ChosenProductCode() const {
  return Facade().GetProduct().Chosen.ProductCode;
}

void TEditorWindowAdapter::SetProject(const std::filesystem::path& file,
                                      const std::string& productId, const std::string& productCode,
                                      TEditorOpenMode mode) {
  editor::TLoadRequest request = Window().Model().Request();
  // The mode is carried over by its number, and OpenMode casts it back, so TEditorOpenMode and
  // editor::TLoadKind must keep equal values for equal meanings.
  request.Kind = static_cast<editor::TLoadKind>(mode);
  request.File = file;
  request.ProductId = productId;
  request.ProductCode = productCode;
  // This is the ProductId of the connection settings, read anew on each call, and not the
  // productId argument.
  request.EditionCode = foundation::TConnectSettings::Read().ProductId;
  Window().Model().SetRequest(request);
}

TEditorOpenMode TEditorWindowAdapter::OpenMode() const {
  return static_cast<TEditorOpenMode>(Window().Model().Request().Kind);
}

void TEditorWindowAdapter::OpenProject(bool batchMode, const std::filesystem::path& templatesDir) {
  Window().Model().OpenProject(batchMode, templatesDir);
}

bool TEditorWindowAdapter::ProjectFileExists(const std::filesystem::path& templatesDir,
                                             const std::filesystem::path& file, bool batchMode) {
  // The search works on its own copy of the folder; the caller's templatesDir stays as it was.
  std::filesystem::path folder = templatesDir;
  return editor::ApplicationFacadeHE::FindProjectFile(file, folder, batchMode);
}

void TEditorWindowAdapter::BringToFront() {
  Window().raise();
  Window().activateWindow();
}

void TEditorWindowAdapter::Hide() { Window().hide(); }

void TEditorWindowAdapter::CloseDocument() { Window().Model().CloseDocument(); }

std::filesystem::path TEditorWindowAdapter::CurrentProjectFile() const {
  return Window().Model().CurrentFile();
}

bool TEditorWindowAdapter::CopiedFirst() const { return Window().Model().CopiedFirst(); }

void TEditorWindowAdapter::WritePdf(const std::filesystem::path& file) {
  album::TDocument* document = Facade().GetDocument();
  // Without an open document nothing is written, and the caller gets the exception instead of an
  // empty PDF.
  if (document == nullptr) throw std::runtime_error("No album is open");
  TAlbumPdf::Write(*document, file);
}

}  // namespace shell
