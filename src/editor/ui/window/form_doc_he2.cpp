/*
 * Assembles the editor window and connects it to the model that runs it. The panels, menu and
 * toolbar are built first, then the objects that work on them, and last the callbacks between
 * these. User commands go through Command to FModel, which acts back on the window through the
 * methods in the second half. When the model binds an album, OnDocumentBound hands it to the
 * property editor, the resource tabs and FView; OnDocumentClosing takes it away from them again.
 */
#include "editor/ui/window/form_doc_he2.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "album/document/document.h"
#include "editor/ui/composition/qt_composition_windows.h"
#include "editor/ui/pages/page_list_view.h"
#include "editor/ui/properties/frame_bitmap_he.h"
#include "editor/ui/resources/options_tab.h"
#include "editor/ui/resources/resource_tabs_panel.h"
#include "editor/ui/window/editor_view_controls.h"
#include "editor/ui/window/explorer_dock.h"
#include "editor/ui/window/frm_alerta_grava.h"
#include "editor/ui/window/qt_document_host.h"
#include "editor/ui/window/qt_editor_prompts.h"
#include "editor/ui/window/wheel_router.h"
#include "editor/ui/window/window_pictures.h"
#include "foundation/settings/settings.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/row_tab_widget.h"
#include "platform/unhandled.h"
#include "sources/explorer/frame_explorer_imas2.h"
#include "sources/ui/thumbnail_view.h"
#include "sources/websearch/facebook_mode.h"

namespace editor {

// The order of the steps is binding. BuildPanels comes first because nearly everything after it
// dereferences a panel, the model needs FPrompts, and the composition windows need both the model
// and the explorer of the resource tabs.
TFormDocHE2::TFormDocHE2(ApplicationFacadeHE& facade, const std::vector<std::string>& arguments)
    : FPrompts(std::make_unique<TQtEditorPrompts>()) {
  setObjectName(QStringLiteral("FormDocHE2"));
  BuildPanels();
  FResourceTabs = std::make_unique<TResourceTabsPanel>(*FResources, facade, *this,
                                                       sources::IsFacebookMode(arguments));
  // Built before FView, so "Archivo", "Area de cliente" and "Ayuda" stand ahead of the menus that
  // FView appends to the same bar. The same holds for the toolbar, where the zoom and undo buttons
  // follow these.
  BuildMenu();
  BuildToolbar();
  FHost = std::make_unique<TQtDocumentHost>(*FDocumentPanel);
  FModel = std::make_unique<TEditorWindowModel>(facade, *this, *FPrompts);
  FCompositionWindows =
      std::make_unique<TQtCompositionWindows>(*FModel, facade, *this, FResourceTabs->Explorer());
  // The composition windows take the model in their constructor, so the model can only learn of
  // them afterwards.
  FModel->SetCompositionWindows(FCompositionWindows.get());
  FPageList->SetPages(&FModel->Pages());
  FView = new TEditorViewControls(*this, *FNavigation, *FToolbar, *FDocumentPanel, *FPageList,
                                  FModel->Pages());
  // The preview button is connected here and not in BuildToolbar, because its handler needs FView.
  connect(FPreviewButton, &QPushButton::clicked, this, [this] { FView->ShowPreview(); });
  FResourceTabs->OnPagesChanged = [this] { FView->PagesChanged(); };
  FResourceTabs->Options().OnTitle = [this](const std::string& name, const std::string& product) {
    SetTitle(name, product);
  };
  FView->HookOrganiser(*FMaximize);
  FExplorerDock = std::make_unique<TExplorerDock>(*FResources, *FPhotos, FResourceTabs->Explorer());
  FView->SetExplorerDock(*FExplorerDock);
  // The cast relies on BuildPanels having made a QSplitter the central widget.
  FView->WatchRollingPanels(*static_cast<QSplitter*>(centralWidget()),
                            {FResources, FPhotos, FEdition});
  new TWheelRouter(*this, [this] { return WheelBrowsers(); });
  HostPropertyEditor();
  TWindowPictures::Apply(*this, *FResources);
  // Placing the explorer may have brought its tab to the front, so the first tab is selected at
  // the very end.
  FResources->setCurrentIndex(0);
}

// Starts at 1 to leave out the program's own name: "editor", "a.dat" gives just "a.dat".
std::vector<std::string> TFormDocHE2::ProgramArguments() {
  std::vector<std::string> arguments;
  const QStringList all = QCoreApplication::arguments();
  for (qsizetype i = 1; i < all.size(); ++i) arguments.push_back(all[i].toStdString());
  return arguments;
}

// This work belongs in the body, while FView and FResourceTabs, which OnDocumentClosing uses,
// still exist.
TFormDocHE2::~TFormDocHE2() {
  // The window goes with the program: the explorer keeps how the user left it.
  platform::RunGuarded("TFormDocHE2.Destroy", [this] { FResourceTabs->Explorer().SaveSettings(); });
  // The album must not outlive the panel that shows it.
  platform::RunGuarded("TFormDocHE2.Destroy", [this] { FModel->CloseDocument(); });
  // The page list is a child widget and is deleted after the members, so it outlives FModel and
  // must not keep a pointer to the model's pages.
  FPageList->SetPages(nullptr);
}

// Sets the two callbacks that give an album to the window's parts and take it back. Whatever
// OnDocumentBound hands out has to be withdrawn in OnDocumentClosing, or a part would keep a
// pointer to a closed album.
void TFormDocHE2::HostPropertyEditor() {
  // The pane holds the frame from the start: the first album does not unroll it.
  TFrameBitmapHE::GetPropertyEditor(FEdition);
  FModel->OnDocumentBound = [this](album::TDocument& document) {
    TFrameBitmapHE* editor = TFrameBitmapHE::GetPropertyEditor(FEdition);
    // The editor also lets go of a shape that leaves the album (an undone drop, a deletion).
    editor->SetDocument(&document);
    document.SetShapeEditor(editor);
    document.SetPropertyEditorActive(true);
    FResourceTabs->BindDocument(document, FModel->Request().Kind == TLoadKind::SavedProject,
                                FModel->ProjectName());
    FResourceTabs->StartWaiting(FModel->BatchMode(), FModel->Request().CollectionPages);
    // Bind assigns the album's page and undo callbacks outright and would replace handlers set
    // earlier. FollowPages therefore comes after it.
    FView->Bind(&document);
    FResourceTabs->FollowPages(document);
    FResourceTabs->OpenPhotoFolder();
    // The shape menu comes with the first album.
    TWindowPictures::Apply(*this, *FResources);
  };
  FModel->OnDocumentClosing = [this](album::TDocument& document) {
    // FView lets go first, which also empties the page label and makes its commands idle while the
    // rest is released.
    FView->Bind(nullptr);
    FResourceTabs->ReleaseDocument(document);
    // The shape in the property editor goes with its album.
    if (TFrameBitmapHE* editor = TFrameBitmapHE::GetInstance()) {
      // The shape is dropped before the document, so the editor does not hold a shape of an album
      // it no longer knows.
      editor->LoadShape(nullptr);
      editor->SetDocument(nullptr);
    }
  };
}

// QSplitter places children in the order in which they are created, so the sequence here fixes the
// layout from left to right: resources, photo explorer, page, property pane. The other methods
// expect these panels to exist.
void TFormDocHE2::BuildPanels() {
  auto* splitter = new QSplitter(this);
  // Many resource tabs in a narrow panel: they wrap onto rows so that none hides.
  FResources = new foundation::TRowTabWidget(splitter);
  FResources->setObjectName(QStringLiteral("pgtemplates"));
  // Made without a parent; addTab below gives it to the pager, which then owns it.
  auto* pages = new QWidget;
  pages->setObjectName(QStringLiteral("tspages"));
  auto* pageColumn = new QVBoxLayout(pages);
  FPageList = new TPageListView(pages);
  FPageList->setObjectName(QStringLiteral("lvPages"));
  pageColumn->addWidget(FPageList, 1);
  FMaximize = new QPushButton(QStringLiteral("Maximizar"), pages);
  FMaximize->setObjectName(QStringLiteral("JvXPButton1"));
  pageColumn->addWidget(FMaximize);
  FResources->addTab(pages, QStringLiteral("Páginas"));
  // The photo explorer's place beside the page when it is not in its tab.
  FPhotos = new QWidget(splitter);
  FPhotos->setObjectName(QStringLiteral("Pfotos"));
  // Stays hidden until TExplorerDock places the explorer beside the page.
  FPhotos->hide();
  auto* centre = new QWidget(splitter);
  auto* column = new QVBoxLayout(centre);
  FDocumentPanel = new QWidget(centre);
  FDocumentPanel->setObjectName(QStringLiteral("pnlDocument"));
  column->addWidget(FDocumentPanel, 1);
  FNavigation = new QWidget(centre);
  FNavigation->setObjectName(QStringLiteral("pnlNavigation"));
  column->addWidget(FNavigation);
  FEdition = new QWidget(splitter);
  FEdition->setObjectName(QStringLiteral("Edición"));
  (new QVBoxLayout(FEdition))->setContentsMargins(0, 0, 0, 0);
  // The page takes the room the panels leave.
  splitter->setStretchFactor(splitter->indexOf(centre), 1);
  setCentralWidget(splitter);
}

QAction* TFormDocHE2::MenuAction(QMenu* menu, const char* name, const QString& text) {
  QAction* action = menu->addAction(text);
  action->setObjectName(QString::fromUtf8(name));
  return action;
}

// The handlers read FModel when they are triggered. That matters because the menu is built before
// the model exists.
void TFormDocHE2::BuildMenu() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("Archivo"));
  connect(MenuAction(file, "miVolver", QStringLiteral("Volver")), &QAction::triggered, this,
          [this] { Command("TFormDocHE2.Volver", [this] { FModel->BackCommand(); }); });
  connect(MenuAction(file, "miGuardar", QStringLiteral("Guardar")), &QAction::triggered, this,
          [this] { Command("TFormDocHE2.Guardar", [this] { FModel->SaveCommand(); }); });
  connect(MenuAction(file, "miGuardarComo", QStringLiteral("Guardar como")), &QAction::triggered,
          this,
          [this] { Command("TFormDocHE2.GuardarComo", [this] { FModel->SaveAsCommand(); }); });
  connect(MenuAction(file, "miEncargar", QStringLiteral("Encargar")), &QAction::triggered, this,
          [this] { Command("TFormDocHE2.Encargar", [this] { FModel->OrderCommand(true); }); });
  // Leaving goes through close, so it ends in closeEvent and its CloseQuery like the window's own
  // close button.
  connect(MenuAction(file, "miSalir", QStringLiteral("Salir")), &QAction::triggered, this,
          &QWidget::close);
  QMenu* area = menuBar()->addMenu(QStringLiteral("Area de cliente"));
  connect(MenuAction(area, "miIr", QStringLiteral("Ir")), &QAction::triggered, this, [this] {
    Command("TFormDocHE2.Ir", [this] {
      if (OnCustomerArea) OnCustomerArea();
    });
  });
  QMenu* help = menuBar()->addMenu(QStringLiteral("Ayuda"));
  // Ticked whenever the window is built. The model reads it through ReminderChecked; the item has
  // no handler of its own.
  FReminderItem = MenuAction(help, "miRecordatorio",
                             QStringLiteral("Mostrar recordatorio de grabación del proyecto"));
  FReminderItem->setCheckable(true);
  FReminderItem->setChecked(true);
  connect(MenuAction(help, "miGuia", QStringLiteral("Guia del usuario")), &QAction::triggered, this,
          [this] {
            if (OnUserGuide) OnUserGuide();
          });
}

// Adds the button to FToolbar at once, so the order of the calls is the order on the toolbar, and
// FToolbar has to be set before the first call.
QPushButton* TFormDocHE2::ToolButton(const char* name, const QString& text) {
  auto* button = new QPushButton(text, FToolbar);
  button->setObjectName(QString::fromUtf8(name));
  FToolbar->addWidget(button);
  return button;
}

void TFormDocHE2::BuildToolbar() {
  FToolbar = addToolBar(QStringLiteral("Herramientas"));
  FToolbar->setObjectName(QStringLiteral("tbMain"));
  connect(ToolButton("Volver", QStringLiteral("Volver")), &QPushButton::clicked, this,
          [this] { Command("TFormDocHE2.Volver", [this] { FModel->BackCommand(); }); });
  FSaveButton = ToolButton("Guardar", QStringLiteral("Guardar"));
  connect(FSaveButton, &QPushButton::clicked, this,
          [this] { Command("TFormDocHE2.Guardar", [this] { FModel->SaveCommand(); }); });
  connect(ToolButton("Encargar", QStringLiteral("Encargar")), &QPushButton::clicked, this,
          [this] { Command("TFormDocHE2.Encargar", [this] { FModel->OrderCommand(true); }); });
  FPreviewButton = ToolButton("Previsualizar", QStringLiteral("Previsualizar"));
}

// Gathers the thumbnail views of the seven resource browsers, in the order listed, followed by
// those of the photo explorer. Each call searches the window afresh, so a view that has moved
// between the tab and the side panel is still found.
std::vector<QAbstractScrollArea*> TFormDocHE2::WheelBrowsers() const {
  std::vector<const sources::TFrameEntradaSingle*> frames;
  for (TBrowserKind kind :
       {TBrowserKind::Cliparts, TBrowserKind::Templates, TBrowserKind::Covers, TBrowserKind::Frames,
        TBrowserKind::Backgrounds, TBrowserKind::Shapes, TBrowserKind::Masks})
    frames.push_back(FResourceTabs->Browsers().Browser(kind));
  frames.push_back(&FResourceTabs->Explorer().FrameEntradaSingle1());
  const QList<sources::TThumbnailView*> views = findChildren<sources::TThumbnailView*>();
  std::vector<QAbstractScrollArea*> browsers;
  // Views are matched to frames by address. A frame that is null contributes nothing, and a view
  // belonging to any other frame is left out.
  for (const sources::TFrameEntradaSingle* frame : frames)
    for (sources::TThumbnailView* view : views)
      if (frame && &view->Frame() == frame) browsers.push_back(view);
  return browsers;
}

void TFormDocHE2::Command(const char* where, const std::function<void()>& command) {
  platform::RunGuarded(where, command);
}

// The one name serves both as the panel's object name and as the caption of its tab.
void TFormDocHE2::HostResourceTab(const QString& name, QWidget* panel) {
  panel->setObjectName(name);
  FResources->addTab(panel, name);
}

void TFormDocHE2::SetResourceTabs(bool cliparts, bool frames, bool masks, bool shapes) {
  FResourceTabs->SetResourceTabs(cliparts, frames, masks, shapes);
}

void TFormDocHE2::SetTitle(const std::string& name, const std::string& productText) {
  const QString version =
      QStringLiteral(" v.") + QString::fromStdString(foundation::GetAppFileVersion());
  const QString product = QString::fromStdString(productText);
  // The name gives way, not the version or the product: its middle goes, its end stays.
  const QFontMetrics metrics(font());
  // In a window 1000 wide, a version of 60 and a product of 140 leave 800 for the name. If the two
  // need more than the window has, max keeps the room at 0 instead of letting it go negative.
  const int room = std::max(
      0, width() - metrics.horizontalAdvance(version) - metrics.horizontalAdvance(product));
  // The name, with its leading space, is cut to kTitleMeasured characters before it is measured,
  // which bounds the work for a very long one. Characters past that limit are lost before the
  // middle is elided.
  const QString shown = metrics.elidedText(QString::fromStdString(" " + name).left(kTitleMeasured),
                                           Qt::ElideMiddle, room);
  setWindowTitle(version + shown + product);
}

void TFormDocHE2::ShowWindow() {
  // Without a window manager a maximised window keeps its own size: it takes the screen itself.
  if (const QScreen* shown = screen()) setGeometry(shown->availableGeometry());
  showMaximized();
}

void TFormDocHE2::SetSaveButtonVisible(bool visible) { FSaveButton->setVisible(visible); }

void TFormDocHE2::SetPageNavigationVisible(bool visible) { FNavigation->setVisible(visible); }

// Menus are hidden through their menuAction, because that action is what stands in the menu bar;
// hiding the QMenu itself would leave the entry there. FView has to exist by the time this is
// called.
void TFormDocHE2::SetBookCommandsVisible(bool visible) {
  FPreviewButton->setVisible(visible);
  FView->MovementMenu()->menuAction()->setVisible(visible);
  FView->PagesMenu()->menuAction()->setVisible(visible);
}

void TFormDocHE2::ShowPreview() { FView->ShowPreview(); }

// In Qt isVisible also depends on the parents, so this is false while the toolbar or the window is
// not shown, even if the button itself was not hidden.
bool TFormDocHE2::PreviewAvailable() const { return FPreviewButton->isVisible(); }

IDocumentHost& TFormDocHE2::DocumentHost() { return *FHost; }

// Gives nullopt when the user cancels or no file is selected. The filter is an asterisk followed
// by the extension, so the extension is expected with its dot: ".abc" gives "*.abc". The path is
// returned as the dialog reports it; nothing here appends the extension.
std::optional<std::filesystem::path> TFormDocHE2::ChooseSaveFile(
    const std::filesystem::path& folder, const std::string& defaultName,
    const std::string& extension) {
  QFileDialog dialog(this, QStringLiteral("Guardar proyecto"),
                     QString::fromStdString(folder.string()));
  dialog.setObjectName(QStringLiteral("SaveDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(QString::fromStdString("*" + extension));
  dialog.selectFile(QString::fromStdString(defaultName));
  if (foundation::DialogRunner().ExecModal(dialog) != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return std::filesystem::path(files.front().toStdString());
}

void TFormDocHE2::ProcessMessages() { QCoreApplication::processEvents(); }

// Being busy is read from the application's override cursor: only a wait cursor counts, while no
// override or one of another shape means idle.
bool TFormDocHE2::Busy() const {
  const QCursor* cursor = QApplication::overrideCursor();
  return cursor && cursor->shape() == Qt::WaitCursor;
}

bool TFormDocHE2::ReminderChecked() const { return FReminderItem->isChecked(); }

bool TFormDocHE2::ApplicationActive() const {
  return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

ISaveAlert& TFormDocHE2::SaveAlert() { return TFrmAlertaGrava::GetInstance(); }

void TFormDocHE2::closeEvent(QCloseEvent* event) {
  // Refused first and accepted only on a yes from CloseQuery, so the window stays open if the
  // question is answered with no or does not run to its end.
  event->ignore();
  Command("TFormDocHE2.Close", [&] {
    if (FModel->CloseQuery()) event->accept();
  });
}

}  // namespace editor
