/*
 * Builds the controls that drive the open album and carries news from the album back to them. The
 * controls are created once, in the constructor, and outlive any single album: their handlers look
 * at FDocument when they run, so Bind can exchange or remove the album without reconnecting
 * anything. Clicks go through ConnectPlain or ConnectView to the view commands, the edit commands
 * or the dock. In the other direction, Bind puts callbacks on the album that refresh the page
 * label, the page list selection and the undo captions. An event filter adds the reactions to
 * window activation and to the Delete key.
 */
#include "editor/ui/window/editor_view_controls.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <utility>

#include "album/document/document.h"
#include "album/document/page.h"
#include "editor/pages/list_view_pages.h"
#include "editor/ui/flipbook/flip_form_preview.h"
#include "editor/ui/pages/wnd_pages.h"
#include "editor/ui/properties/form_big_ima.h"
#include "editor/ui/properties/frame_bitmap_he.h"
#include "editor/ui/properties/frame_commands.h"
#include "editor/ui/widgets/wait_cursor.h"
#include "editor/ui/window/explorer_dock.h"
#include "editor/ui/window/form_msg_size.h"
#include "editor/ui/window/qt_balloon_hint.h"
#include "editor/ui/window/rolling_panels.h"
#include "editor/ui/window/shape_context_menu.h"
#include "editor/view/explorer_placement.h"
#include "editor/view/view_overlay.h"
#include "platform/unhandled.h"

namespace editor {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The page label's colour of the navigation bar (BGR 2466299).
constexpr const char* kPageLabelStyle = "color: #FBA125;";

}  // namespace

// The Build calls come before the FEdit callbacks because ShowCaptions dereferences the undo and
// redo buttons and menu items without a check. The closing UpdateUndoCaptions runs once both the
// controls and OnCaptions are in place. The window is the parent of this object and so deletes it.
TEditorViewControls::TEditorViewControls(QMainWindow& window, QWidget& navigation,
                                         QToolBar& toolbar, QWidget& documentPanel,
                                         QWidget& pageListView, TListViewPages& pages)
    : QObject(&window),
      FWindow(window),
      FDocumentPanel(documentPanel),
      FPages(pages),
      FBalloon(new TQtBalloonHint(documentPanel)) {
  BuildNavigation(navigation);
  BuildToolbar(toolbar);
  BuildViewMenu();
  BuildMovementMenu();
  BuildPagesMenu();
  BuildPageListMenu(pageListView);
  FEdit.OnCaptions = [this](const TUndoCaptions& captions) { ShowCaptions(captions); };
  FEdit.OnProcessMessages = [] { QCoreApplication::processEvents(); };
  // The property frame is looked up at each call instead of being captured, so a shape arriving
  // while there is no frame is simply not loaded.
  FEdit.OnLoadShape = [](engine::TdtpShape* shape) {
    if (TFrameBitmapHE* editor = TFrameBitmapHE::GetInstance()) editor->LoadShape(shape);
  };
  FWindow.installEventFilter(this);
  // With this policy Qt emits customContextMenuRequested for the panel instead of opening a menu
  // by itself.
  FDocumentPanel.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&FDocumentPanel, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& where) { ShapePopup(where); });
  FEdit.UpdateUndoCaptions();
}

QAction* TEditorViewControls::MenuItem(QMenu* menu, const char* name, const QString& text) {
  QAction* action = menu->addAction(text);
  action->setObjectName(QString::fromUtf8(name));
  return action;
}

QPushButton* TEditorViewControls::Button(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromUtf8(name));
  return button;
}

// Accepts a QAction or a QPushButton and nothing else: whatever is not an action is cast to a
// button unchecked. The pointer in where is kept for the life of the connection, so it has to be a
// string literal or something equally long-lived. For actions the signal is triggered, which Qt
// emits for a user's choice but not for setChecked, so ticking an item from code does not run its
// command.
void TEditorViewControls::ConnectPlain(QObject* control, const char* where,
                                       std::function<void()> action) {
  auto run = [where, action = std::move(action)] { platform::RunGuarded(where, action); };
  if (auto* item = qobject_cast<QAction*>(control))
    connect(item, &QAction::triggered, this, run);
  else
    connect(static_cast<QPushButton*>(control), &QPushButton::clicked, this, run);
}

// Both the album and the screen's logical DPI are read at the moment of the click. Without an
// album the control does nothing, so these controls need not be disabled between albums.
void TEditorViewControls::ConnectView(QObject* control, TViewCommand command) {
  ConnectPlain(control, "TFormDocHE2.View", [this, command] {
    if (FDocument)
      TViewCommands::Execute(command, *FDocument, static_cast<float>(FWindow.logicalDpiX()));
  });
}

// The row reads first, previous, page label, next, last. FPageLabel is created only here, and
// PagesChanged uses it unchecked, so this has to run before the first Bind.
void TEditorViewControls::BuildNavigation(QWidget& navigation) {
  navigation.setObjectName(QStringLiteral("contBottom"));
  // Tight, so that a longer page title ("PÁGINA 22-23") keeps the window within a small screen.
  auto* row = new QHBoxLayout(&navigation);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  // The captions come from TViewCommands::Caption, the source the zoom items of the "Ver" menu use
  // as well.
  const struct {
    const char* Name;
    TViewCommand Command;
  } buttons[] = {{"btnprimera", TViewCommand::FirstPage},
                 {"BtnPrevia", TViewCommand::PreviousPage},
                 {"btnnext", TViewCommand::NextPage},
                 {"btnultima", TViewCommand::LastPage}};
  for (const auto& b : buttons) {
    QPushButton* button = Button(&navigation, b.Name, Text(TViewCommands::Caption(b.Command)));
    ConnectView(button, b.Command);
    row->addWidget(button);
    // The label is slipped in right after the previous button has been added, which puts it in the
    // middle of the four buttons.
    if (b.Command == TViewCommand::PreviousPage) {
      FPageLabel = new QLabel(&navigation);
      FPageLabel->setObjectName(QStringLiteral("pg_lbl"));
      FPageLabel->setStyleSheet(QString::fromLatin1(kPageLabelStyle));
      row->addWidget(FPageLabel);
    }
  }
}

// Undo and redo are kept in members because ShowCaptions changes them later; the zoom buttons are
// never touched again and stay local.
void TEditorViewControls::BuildToolbar(QToolBar& toolbar) {
  QPushButton* zoomIn = Button(&toolbar, "btnZoomin", QStringLiteral("Mas zoom"));
  QPushButton* zoomOut = Button(&toolbar, "btnZoomOut", QStringLiteral("Menos zoom"));
  ConnectView(zoomIn, TViewCommand::ZoomIn);
  ConnectView(zoomOut, TViewCommand::ZoomOut);
  FUndoButton = Button(&toolbar, "btnUndo", QStringLiteral("Deshacer"));
  FRedoButton = Button(&toolbar, "btnRedo", QStringLiteral("Rehacer"));
  ConnectPlain(FUndoButton, "TFormDocHE2.Undo", [this] { FEdit.Undo(); });
  ConnectPlain(FRedoButton, "TFormDocHE2.Redo", [this] { FEdit.Redo(); });
  for (QPushButton* button : {zoomIn, zoomOut, FUndoButton, FRedoButton}) toolbar.addWidget(button);
}

// Creates two top-level menus, "Edición" and then "Ver". The undo and redo items run the same
// commands as the toolbar buttons, and ShowCaptions keeps each pair in step.
void TEditorViewControls::BuildViewMenu() {
  QMenu* edit = FWindow.menuBar()->addMenu(QStringLiteral("Edición"));
  FUndoItem = MenuItem(edit, "miDeshacer", QStringLiteral("Deshacer"));
  FRedoItem = MenuItem(edit, "miRehacer", QStringLiteral("Rehacer"));
  ConnectPlain(FUndoItem, "TFormDocHE2.Undo", [this] { FEdit.Undo(); });
  ConnectPlain(FRedoItem, "TFormDocHE2.Redo", [this] { FEdit.Redo(); });

  QMenu* view = FWindow.menuBar()->addMenu(QStringLiteral("Ver"));
  const struct {
    const char* Name;
    TViewCommand Command;
  } items[] = {{"miAumentarZoom", TViewCommand::ZoomIn},
               {"miReducirZoom", TViewCommand::ZoomOut},
               {"miAnchoPagina", TViewCommand::PageWidth},
               {"miPaginaEntera", TViewCommand::WholePage},
               {"miTamanoReal", TViewCommand::RealSize}};
  for (const auto& item : items)
    ConnectView(MenuItem(view, item.Name, Text(TViewCommands::Caption(item.Command))),
                item.Command);
  ConnectPlain(MenuItem(view, "miPrevisualizar", QStringLiteral("Previsualizar")),
               "TFormDocHE2.Preview", [this] { ShowPreview(); });
  QMenu* guides = view->addMenu(QStringLiteral("Guias"));
  auto* group = new QActionGroup(guides);
  // The last caption is split in two literals because a hex escape swallows every hex digit that
  // follows it: written in one piece, the c of "cula" would be read as part of \xAD. The two bytes
  // are the UTF-8 form of í, which is why the text goes through fromUtf8 below.
  const struct {
    const char* Name;
    const char* Text;
    TGuides Guides;
  } kinds[] = {{"miGuiaNinguna", "Ninguna", TGuides::None},
               {"miRejilla", "Rejilla", TGuides::Grid},
               {"miCuadricula",
                "Cuadr\xC3\xAD"
                "cula",
                TGuides::Pattern}};
  for (const auto& kind : kinds) {
    QAction* item = MenuItem(guides, kind.Name, QString::fromUtf8(kind.Text));
    item->setCheckable(true);
    // The tick is set before the item joins the group; QActionGroup takes an already checked
    // action as its current one, so choosing another guide unticks it.
    item->setChecked(kind.Guides == TGuides::None);
    group->addAction(item);
    // The guide is copied into the lambda, since kinds is a local array that is gone when the item
    // is clicked.
    ConnectPlain(item, "TFormDocHE2.Guides", [this, guides = kind.Guides] {
      if (FDocument) TViewCommands::ApplyGuides(*FDocument, guides);
    });
  }
  BuildExplorerMenu(*view);
}

// Neither item is ticked here, because the stored layout is known only when SetExplorerDock brings
// the dock. Until then FDock is null and choosing an item moves nothing.
void TEditorViewControls::BuildExplorerMenu(QMenu& view) {
  QMenu* viewer = view.addMenu(QStringLiteral("Visor de fotos propias"));
  viewer->setObjectName(QStringLiteral("Visordefotospropias1"));
  auto* group = new QActionGroup(viewer);
  FExplorerBelow =
      MenuItem(viewer, "Enpestaasinferiores1", QStringLiteral("En pestañas inferiores"));
  FExplorerBeside =
      MenuItem(viewer, "Enverticalsiemprevisible1", QStringLiteral("En vertical siempre visible"));
  for (QAction* item : {FExplorerBelow, FExplorerBeside}) {
    item->setCheckable(true);
    group->addAction(item);
    // Worked out once per item and captured by value, so the handler does not depend on the loop
    // variable.
    const int placement =
        item == FExplorerBeside ? TExplorerPlacement::kVertical : TExplorerPlacement::kBottomTabs;
    ConnectPlain(item, "TFormDocHE2.PlaceExplorer", [this, placement] {
      if (FDock) FDock->PlaceExplorer(placement, true);
    });
  }
}

// The dock is kept by address and must stay alive as long as the menu can be used. Ticking the
// item does not emit triggered, so the explorer is placed by the explicit call, with userChoice
// false to tell it apart from a choice in the menu.
void TEditorViewControls::SetExplorerDock(TExplorerDock& dock) {
  FDock = &dock;
  const int stored = dock.StoredLayout();
  (TExplorerPlacement::Vertical(stored) ? FExplorerBeside : FExplorerBelow)->setChecked(true);
  dock.PlaceExplorer(stored, false);
}

// The helper gets this object as its parent and the list of panels is moved into it. The album is
// looked up when a panel rolls, so the hook works for albums bound later.
void TEditorViewControls::WatchRollingPanels(QSplitter& splitter, std::vector<QWidget*> panels) {
  auto* rolling = new TRollingPanels(splitter, std::move(panels), this);
  rolling->OnRolled = [this] {
    if (FDocument) FDocument->ZoomFit();
  };
}

void TEditorViewControls::HookOrganiser(QPushButton& maximize) {
  ConnectPlain(&maximize, "TFormDocHE2.JvXPButton1Click", [this] {
    if (FDocument) TWNDPages::Maximize(FPages, *FDocument);
  });
}

// The two items are independent, so they share no action group. A click on either one sends the
// state of both through ApplyMovement.
void TEditorViewControls::BuildMovementMenu() {
  FMovement = FWindow.menuBar()->addMenu(QStringLiteral("Movimiento"));
  FSnap = MenuItem(FMovement, "miAjustarGuia", QStringLiteral("Ajustar a guía"));
  FStepRotation = MenuItem(FMovement, "miRotacionPasos", QStringLiteral("Rotación en pasos"));
  for (QAction* item : {FSnap, FStepRotation}) {
    item->setCheckable(true);
    ConnectPlain(item, "TFormDocHE2.Movement", [this] { ApplyMovement(); });
  }
}

// The two positions form an exclusive group for the user's clicks. The first tick at the end only
// sets the display: setChecked does not emit triggered, so ApplyPageNumbers is not called.
void TEditorViewControls::BuildPagesMenu() {
  FPagesMenu = FWindow.menuBar()->addMenu(QStringLiteral("Páginas"));
  QMenu* numbers = FPagesMenu->addMenu(QStringLiteral("Numeración de página"));
  auto* group = new QActionGroup(numbers);
  FNoNumbers = MenuItem(numbers, "miNumeracionNinguna", QStringLiteral("Ninguna"));
  FNumbersBottom = MenuItem(numbers, "miInferiorCentro", QStringLiteral("Inferior centro"));
  for (QAction* item : {FNoNumbers, FNumbersBottom}) {
    item->setCheckable(true);
    group->addAction(item);
    ConnectPlain(item, "TFormDocHE2.PageNumbers", [this] { ApplyPageNumbers(); });
  }
  FNoNumbers->setChecked(true);
}

void TEditorViewControls::BuildPageListMenu(QWidget& view) {
  auto* menu = new QMenu(&view);
  menu->setObjectName(QStringLiteral("MPages"));
  QAction* up = MenuItem(menu, "MSubPos", QString::fromUtf8(TPageSwapMenu::kMoveUp));
  QAction* down = MenuItem(menu, "MBajPos", QString::fromUtf8(TPageSwapMenu::kMoveDown));
  ConnectPlain(up, "TFormDocHE2.MSubPos", [this] { FSwap.MSubPosClick(); });
  ConnectPlain(down, "TFormDocHE2.MBajPos", [this] { FSwap.MBajPosClick(); });
  view.setContextMenuPolicy(Qt::CustomContextMenu);
  // FSwap.Popup runs first at each request, and the two visibilities are read only afterwards.
  // When neither move is offered no menu opens, rather than an empty one; when only moving up is
  // offered, the menu shows that single item.
  connect(&view, &QWidget::customContextMenuRequested, this,
          [this, &view, menu, up, down](const QPoint& where) {
            FSwap.Popup();
            up->setVisible(FSwap.MSubPosVisible());
            down->setVisible(FSwap.MBajPosVisible());
            if (FSwap.MSubPosVisible() || FSwap.MBajPosVisible())
              menu->popup(view.mapToGlobal(where));
          });
}

// FDocument is set before HookDocument because the hooks below it read the member. Clearing
// FActivated makes the next window activation fit the first page of the new album. PagesChanged
// and UpdateUndoCaptions are called directly because the callbacks report only later changes; with
// nullptr the first of them empties the page label.
void TEditorViewControls::Bind(album::TDocument* document) {
  FDocument = document;
  FActivated = false;
  FEdit.SetDocument(document);
  if (document) HookDocument(*document);
  PagesChanged();
  FEdit.UpdateUndoCaptions();
}

// Runs for each album bound. The page view has to be a direct child of the document panel by now,
// or it gets no filter. Installing the same filter again on a widget does not double it in Qt, so
// binding several albums to one panel still gives one call per event.
void TEditorViewControls::HookDocument(album::TDocument& document) {
  document.OnPagesChanged = [this](album::TDocument*) { PagesChanged(); };
  document.OnPageChange = [this](album::TDocument*, int oldIndex, int newIndex) {
    PageSwitched(oldIndex, newIndex);
  };
  document.OnUndoChanged = [this](album::TDocument*, int) { FEdit.UpdateUndoCaptions(); };
  document.OnPagePainted = [](album::TPage* page, platform::TBitmap32& bitmap, int mode) {
    if (page) TViewOverlay::PagePainted(*page, bitmap, mode);
  };
  document.SetAlertDialogs(&FAlerts);
  document.SetBalloonHint(FBalloon);
  ShowPageNumberChecks();
  HookPropertyEditor();
  // Only the page view: the property frame's text boxes keep their own Delete key.
  for (QWidget* view : FDocumentPanel.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    view->installEventFilter(this);
}

// FShapeMenu doubles as the mark that the work is done: for a second album the method returns at
// once, so there is one menu and one set of callbacks. If the property frame does not exist yet,
// nothing is marked and the next Bind tries again.
void TEditorViewControls::HookPropertyEditor() {
  TFrameBitmapHE* editor = TFrameBitmapHE::GetInstance();
  if (!editor || FShapeMenu) return;
  editor->OnTextSizeAdvice = [] { TFormMsgSize::GetInstance().ShowAdvice(); };
  editor->Commands().OnRetouch() = [](album::TBitmapShape& shape) { TFormBigIma::Retouch(shape); };
  FShapeMenu = new TShapeContextMenu(*editor, editor->Model(), &FWindow);
  FShapeMenu->setObjectName(QStringLiteral("PUMDoc"));
}

// Shows the title of the current page, or an empty label when there is no album or no current
// page.
void TEditorViewControls::PagesChanged() {
  const album::TPage* page = FDocument ? FDocument->GetCurrentPage() : nullptr;
  FPageLabel->setText(page ? Text(page->GetTitle()) : QString());
}

void TEditorViewControls::PageSwitched(int oldIndex, int newIndex) {
  // The page left behind gives its photos back; they are decoded again when it is shown.
  if (album::TPage* left = FDocument ? FDocument->GetPage(oldIndex) : nullptr;
      left && oldIndex != newIndex)
    left->RefreshPhotoFrames();
  // The page list may hold fewer rows than the album has pages. With 5 rows, indexes 0 to 4 are
  // valid, so a switch from 4 to 5 leaves the selection as it is.
  if (oldIndex >= FPages.ItemCount() || newIndex >= FPages.ItemCount()) return;
  FPages.Select(newIndex);
}

// The button keeps its own text and takes the hint as its tooltip, while the menu item has its
// text replaced. The shared lambda makes sure that button and item are always enabled or disabled
// together.
void TEditorViewControls::ShowCaptions(const TUndoCaptions& captions) {
  const auto show = [](QPushButton* button, QAction* item, bool enabled, const std::string& hint,
                       const std::string& menu) {
    button->setEnabled(enabled);
    button->setToolTip(Text(hint));
    item->setEnabled(enabled);
    item->setText(Text(menu));
  };
  show(FUndoButton, FUndoItem, captions.UndoEnabled, captions.UndoHint, captions.UndoMenu);
  show(FRedoButton, FRedoItem, captions.RedoEnabled, captions.RedoHint, captions.RedoMenu);
}

void TEditorViewControls::ApplyMovement() {
  if (FDocument)
    TViewCommands::ApplyMovement(*FDocument, FSnap->isChecked(), FStepRotation->isChecked());
}

void TEditorViewControls::ApplyPageNumbers() {
  if (!FDocument) return;
  // Stays in scope until the method returns, so it covers the whole change of the page numbers.
  TWaitCursor hourglass;
  TViewCommands::ApplyPageNumbers(*FDocument, FNumbersBottom->isChecked()
                                                  ? TViewCommands::kPageNumbersBottom
                                                  : TViewCommands::kNoPageNumbers);
}

// Reads FDocument unchecked: Bind sets the member before HookDocument leads here.
void TEditorViewControls::ShowPageNumberChecks() {
  const bool bottom = FDocument->PageNumberPosition() == TViewCommands::kPageNumbersBottom;
  const QSignalBlocker a(FNoNumbers), b(FNumbersBottom);
  (bottom ? FNumbersBottom : FNoNumbers)->setChecked(true);
}

// OnClosed is set before the preview is shown, so a close cannot slip past it and leave the page
// list inactive. On closing, the document is restored before the page list becomes active again,
// and the window is brought back only if it was hidden meanwhile.
void TEditorViewControls::ShowPreview() {
  if (!FDocument) return;
  TFormPreview& preview = TFormPreview::GetInstance();
  FPages.SetActive(false);
  preview.OnClosed = [this, &preview] {
    preview.RestoreDocument();
    FPages.SetActive(true);
    if (FWindow.isHidden()) FWindow.show();
  };
  preview.ShowPreview(*FDocument);
}

// No menu opens unless the property frame holds a shape. PUMDocPopup is called just before the
// menu appears, and the position is converted because it arrives in the panel's coordinates.
void TEditorViewControls::ShapePopup(const QPoint& where) {
  TFrameBitmapHE* editor = TFrameBitmapHE::GetInstance();
  if (!FShapeMenu || !editor || !editor->GetShape()) return;
  FShapeMenu->PUMDocPopup();
  FShapeMenu->popup(FDocumentPanel.mapToGlobal(where));
}

// The order of the conditions matters: std::exchange is reached only for a window activation with
// an album bound. An activation before Bind therefore leaves FActivated false, the first one after
// Bind fits the page, and later ones do nothing. Events are observed, not consumed, as the base
// class returns false.
bool TEditorViewControls::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &FWindow && event->type() == QEvent::WindowActivate && FDocument &&
      !std::exchange(FActivated, true))
    platform::RunGuarded("TFormDocHE2.Activate", [this] { FitFirstPage(); });
  // The key-up of Delete; a key held down repeats only its presses for the user.
  if (event->type() == QEvent::KeyRelease) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // An exact match on NoModifier leaves out Shift+Delete and Ctrl+Delete, and also the keypad's
    // Delete where Qt reports KeypadModifier.
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier && !key->isAutoRepeat())
      platform::RunGuarded("TFormDocHE2.KeyUp", [this] { DeleteShape(); });
  }
  return QObject::eventFilter(watched, event);
}

// The caller has checked FDocument. The actual size is set before the test because Scale is read
// after it. For a landscape page 600 wide and 400 high at scale 1.5, the needed height is 600: a
// panel 650 high keeps the actual size, one 550 high falls through to ZoomFit. A portrait or
// square page that is not a cover goes straight to ZoomFit.
void TEditorViewControls::FitFirstPage() {
  album::TPage* first = FDocument->GetPage(0);
  if (!first) return;
  FDocument->SetCurrentPage(0);
  // A cover or a landscape page is shown at its size unless it does not fit in height.
  if (first->IsCover() || first->DocWidth() > first->DocHeight()) {
    FDocument->ZoomActualSize();
    if (FDocumentPanel.height() >= first->DocHeight() * FDocument->Scale()) return;
  }
  FDocument->ZoomFit();
}

void TEditorViewControls::DeleteShape() {
  // A photo dragged onto another frame is not deleted under the pointer.
  if (FDocument && FDocument->MouseMode() == album::TDocument::mmSwap) return;
  // The key takes the same path as the frame's own btnTrashClick handler, and without a frame it
  // does nothing.
  if (TFrameBitmapHE* editor = TFrameBitmapHE::GetInstance()) editor->btnTrashClick();
}

}  // namespace editor
